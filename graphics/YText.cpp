#include "graphics/YText.h"

#include "graphics/YFont.h"

#include <algorithm>
#include <climits>

namespace {

bool IsGap(char16_t c)
{
    return c == 32 || c == 9;
}

// Control characters other than tab take no room and draw nothing.
bool IsSilent(char16_t c)
{
    return c < 32 && c != 9;
}

int32_t Extent(int32_t first, int32_t last)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{last} - first + 1, INT32_MIN, INT32_MAX));
}

} // namespace

void YTextLineIterator::MeasureLine()
{
    YFont& font = *source->font;
    const int32_t available = width;
    int32_t w = 0, c = 0, gaps = 0, breakAt = 0;
    // The line up to its last break, the breaking character excluded.
    int32_t breakWidth = 0, breakGaps = 0, breakAscent = 0, breakHeight = 0;
    int32_t maxAscent = 0, maxHeight = 0;
    lineEnded = textEnded = 0;
    while (true) {
        if (source->AtEnd()) {
            lineEnded = textEnded = 1;
            drawCount = lineCount = c;
            lineWidth = w;
            gapCount = gaps;
            lineAscent = maxAscent;
            lineHeight = maxHeight;
            return;
        }
        const char16_t ch = source->Read();
        maxAscent = std::max(maxAscent, font.ascent);
        maxHeight = std::max(maxHeight, font.lineHeight);
        if (ch <= 32) {
            breakAt = c + 1;
            breakWidth = w;
            breakGaps = gaps;
            breakAscent = maxAscent;
            breakHeight = maxHeight;
        }
        if (ch == 10) {
            lineEnded = 1;
            break;
        }
        if (IsSilent(ch)) {
            ++c;
            continue;
        }
        if (IsGap(ch))
            ++gaps;
        const int32_t w2 = w + font.GetGlyph(ch)->advanceX + font.spaceBetweenChars;
        if (available < w2)
            break;
        w = w2;
        ++c;
    }
    if (breakAt > 0) {
        // Cut after the last break: the breaking character is consumed, not drawn or counted.
        lineCount = breakAt;
        drawCount = breakAt - 1;
        lineWidth = breakWidth;
        gapCount = breakGaps;
        lineAscent = breakAscent;
        lineHeight = breakHeight;
    } else {
        // A word wider than the line is cut between characters; empty when even its first
        // character does not fit.
        drawCount = lineCount = c;
        lineWidth = w;
        gapCount = gaps;
        lineAscent = maxAscent;
        lineHeight = maxHeight;
    }
}

void YTextLineIterator::MeasureSingleLine()
{
    YFont& font = *source->font;
    source->position = 0;
    int32_t w = 0, c = 0, gaps = 0;
    char16_t last = 0;
    bool lineFeed = false;
    lineAscent = lineHeight = 0;
    while (!source->AtEnd()) {
        const char16_t ch = source->Read();
        if (ch == 10) {
            lineFeed = true;
            break;
        }
        lineAscent = std::max(lineAscent, font.ascent);
        lineHeight = std::max(lineHeight, font.lineHeight);
        ++c;
        last = ch;
        if (IsSilent(ch))
            continue;
        if (IsGap(ch))
            ++gaps;
        w += font.GetGlyph(ch)->advanceX + font.spaceBetweenChars;
    }
    // A last blank or control character of the text is measured but not drawn.
    if (!lineFeed && c > 0 && last >= 1 && last <= 32) {
        --c;
        if (IsGap(last))
            --gaps;
    }
    drawCount = lineCount = c;
    lineWidth = w;
    gapCount = gaps;
    lineEnded = textEnded = 1;
}

void YTextLineIterator::Start(int32_t leftEdge, int32_t topEdge, int32_t rightEdge, int32_t bottomEdge,
                              YTextSource* textSource, uint8_t textFlags)
{
    left = leftEdge;
    top = topEdge;
    right = rightEdge;
    bottom = bottomEdge;
    source = textSource;
    flags = textFlags;
    // Measuring callers pass huge rectangles: the extents saturate instead of wrapping.
    width = Extent(left, right);
    height = Extent(top, bottom);
    remainder = extraPerChar = gapCount = 0;
    lineIndex = 0;
    const bool singleLine = (flags & YTextFlags::SingleLine) != 0;
    if (singleLine) {
        MeasureSingleLine();
        totalHeight = lineHeight;
        widestLine = lineWidth;
        lines = 1;
    } else {
        lines = totalHeight = widestLine = 0;
        for (int32_t at = 0;; at += lineCount) {
            source->position = at;
            MeasureLine();
            if (lineCount == 0)
                break;
            totalHeight += lineHeight;
            widestLine = std::max(widestLine, lineWidth);
            ++lines;
        }
    }
    int32_t offset = 0;
    if ((flags & YTextFlags::VerticallyCentred) != 0)
        offset = (height - totalHeight) / 2;
    else if ((flags & YTextFlags::Bottom) != 0)
        offset = height - totalHeight;
    nextTop = top + std::max(offset, 0);
    consumed = 0;
    source->position = 0;
    if (!singleLine)
        MeasureLine();
    if (lineCount > 0)
        PlaceLine();
}

void YTextLineIterator::PlaceLine()
{
    consumed += lineCount;
    lineY = nextTop;
    lineX = left;
    extraPerChar = remainder = 0;
    const int32_t spare = width - lineWidth;
    switch (flags & YTextFlags::HorizontalMask) {
    case YTextFlags::Centred:
        lineX = left + ((spare + 1) >> 1);
        break;
    case YTextFlags::Right:
        lineX = left + spare;
        break;
    case YTextFlags::Justified:
        // Lines cut at the edge are spread to it; the last line and those ended by a line
        // feed stay flush left.
        if (!lineEnded) {
            if (lineCount > 1) {
                extraPerChar = spare / (lineCount - 1);
                remainder = spare - extraPerChar * (lineCount - 1);
            } else {
                remainder = spare;
            }
        }
        break;
    default:
        break;
    }
    source->position = consumed - lineCount;
    nextTop += lineHeight;
}

bool YTextLineIterator::NextLine()
{
    if (nextTop > bottom)
        return false;
    source->position = consumed;
    if ((flags & YTextFlags::SingleLine) != 0)
        return true;
    MeasureLine();
    if (lineCount > 0)
        PlaceLine();
    return true;
}
