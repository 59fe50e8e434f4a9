/*
 * Builds native cursors from YCursor images and reads them back with GetIconInfo to compare hot
 * spot, mask and colours. Pixels turns either bitmap into plain words for that, and the second
 * test covers cursors that have no usable image.
 */
#include "gui/core/window/YWin32Cursor.h"

#include "graphics/YBitmap.h"
#include "graphics/YGDIObject.h"
#include "platform/win32/gdi.h"

#include <gtest/gtest.h>

#include "support/YFailureMessage.h"

#include <vector>

namespace {

// The bitmap's pixels as 0x00RRGGBB words, rows top first.
std::vector<uint32_t> Pixels(HBITMAP bitmap, int32_t width, int32_t height)
{
    std::vector<uint32_t> out(static_cast<size_t>(width * height));
    BITMAPINFO info{};
    // The negative height asks for the top row first. At 32 bits a pixel the rows need no padding,
    // so width * height words are enough.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), out.data(), &info, DIB_RGB_COLORS), height);
    ReleaseDC(nullptr, screen);
    // The top byte carries no colour in this format, so it is cleared before comparing.
    for (uint32_t& p : out)
        p &= 0xFFFFFFu;
    return out;
}

} // namespace

TEST(YWin32CursorTest, PixelsBelowTheThresholdAreTransparentTheOthersShowTheirFullColour)
{
    YCursor cursor;
    auto* image = new YBitmap(3, 2, false);
    image->PixelAt(0, 0) = YColor(0x30, 0x20, 0x10, 50);  // at the threshold: opaque
    image->PixelAt(1, 0) = YColor(0x60, 0x50, 0x40, 49);  // below: transparent
    image->PixelAt(2, 0) = YColor(0x90, 0x80, 0x70, 128); // half transparent: full colour
    image->PixelAt(0, 1) = YColor(0xFF, 0xFF, 0xFF, 255);
    image->PixelAt(1, 1) = YColor(0x01, 0x02, 0x03, 0);
    image->PixelAt(2, 1) = YColor(0x00, 0x00, 0x00, 255);
    cursor.SetBitmap(image);
    cursor.SetHotSpot(2, 1);
    cursor.SetMinimalAlpha(50);

    YWin32Cursor native(cursor);
    ASSERT_NE(native.GetHandle(), nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(native.GetHandle(), &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 2u);
    EXPECT_EQ(info.yHotspot, 1u);
    // White in the mask means transparent: the pixels with alpha 49 and 0.
    const std::vector<uint32_t> mask{0, 0xFFFFFF, 0, 0, 0xFFFFFF, 0};
    // The first YColor argument ends up in the lowest byte, so (0x30, 0x20, 0x10) reads 0x102030.
    // Transparent pixels are black here.
    const std::vector<uint32_t> colour{0x102030, 0, 0x708090, 0xFFFFFF, 0, 0};
    EXPECT_EQ(Pixels(info.hbmMask, 3, 2), mask);
    EXPECT_EQ(Pixels(info.hbmColor, 3, 2), colour);
    // GetIconInfo hands out copies of both bitmaps, which the caller has to delete.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
}

TEST(YWin32CursorTest, ACursorWithoutAnImageCannotBeMade)
{
    YCursor cursor;
    EXPECT_EQ(YFailureMessage([&] { YWin32Cursor native(cursor); }), "Could not create system cursor.");
    // A bitmap without a size counts as no image.
    cursor.SetBitmap(new YBitmap());
    EXPECT_EQ(YFailureMessage([&] { YWin32Cursor native(cursor); }), "Could not create system cursor.");
}
