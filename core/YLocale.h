#pragma once
// Languages and countries by name, for user-interface descriptions. A member is the index of
// its name in the keyword table.
#include "core/YKeywordTable.h"

#include <cstdint>

class YLocale
{
public:
    enum Language : int32_t
    {
    };
    enum Country : int32_t
    {
    };
};

extern YKeywordTableData YLocaleLanguageKeywords;
extern YKeywordTableData YLocaleCountryKeywords;

Y_KEYWORD_TABLE(YLocale::Language, YLocaleLanguageKeywords);
Y_KEYWORD_TABLE(YLocale::Country, YLocaleCountryKeywords);
