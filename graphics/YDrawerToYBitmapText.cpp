/*
 * Draws text in up to two passes on the same bitmap, the shadow before the text so that the text
 * lies on top. One dispatch turns the run-time operation into the template argument both passes
 * share.
 */
#include "core/YBoundary.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "graphics/YFont.h"

void YDrawerToYBitmap::AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text, int32_t alignment,
                                      YColor colour, YColorOp op)
{
    YBoundary("YDrawerToYBitmap::AlignedTextOut", [&] {
        YBitmap* target = Target();
        if (!target || !font)
            return;
        const uint8_t flags = static_cast<uint8_t>(alignment);
        // The shadow fades with the text: alpha 127 at level 128 gives (128 * 128) >> 8 = 64, and
        // fully transparent text at level 255 gives 0, which skips the shadow pass.
        const YColor shadow(static_cast<uint8_t>(255 - colour.blue), static_cast<uint8_t>(255 - colour.green),
                            static_cast<uint8_t>(255 - colour.red),
                            static_cast<uint8_t>(((colour.alpha + 1) * GetTextShadowLevel()) >> 8));
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            if (font->lineHeight > 10 && shadow.alpha > 0)
                target->DrawText<Op>(
                    YRectangle{rectangle.left + 1, rectangle.top + 1, rectangle.right + 1, rectangle.bottom + 1}, text,
                    font, flags, shadow);
            if (colour.alpha > 0)
                target->DrawText<Op>(rectangle, text, font, flags, colour);
        });
    });
}
