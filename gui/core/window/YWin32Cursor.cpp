/*
 * Turns a cursor's image into a Win32 cursor handle that lives as long as the object. The
 * constructor makes two bitmaps of the image's size, PaintImages fills them as mask and colour,
 * and CreateIconIndirect joins them with the hot spot. Whichever step fails, the handle stays null
 * and one exception reports it, so a constructed object has a handle.
 */
#include "gui/core/window/YWin32Cursor.h"

#include "core/YTranslate.h"
#include "graphics/YBitmap.h"
#include "graphics/YGDIObject.h"
#include "platform/win32/gdi.h"

#include <memory>

namespace {

// Builds the AND mask and the colour image in two screen-compatible bitmaps, pixel by pixel.
bool PaintImages(const YBitmap& image, uint8_t threshold, HBITMAP mask, HBITMAP colour)
{
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return false;
    HDC maskDC = CreateCompatibleDC(screen);
    HDC colourDC = CreateCompatibleDC(screen);
    HGDIOBJ previousMask = maskDC != nullptr ? SelectObject(maskDC, mask) : nullptr;
    HGDIOBJ previousColour = colourDC != nullptr ? SelectObject(colourDC, colour) : nullptr;
    // Both bitmaps must be selected before a pixel is set; if one is not, the clean-up below still
    // undoes the other.
    const bool ready = previousMask != nullptr && previousColour != nullptr;
    if (ready) {
        const int32_t width = image.GetWidth();
        const int32_t height = image.GetHeight();
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t y = 0; y < height; ++y) {
                const YColor& p = image.PixelAt(x, y);
                const bool transparent = p.alpha < threshold;
                // A white mask with black colour leaves the screen as it is; a black mask shows
                // the colour. With a threshold of 128, alpha 127 is transparent and 128 is shown.
                SetPixel(maskDC, x, y, transparent ? 0xFFFFFFu : 0u);
                SetPixel(colourDC, x, y, transparent ? 0u : RGB(p.red, p.green, p.blue));
            }
        }
    }
    // The bitmaps must leave their DCs here, as the constructor goes on to use and delete them.
    if (previousMask != nullptr)
        SelectObject(maskDC, previousMask);
    if (previousColour != nullptr)
        SelectObject(colourDC, previousColour);
    if (maskDC != nullptr)
        DeleteDC(maskDC);
    if (colourDC != nullptr)
        DeleteDC(colourDC);
    ReleaseDC(nullptr, screen);
    return ready;
}

} // namespace

YWin32Cursor::YWin32Cursor(const YCursor& cursor)
{
    const YBitmap* image = cursor.GetBitmap();
    // The conversion reads 4-byte pixels; a palette image is read through a 32-bit copy.
    std::unique_ptr<YBitmap> converted;
    if (image != nullptr && image->IsPaletteMode()) {
        converted = std::make_unique<YBitmap>(*image);
        converted->ConvertToPixels32();
        image = converted.get();
    }
    if (image != nullptr && !image->IsPaletteMode() && image->GetPixels() != nullptr) {
        HDC screen = GetDC(nullptr);
        HBITMAP mask = CreateCompatibleBitmap(screen, image->GetWidth(), image->GetHeight());
        HBITMAP colour = CreateCompatibleBitmap(screen, image->GetWidth(), image->GetHeight());
        ReleaseDC(nullptr, screen);
        if (mask != nullptr && colour != nullptr && PaintImages(*image, cursor.GetMinimalAlpha(), mask, colour)) {
            // FALSE asks for a cursor rather than an icon, which makes the hot spot count.
            ICONINFO info{FALSE, static_cast<DWORD>(static_cast<uint16_t>(cursor.GetHotX())),
                          static_cast<DWORD>(static_cast<uint16_t>(cursor.GetHotY())), mask, colour};
            handle_ = CreateIconIndirect(&info);
        }
        // CreateIconIndirect copies both bitmaps, so they are deleted on success as well.
        if (mask != nullptr)
            DeleteObject(mask);
        if (colour != nullptr)
            DeleteObject(colour);
    }
    if (handle_ == nullptr)
        throw YException(YString(), YTranslate("Could not create system cursor."), 0);
}

YWin32Cursor::~YWin32Cursor()
{
    if (handle_ != nullptr)
        DestroyCursor(handle_);
}
