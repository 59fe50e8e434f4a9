// Drawing operations built on any drawer's slots: bitmap parts by layout, nine-part textures
// and split gradients.
#include "core/YTranslate.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawer.h"
#include "graphics/YGraphicsKeywordTables.h"

// The layout names the repeated axis and each case picks the virtual blit for it, so a derived
// drawer's own blits do the work.
void YDrawer::DrawBitmapPart(const YRectangle& destination, YBitmap* bitmap, const YRectangle& sourceRectangle,
                             YBitmapFill layout, int32_t alpha, YColorOp op)
{
    // Checked before the bitmap, so a bad layout throws even when there is nothing to draw. The
    // test relies on Pattern having the highest value.
    if (static_cast<uint8_t>(layout) > static_cast<uint8_t>(YBitmapFill::Pattern))
        throw YException(YString(), YTranslate("Invalid bitmap layout flags specified for processing."));
    if (!bitmap || bitmap->GetWidth() < 1 || bitmap->GetHeight() < 1)
        return;
    switch (layout) {
    case YBitmapFill::Stretch:
        StretchBlt(destination, bitmap, sourceRectangle, alpha, op);
        break;
    // Repeating along x leaves y to be stretched, hence the V blit for HPattern and the H blit for
    // VPattern.
    case YBitmapFill::HPattern:
        StretchBltV(destination, bitmap, sourceRectangle, alpha, op);
        break;
    case YBitmapFill::VPattern:
        StretchBltH(destination, bitmap, sourceRectangle, alpha, op);
        break;
    case YBitmapFill::Pattern:
        PatBlt(destination, bitmap, sourceRectangle, alpha, op);
        break;
    }
}

// Edges are inclusive, hence the -1 and +1: with d from 0 to 99 and cx 10, the columns are 0 to 9,
// 10 to 89 and 90 to 99.
void YDrawer::DrawNinePart(const YRectangle& d, YBitmap* bitmap, const YRectangle& s, int32_t cx, int32_t cy,
                           YBitmapFill centreLayout, YBitmapFill topBottomLayout, YBitmapFill leftRightLayout,
                           int32_t alpha, YColorOp op)
{
    if (!bitmap || bitmap->GetWidth() < 1 || bitmap->GetHeight() < 1)
        return;
    // At equal size one copy gives the same picture as nine parts, and the layouts are not looked
    // at.
    if (d.right - d.left == s.right - s.left && d.bottom - d.top == s.bottom - s.top) {
        BitBlt(d, bitmap, s.left, s.top, alpha, op);
        return;
    }
    if (cy > 0) {
        DrawBitmapPart(YRectangle{d.left + cx, d.top, d.right - cx, d.top + cy - 1}, bitmap,
                       YRectangle{s.left + cx, s.top, s.right - cx, s.top + cy - 1}, topBottomLayout, alpha, op);
        DrawBitmapPart(YRectangle{d.left + cx, d.bottom - cy + 1, d.right - cx, d.bottom}, bitmap,
                       YRectangle{s.left + cx, s.bottom - cy + 1, s.right - cx, s.bottom}, topBottomLayout, alpha, op);
        // Corners need both borders. With cx 0 the top and bottom edges already span the full
        // width.
        if (cx >= 1) {
            BitBlt(YRectangle{d.left, d.top, d.left + cx - 1, d.top + cy - 1}, bitmap, s.left, s.top, alpha, op);
            BitBlt(YRectangle{d.right - cx + 1, d.top, d.right, d.top + cy - 1}, bitmap, s.right - cx + 1, s.top, alpha,
                   op);
            BitBlt(YRectangle{d.left, d.bottom - cy + 1, d.left + cx - 1, d.bottom}, bitmap, s.left, s.bottom - cy + 1,
                   alpha, op);
            BitBlt(YRectangle{d.right - cx + 1, d.bottom - cy + 1, d.right, d.bottom}, bitmap, s.right - cx + 1,
                   s.bottom - cy + 1, alpha, op);
        }
    }
    if (cx > 0) {
        DrawBitmapPart(YRectangle{d.left, d.top + cy, d.left + cx - 1, d.bottom - cy}, bitmap,
                       YRectangle{s.left, s.top + cy, s.left + cx - 1, s.bottom - cy}, leftRightLayout, alpha, op);
        DrawBitmapPart(YRectangle{d.right - cx + 1, d.top + cy, d.right, d.bottom - cy}, bitmap,
                       YRectangle{s.right - cx + 1, s.top + cy, s.right, s.bottom - cy}, leftRightLayout, alpha, op);
    }
    // With both borders 0 this is the whole rectangle, drawn by the centre layout alone.
    DrawBitmapPart(YRectangle{d.left + cx, d.top + cy, d.right - cx, d.bottom - cy}, bitmap,
                   YRectangle{s.left + cx, s.top + cy, s.right - cx, s.bottom - cy}, centreLayout, alpha, op);
}

void YDrawer::FillRectangleSplitGradient(int32_t left, int32_t top, int32_t right, int32_t bottom, YColor first,
                                         YColor second, int32_t mode, YColorOp op)
{
    if (mode == 2) {
        // The sum is 64-bit so that large coordinates cannot overflow. The middle row belongs to
        // the first half: 0 to 9 splits into 0 to 4 and 5 to 9.
        const int32_t middle = static_cast<int32_t>((int64_t{top} + bottom) / 2);
        FillRectangleGradient(YRectangle{left, top, right, middle}, first, second, 2, op);
        // The colours are swapped here so that both halves meet at the second colour.
        FillRectangleGradient(YRectangle{left, middle + 1, right, bottom}, second, first, 2, op);
    } else {
        const int32_t middle = static_cast<int32_t>((int64_t{left} + right) / 2);
        // The mode goes on as the gradient's direction, so mode 1 changes the colour along x.
        FillRectangleGradient(YRectangle{left, top, middle, bottom}, first, second, mode, op);
        FillRectangleGradient(YRectangle{middle + 1, top, right, bottom}, second, first, mode, op);
    }
}
