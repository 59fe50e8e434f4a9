#pragma once
// Keyword tables of the drawing enumerations: bitmap fills, colour operations, alignments.
#include "core/YKeywordTable.h"

extern YKeywordTableData YBitmapFillKeywords;
extern YKeywordTableData YColorOpKeywords;
extern YKeywordTableData YAlignmentKeywords;
