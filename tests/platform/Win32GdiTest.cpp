#include "platform/win32/errors.h"
#include "platform/win32/gdi.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Info
{
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

Info Header(LONG width, LONG height, WORD bits)
{
    Info info{};
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

HBITMAP Section(LONG width, LONG height, WORD bits, void*& memory, Info info = {})
{
    Info request = info.header.biSize ? info : Header(width, height, bits);
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS, &memory, nullptr, 0);
}

TEST(Win32GdiTest, DIBSectionsHavePaddedZeroedRows)
{
    void* memory = nullptr;
    HBITMAP bitmap = Section(3, 2, 8, memory);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmWidthBytes, 4);
    EXPECT_EQ(info.bmBitsPixel, 8);
    EXPECT_EQ(info.bmBits, memory);
    EXPECT_EQ(std::memcmp(memory, "\0\0\0\0\0\0\0\0", 8), 0);
    EXPECT_EQ(GetObjectW(bitmap, 4, &info), 0);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), 0);

    for (WORD bits : {WORD{1}, WORD{24}}) {
        void* none = &info;
        EXPECT_EQ(Section(3, 2, bits, none), nullptr);
        EXPECT_EQ(none, nullptr);
    }
}

TEST(Win32GdiTest, GetDIBitsConvertsRowOrderAndDepth)
{
    // A bottom-up 8-bit section whose stored first row is the image's last.
    Info palette = Header(2, 2, 8);
    palette.colours[5] = RGBQUAD{1, 2, 3, 0};
    void* memory = nullptr;
    HBITMAP bitmap = Section(2, 2, 8, memory, palette);
    ASSERT_NE(bitmap, nullptr);
    static_cast<uint8_t*>(memory)[0] = 5;
    HDC screen = GetDC(nullptr);
    Info request = Header(2, -2, 32);
    uint32_t rows[4] = {9, 9, 9, 9};
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[2], 0x00030201u);
    EXPECT_EQ(rows[0], 0u);
    Info wrongWidth = Header(3, -2, 32);
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&wrongWidth), DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(screen, bitmap, 1, 2, rows, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS), 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    DeleteObject(bitmap);
}

TEST(Win32GdiTest, SelectionHoldsABitmapInOneDC)
{
    void* memory = nullptr;
    HBITMAP bitmap = Section(1, 1, 32, memory);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(first);
    HGDIOBJ stock = SelectObject(first, bitmap);
    ASSERT_NE(stock, nullptr);
    SetLastError(0);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(first, stock), bitmap);
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(GetDC(nullptr)));
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_FALSE(DeleteDC(first));
}

TEST(Win32GdiTest, ReleaseDCNeedsTheDCsOwnWindow)
{
    auto window = reinterpret_cast<HWND>(static_cast<intptr_t>(0x77));
    HDC dc = GetDC(window);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    EXPECT_TRUE(Win32Testing::GdiHandleAlive(dc));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(dc));
    EXPECT_EQ(Win32Testing::GdiReleasesOf(dc).releaseDC, 2);
}

} // namespace
