// Drawing laid-out text: each line's characters from the pen, every glyph's mask at its
// offsets through the mask kernel of the pixel operation.
#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"
#include "graphics/YFont.h"
#include "graphics/YText.h"

template <YColorOp Op>
void YBitmap::DrawText(const YRectangle& rectangle, const YString& text, YFont* font, uint8_t flags, YColor colour)
{
    if (!font || !HasPixels32())
        return;
    YTextSource source(text, font);
    YTextLineIterator lines;
    lines.Start(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, &source, flags);
    DrawTextLines<Op>(lines, colour);
}

template <YColorOp Op>
void YBitmap::DrawTextLines(YTextLineIterator lines, YColor colour)
{
    YTextSource& source = *lines.source;
    YFont& font = *source.font;
    while (lines.lineIndex < lines.lines) {
        int32_t x = lines.lineX, y = lines.lineY;
        int32_t gaps = lines.gapCount, remainder = lines.remainder;
        const int32_t baseline = lines.lineAscent - font.ascent;
        for (int32_t n = lines.drawCount; n > 0 && !source.AtEnd(); --n) {
            const char16_t c = source.Read();
            if (c < 32 && c != 9)
                continue;
            const YGlyph* glyph = font.GetGlyph(c);
            const int32_t gx = x + glyph->left, gy = y + baseline + glyph->top;
            int32_t advance = lines.extraPerChar + glyph->advanceX + font.spaceBetweenChars;
            // The justification remainder goes to the gaps from left to right.
            if ((c == 32 || c == 9) && gaps > 0) {
                const int32_t share = remainder / gaps;
                remainder -= share;
                --gaps;
                advance += share;
            }
            x += advance;
            y += glyph->advanceY;
            if (const YAlphaMask* mask = glyph->mask)
                DrawAlphaMask<Op>(YRectangle{gx, gy, gx + mask->GetWidth() - 1, gy + mask->GetHeight() - 1}, mask, 0, 0,
                                  colour);
        }
        if (!lines.NextLine())
            return;
        ++lines.lineIndex;
    }
}

#define Y_TEXT_KERNELS(op)                                                                                     \
    template void YBitmap::DrawText<YColorOp::op>(const YRectangle&, const YString&, YFont*, uint8_t, YColor); \
    template void YBitmap::DrawTextLines<YColorOp::op>(YTextLineIterator, YColor);
Y_FOR_EACH_COLOR_OP(Y_TEXT_KERNELS)
#undef Y_TEXT_KERNELS
