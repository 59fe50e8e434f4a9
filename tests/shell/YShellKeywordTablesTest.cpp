#include "shell/YShellKeywordTables.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YShellKeywordTablesTest, KeywordTables)
{
    const YKeywordTableCase tables[] = {
    {"EditorMode", YEditorModeKeywords, 3, 1},
    };
    for (const YKeywordTableCase& c : tables)
        YCheckKeywordTable(c);
}
