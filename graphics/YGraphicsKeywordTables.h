#pragma once
// Keyword tables of the drawing enumerations (bitmap fills, colour operations, alignments) and
// the parsers that read those enumerations from their names.
#include "core/YKeywordTable.h"
#include "graphics/YColorOp.h"

#include <cstdint>

// How a bitmap area fills a larger rectangle.
enum class YBitmapFill : uint8_t
{
    Stretch = 0,
    HPattern = 1,
    VPattern = 2,
    Pattern = 3,
};

// Placement of content in a rectangle: bit 0 left, bit 1 right, bit 2 top, bit 3 bottom;
// neither bit of a pair centres on that axis (so 5 is left and top).
enum class YAlignment : uint8_t
{
    Center = 0,
    Left = 1,
    Right = 2,
    Top = 4,
    Bottom = 8,
};

extern YKeywordTableData YBitmapFillKeywords;
extern YKeywordTableData YColorOpKeywords;
extern YKeywordTableData YAlignmentKeywords;

Y_KEYWORD_TABLE(YBitmapFill, YBitmapFillKeywords);
Y_KEYWORD_TABLE(YColorOp, YColorOpKeywords);
Y_KEYWORD_TABLE(YAlignment, YAlignmentKeywords);

// Case-insensitive parsers of the names; an empty text gives the default (Alphablend for
// colour operations, 0 for the others) and a name the table lacks throws "Invalid <type>
// identifier to parse ({0})." (code 0) with the text.
YColorOp ParseColorOp(const YString& text);
YBitmapFill ParseBitmapFill(const YString& text);
YAlignment ParseAlignment(const YString& text);
