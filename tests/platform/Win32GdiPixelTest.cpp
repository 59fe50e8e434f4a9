/*
 * Checks single-pixel access and cursor creation in the GDI layer. The first test writes and reads
 * pixels through a memory DC, then takes the bitmap out of that DC and reads its raw 32-bit row
 * with GetDIBits to see the alpha byte. The second makes a cursor from a mask alone and expects
 * only its first destruction to succeed.
 */
#include "platform/win32/gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(Win32GdiPixelTest, CompatibleBitmapsTakePixelWritesThatKeepAlpha)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 2), nullptr);
    BITMAP shape{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(shape), &shape), static_cast<int>(sizeof(shape)));
    EXPECT_EQ(shape.bmWidth, 3);
    EXPECT_EQ(shape.bmHeight, 2);
    EXPECT_EQ(shape.bmBitsPixel, 32);

    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));
    EXPECT_EQ(SetPixel(dc, 2, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    for (const auto& [x, y] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{-1, 0}}) {
        EXPECT_EQ(SetPixel(dc, x, y, RGB(1, 2, 3)), CLR_INVALID);
        EXPECT_EQ(GetPixel(dc, x, y), CLR_INVALID);
    }

    // Alpha is the bitmap's own: a pixel write leaves it.
    uint32_t row[3] = {};
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // GetDIBits requires a bitmap that no DC holds selected.
    SelectObject(dc, previous);
    ASSERT_EQ(GetDIBits(screen, bitmap, 1, 1, row, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(row[2], 0x000A141Eu);

    EXPECT_EQ(SetPixel(nullptr, 0, 0, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
    ReleaseDC(nullptr, screen);
}

TEST(Win32GdiPixelTest, CursorsAreIconsMadeAsCursors)
{
    HBITMAP mask = CreateCompatibleBitmap(nullptr, 2, 2);
    ICONINFO info{FALSE, 1, 1, mask, nullptr};
    HICON cursor = CreateIconIndirect(&info);
    ASSERT_NE(cursor, nullptr);
    ICONINFO back{};
    ASSERT_TRUE(GetIconInfo(cursor, &back));
    EXPECT_FALSE(back.fIcon);
    EXPECT_EQ(back.xHotspot, 1u);
    DeleteObject(back.hbmMask);
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_FALSE(DestroyCursor(cursor));
    DeleteObject(mask);
}
