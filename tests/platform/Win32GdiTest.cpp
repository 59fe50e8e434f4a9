#include "platform/win32/errors.h"
#include "platform/win32/gdi.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

// A 32-bit top-down section selected into its own memory DC.
struct Surface
{
    HBITMAP bitmap = nullptr;
    uint32_t* pixels = nullptr;
    HDC dc = nullptr;
    HGDIOBJ stock = nullptr;
    LONG width;

    Surface(LONG w, LONG h, WORD bits = 32) : width(w)
    {
        void* memory = nullptr;
        bitmap = Section(w, -h, bits, memory);
        pixels = static_cast<uint32_t*>(memory);
        dc = CreateCompatibleDC(nullptr);
        stock = SelectObject(dc, bitmap);
    }
    ~Surface()
    {
        SelectObject(dc, stock);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    uint32_t& At(LONG x, LONG y) { return pixels[y * width + x]; }
};

TEST(Win32GdiTest, StretchBltCopiesTheNearestPixelByCentre)
{
    Surface source(4, 1), target(4, 2);
    const uint32_t colours[4] = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
    std::memcpy(source.pixels, colours, sizeof colours);
    // Two source pixels over four: each doubled; four over two: the second and the fourth.
    EXPECT_TRUE(StretchBlt(target.dc, 0, 0, 4, 1, source.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(target.At(0, 0), colours[0]);
    EXPECT_EQ(target.At(1, 0), colours[0]);
    EXPECT_EQ(target.At(2, 0), colours[1]);
    EXPECT_EQ(target.At(3, 0), colours[1]);
    EXPECT_TRUE(StretchBlt(target.dc, 0, 1, 2, 1, source.dc, 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(target.At(0, 1), colours[1]);
    EXPECT_EQ(target.At(1, 1), colours[3]);
    EXPECT_EQ(target.At(2, 1), 0u);

    // Source pixels beyond the source leave their destination pixels as they are.
    EXPECT_TRUE(StretchBlt(target.dc, 0, 1, 4, 1, source.dc, 2, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(target.At(0, 1), colours[2]);
    EXPECT_EQ(target.At(1, 1), colours[3]);
    EXPECT_EQ(target.At(2, 1), 0u);

    // Zero extents draw nothing; mirroring and other raster operations are refused.
    EXPECT_TRUE(StretchBlt(target.dc, 0, 0, 0, 1, source.dc, 0, 0, 2, 1, SRCCOPY));
    SetLastError(0);
    EXPECT_FALSE(StretchBlt(target.dc, 3, 0, -4, 1, source.dc, 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(StretchBlt(target.dc, 0, 0, 4, 1, source.dc, 0, 0, 4, 1, 0x00EE0086u));
    EXPECT_FALSE(StretchBlt(target.dc, 0, 0, 4, 1, nullptr, 0, 0, 4, 1, SRCCOPY));
}

TEST(Win32GdiTest, StretchBltReadsAnEightBitSourceThroughItsColourTable)
{
    Info palette = Header(2, -1, 8);
    palette.colours[3] = RGBQUAD{1, 2, 3, 4};
    void* memory = nullptr;
    HBITMAP indexed = Section(2, -1, 8, memory, palette);
    static_cast<uint8_t*>(memory)[1] = 3;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(dc, indexed);
    Surface target(2, 1);
    EXPECT_TRUE(StretchBlt(target.dc, 0, 0, 2, 1, dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(target.At(0, 0), 0u);
    EXPECT_EQ(target.At(1, 0), 0x04030201u);
    // An 8-bit destination is not drawn into.
    EXPECT_FALSE(StretchBlt(dc, 0, 0, 2, 1, target.dc, 0, 0, 2, 1, SRCCOPY));
    SelectObject(dc, stock);
    DeleteDC(dc);
    DeleteObject(indexed);
}

struct BlendCase
{
    const char* name;
    uint32_t source;
    uint32_t destination;
    BYTE constantAlpha;
    BYTE format;
    uint32_t expected;
};

TEST(Win32GdiTest, AlphaBlendRounding)
{
    const BlendCase cases[] = {
        {"premultiplied half black over white", 0x80000000u, 0xFFFFFFFFu, 255, AC_SRC_ALPHA, 0xFF7F7F7Fu},
        {"premultiplied at constant 128", 0xC8003264u, 0x00C86400u, 128, AC_SRC_ALPHA, 0x647A5632u},
        {"constant alpha only", 0xFFFF00FFu, 0x00000000u, 128, 0, 0x80800080u},
        {"sums are capped at 255", 0x00FFFFFFu, 0xFFFFFFFFu, 255, AC_SRC_ALPHA, 0xFFFFFFFFu},
    };
    for (const BlendCase& c : cases) {
        Surface source(1, 1), target(1, 1);
        source.At(0, 0) = c.source;
        target.At(0, 0) = c.destination;
        EXPECT_TRUE(AlphaBlend(target.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1,
                               BLENDFUNCTION{AC_SRC_OVER, 0, c.constantAlpha, c.format}))
            << c.name;
        EXPECT_EQ(target.At(0, 0), c.expected) << c.name;
    }
}

TEST(Win32GdiTest, AlphaBlendRefusesSourcesOutsideTheirBitmap)
{
    Surface source(2, 2), target(4, 4);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, blend));
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 1, 0, 2, 2, blend));
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, -1, 0, 2, 2, blend));
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, -4, 4, source.dc, 0, 0, 2, 2, blend));
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, BLENDFUNCTION{1, 0, 255, 0}));
    // Overlapping rectangles of one bitmap are refused, apart ones are fine.
    EXPECT_FALSE(AlphaBlend(target.dc, 1, 1, 2, 2, target.dc, 0, 0, 2, 2, blend));
    EXPECT_TRUE(AlphaBlend(target.dc, 2, 2, 2, 2, target.dc, 0, 0, 2, 2, blend));
}

TEST(Win32GdiTest, BlitsStayInsideTheClipRectangle)
{
    Surface source(4, 4), target(4, 4);
    for (LONG i = 0; i < 16; ++i)
        source.pixels[i] = 0xFFFFFFFFu;
    HRGN clip = CreateRectRgn(1, 1, 3, 3);
    EXPECT_EQ(SelectClipRgn(target.dc, clip), SIMPLEREGION);
    DeleteObject(clip); // the DC keeps its own copy
    EXPECT_TRUE(StretchBlt(target.dc, -2, -2, 8, 8, source.dc, 0, 0, 4, 4, SRCCOPY));
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(target.At(x, y) != 0, x >= 1 && x < 3 && y >= 1 && y < 3) << x << ", " << y;
    EXPECT_EQ(SelectClipRgn(nullptr, nullptr), RGN_ERROR);
}

TEST(Win32GdiTest, TheBlitHookSeesEveryCallWithItsBitmaps)
{
    Surface source(2, 2), target(2, 2);
    std::vector<Win32Testing::GdiDrawCall> calls;
    Win32Testing::SetGdiDrawHook([&calls](const Win32Testing::GdiDrawCall& call) { calls.push_back(call); });
    StretchBlt(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 1, 1, SRCCOPY);
    AlphaBlend(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 3, 3, BLENDFUNCTION{AC_SRC_OVER, 0, 9, AC_SRC_ALPHA});
    Win32Testing::SetGdiDrawHook(nullptr);
    StretchBlt(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 1, 1, SRCCOPY);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, "StretchBlt");
    EXPECT_EQ(calls[0].destinationBitmap, target.bitmap);
    EXPECT_EQ(calls[0].sourceBitmap, source.bitmap);
    EXPECT_EQ(calls[0].sourceWidth, 1);
    EXPECT_EQ(calls[1].function, "AlphaBlend");
    EXPECT_EQ(calls[1].blend.SourceConstantAlpha, 9);
    EXPECT_EQ(calls[1].sourceWidth, 3);
}

} // namespace
