#pragma once
// Enumerations of the window system and the styles that settings and user-interface
// descriptions name: standard icons, bitmaps, cursors, fonts and colours, object layouts,
// control and caption types, modal results and check-box states. A member is the index of
// its name in the enumeration's keyword table.
#include "core/YKeywordTable.h"

#include <cstdint>

enum YStdIcon : int32_t
{
};
enum YStdBitmap : int32_t
{
};
enum YStdCursor : int32_t
{
};
enum YStdFont : int32_t
{
};
enum YStdColor : int32_t
{
};
enum YHorizontalObjectLayout : int32_t
{
};
enum YVerticalObjectLayout : int32_t
{
};
enum YControlType : int32_t
{
};
enum YCaptionType : int32_t
{
};
enum YModalValue : int32_t
{
};
enum YCheckBoxState : int32_t
{
};

extern YKeywordTableData YHorizontalObjectLayoutKeywords;
extern YKeywordTableData YVerticalObjectLayoutKeywords;
extern YKeywordTableData YCaptionTypeKeywords;
extern YKeywordTableData YModalValueKeywords;
extern YKeywordTableData YCheckBoxStateKeywords;
extern YKeywordTableData YStdCursorKeywords;
extern YKeywordTableData YStdFontKeywords;
extern YKeywordTableData YStdBitmapKeywords;
extern YKeywordTableData YStdColorKeywords;
extern YKeywordTableData YLayoutCornerKeywords;
extern YKeywordTableData YControlTypeKeywords;
extern YKeywordTableData YStdIconKeywords;
// The style metric names, by the index that a style answers a metric for.
extern YKeywordTableData YStyleMetricKeywords;

Y_KEYWORD_TABLE(YStdIcon, YStdIconKeywords);
Y_KEYWORD_TABLE(YStdBitmap, YStdBitmapKeywords);
Y_KEYWORD_TABLE(YStdCursor, YStdCursorKeywords);
Y_KEYWORD_TABLE(YStdFont, YStdFontKeywords);
Y_KEYWORD_TABLE(YStdColor, YStdColorKeywords);
Y_KEYWORD_TABLE(YHorizontalObjectLayout, YHorizontalObjectLayoutKeywords);
Y_KEYWORD_TABLE(YVerticalObjectLayout, YVerticalObjectLayoutKeywords);
Y_KEYWORD_TABLE(YControlType, YControlTypeKeywords);
Y_KEYWORD_TABLE(YCaptionType, YCaptionTypeKeywords);
Y_KEYWORD_TABLE(YModalValue, YModalValueKeywords);
Y_KEYWORD_TABLE(YCheckBoxState, YCheckBoxStateKeywords);
