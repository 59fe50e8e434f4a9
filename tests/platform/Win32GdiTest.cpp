/*
 * Exercises the GDI layer in memory: DIB sections, DC selection, blits, alpha blending, pen and
 * brush shapes, regions, icons and the call log. The drawing tests mostly put pixels straight into
 * a section's memory, draw through a DC and compare the target's memory with literal values, text
 * pictures or a plain per-pixel computation. Surface and Canvas carry the set-up: they select
 * their bitmap and tools when built and put the old ones back before deleting, because a selected
 * object cannot be deleted. Win32Testing shows what the API itself hides, such as live handles,
 * release counts, region rectangles, the screen's pixels and the logged calls.
 */
#include "platform/win32/errors.h"
#include "platform/win32/gdi.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Rectangles compare and print field by field in the region and call-log checks.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Both functions stay outside the anonymous namespace below: GoogleTest and the comparison of
// std::vector<RECT> find them by argument-dependent lookup, which searches RECT's own namespace,
// the global one.
void PrintTo(const RECT& r, std::ostream* out)
{
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// BITMAPINFO declares a single colour entry. This has the same layout with room for the 256
// entries of an 8-bit bitmap, and is passed to the API by cast.
struct Info
{
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// A negative height asks for top-down rows, a positive one for bottom-up rows. The colour table
// stays zeroed, so every index is black until a test fills its entry.
Info Header(LONG width, LONG height, WORD bits)
{
    Info info{};
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

// An info whose header is filled in (biSize not 0) wins, and width, height and bits are then
// ignored; without one a plain header is built from them. The address put in memory belongs to the
// bitmap and must not be used after DeleteObject.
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
    // Three 8-bit pixels take 3 bytes, padded to the next multiple of 4. Two such rows make the 8
    // zero bytes compared below.
    EXPECT_EQ(info.bmWidthBytes, 4);
    EXPECT_EQ(info.bmBitsPixel, 8);
    EXPECT_EQ(info.bmBits, memory);
    EXPECT_EQ(std::memcmp(memory, "\0\0\0\0\0\0\0\0", 8), 0);
    // A size of 4 cannot hold a BITMAP, and the call reports 0 bytes.
    EXPECT_EQ(GetObjectW(bitmap, 4, &info), 0);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), 0);

    for (WORD bits : {WORD{1}, WORD{24}}) {
        // Starts non-null to show that a refused creation also clears the caller's pointer.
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
    // Filled with 9 so that the zero expected in rows[0] must have been written by the call.
    uint32_t rows[4] = {9, 9, 9, 9};
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS), 2);
    // Stored byte 0 is the left pixel of the bottom row, which is index 2 in a top-down image two
    // pixels wide. RGBQUAD lists blue, green, red, so the entry {1, 2, 3, 0} reads as 0x00030201.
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
    // The refused selection leaves both DCs as they were: first still hands the bitmap back below.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(first, stock), bitmap);
    // The stock bitmap is selected in first again, yet deleting it reports success, unlike the
    // ordinary bitmap above.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_TRUE(DeleteObject(bitmap));
    // A DC obtained from GetDC is given back with ReleaseDC; DeleteDC takes only those made by
    // CreateCompatibleDC.
    EXPECT_FALSE(DeleteDC(GetDC(nullptr)));
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_FALSE(DeleteDC(first));
}

TEST(Win32GdiTest, ReleaseDCNeedsTheDCsOwnWindow)
{
    auto window = reinterpret_cast<HWND>(static_cast<intptr_t>(0x77));
    HDC dc = GetDC(window);
    // A null window means the screen, which is not where this DC came from, so the DC stays alive.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    EXPECT_TRUE(Win32Testing::GdiHandleAlive(dc));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(dc));
    // The refused call counts too, and the log still answers for a handle that is already dead.
    EXPECT_EQ(Win32Testing::GdiReleasesOf(dc).releaseDC, 2);
}

TEST(Win32GdiTest, TheReleaseLogKeepsOnlyRecentHandles)
{
    HDC last = nullptr;
    for (int i = 0; i < 10000; ++i) {
        last = CreateCompatibleDC(nullptr);
        ASSERT_TRUE(DeleteDC(last));
    }
    // With 10000 handles made and at most 4096 entries kept, old entries must have been dropped
    // while the newest is still found.
    EXPECT_LE(Win32Testing::GdiReleaseLogSize(), 4096u);
    EXPECT_EQ(Win32Testing::GdiReleasesOf(last).deleteDC, 1);
}

// A 32-bit top-down section selected into its own memory DC.
struct Surface
{
    HBITMAP bitmap = nullptr;
    uint32_t* pixels = nullptr;
    HDC dc = nullptr;
    HGDIOBJ stock = nullptr;
    // Also the distance between rows in pixels, which At relies on. That holds for 32-bit rows
    // because they need no padding.
    LONG width;

    Surface(LONG w, LONG h, WORD bits = 32) : width(w)
    {
        void* memory = nullptr;
        // The negated height makes the rows top-down, so pixels[0] is the top-left pixel.
        bitmap = Section(w, -h, bits, memory);
        pixels = static_cast<uint32_t*>(memory);
        dc = CreateCompatibleDC(nullptr);
        stock = SelectObject(dc, bitmap);
    }
    ~Surface()
    {
        // The stock bitmap has to go back first, or DeleteObject would refuse a bitmap that is
        // still selected.
        SelectObject(dc, stock);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Nothing checks the coordinates: callers keep x below the width and y below the height given
    // to the constructor.
    uint32_t& At(LONG x, LONG y) { return pixels[y * width + x]; }
};

TEST(Win32GdiTest, StretchBltCopiesTheNearestPixelByCentre)
{
    Surface source(4, 1), target(4, 2);
    const uint32_t colours[4] = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
    std::memcpy(source.pixels, colours, sizeof colours);
    // Two source pixels over four: each doubled; four over two: the second and the fourth.
    EXPECT_TRUE(StretchBlt(target.dc, 0, 0, 4, 1, source.dc, 0, 0, 2, 1, SRCCOPY));
    // The source column is (2x + 1) * sourceWidth / (2 * width). Here that is 2, 6, 10 and 14
    // divided by 8, giving columns 0, 0, 1, 1.
    EXPECT_EQ(target.At(0, 0), colours[0]);
    EXPECT_EQ(target.At(1, 0), colours[0]);
    EXPECT_EQ(target.At(2, 0), colours[1]);
    EXPECT_EQ(target.At(3, 0), colours[1]);
    EXPECT_TRUE(StretchBlt(target.dc, 0, 1, 2, 1, source.dc, 0, 0, 4, 1, SRCCOPY));
    // The same formula gives 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3. The third pixel lies outside the
    // two-pixel destination and stays 0.
    EXPECT_EQ(target.At(0, 1), colours[1]);
    EXPECT_EQ(target.At(1, 1), colours[3]);
    EXPECT_EQ(target.At(2, 1), 0u);

    // Source pixels beyond the source leave their destination pixels as they are.
    EXPECT_TRUE(StretchBlt(target.dc, 0, 1, 4, 1, source.dc, 2, 0, 4, 1, SRCCOPY));
    // Columns 2 to 5 are asked of a source four pixels wide. Columns 2 and 3 arrive; 4 and 5 do
    // not exist, so the pixel at x = 2 keeps its zero.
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
    // The entry {1, 2, 3, 4} is copied whole, its reserved byte landing in the alpha byte of the
    // destination.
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
    // Scales every source channel, alpha included, before the pixels are added; 255 leaves them
    // unchanged.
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
    // In the second case the source alpha 200 at constant 128 becomes 100, which leaves the
    // destination a weight of 155. Red is 0 plus 200 * 155 / 255, rounded to 122 (0x7A); green is
    // 25 + 61 = 86 (0x56); blue is 50 + 0 (0x32). Each case has its own surfaces, since a blend
    // overwrites its target.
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

// The blend pixel by pixel as the layer defines it: the nearest source pixel by centre,
// source-over of premultiplied pixels with each product rounded to nearest.
uint32_t PlainBlend(uint32_t destination, uint32_t source, unsigned constant)
{
    // Adding 127 before dividing by 255 rounds to nearest: 200 * 155 = 31000 would give 121 by
    // plain division, and 31127 / 255 gives 122. An odd divisor leaves no exact halves to decide.
    auto scale = [](unsigned value, unsigned weight) { return (value * weight + 127) / 255; };
    // The destination's weight follows from the alpha after the constant has scaled it, not from
    // the stored one.
    const unsigned alpha = scale(source >> 24, constant);
    uint32_t result = 0;
    // The last round, shift 24, treats alpha like a colour channel, so the result's alpha is
    // blended too.
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned s = (source >> shift) & 255, d = (destination >> shift) & 255;
        // The cap is needed for a source whose colour exceeds its alpha: 255 + 255 would otherwise
        // carry into the channel above.
        result |= std::min(255u, scale(s, constant) + scale(d, 255 - alpha)) << shift;
    }
    return result;
}

TEST(Win32GdiTest, StretchedClippedAlphaBlendsEqualThePlainPerPixelBlend)
{
    // Wider than the blend's chunks; a clip of two overlapping rectangles' difference gives
    // rows of one span and rows of two.
    constexpr LONG W = 70, H = 9, SW = 11, SH = 5;
    // Must match the XOR region built below, rectangle for rectangle. Rows 0 to 2 hold the span 0
    // to 39, rows 3 to 5 the spans 0 to 24 and 40 to 65, and rows 6 to 8 the span 25 to 65. The
    // second rectangle ends at y = 9, the surface's height, so that edge needs no test.
    auto inClip = [](LONG x, LONG y) {
        const bool a = x < 40 && y < 6;
        const bool b = x >= 25 && x < 66 && y >= 3;
        return a != b;
    };
    // A destination may start outside the target, as -3 and -2 do. The source rectangle has to
    // stay within SW by SH, because AlphaBlend refuses one that reaches outside its bitmap.
    struct Blit
    {
        const char* name;
        int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
        BYTE constant;
    };
    const Blit blits[] = {
        {"stretched across, offset source", -3, 1, 72, 6, 2, 1, 7, 3, 255},
        {"stretched both ways at constant alpha", 4, -2, 65, 12, 1, 0, 3, 5, 170},
        {"shrunk", 0, 0, 5, 9, 0, 0, 11, 5, 255},
        {"one to one, offset source", 30, 2, 8, 3, 3, 2, 8, 3, 200},
        {"one source column over many", 10, 0, 60, 9, 10, 4, 1, 1, 99},
    };
    for (const Blit& b : blits) {
        Surface source(SW, SH), target(W, H);
        for (LONG y = 0; y < SH; ++y)
            for (LONG x = 0; x < SW; ++x) {
                // Premultiplied: no channel above alpha.
                const uint32_t alpha = (x * 37 + y * 91 + 20) % 256;
                // With x + 1 at most 11, c stays below or equal to alpha; the other two channels
                // are alpha less c / 2 and alpha * y / 5 with y at most 4. For x = 1, y = 0 alpha
                // is 57, c is 9, and the channels are 9, 53 and 0.
                const uint32_t c = alpha * (x + 1) / 12;
                source.At(x, y) = alpha << 24 | c << 16 | (alpha - c / 2) << 8 | (alpha * y / 5);
            }
        // Neighbouring pixels differ in both directions, so a blend that lands one column or row
        // off changes the result.
        for (LONG y = 0; y < H; ++y)
            for (LONG x = 0; x < W; ++x)
                target.At(x, y) = 0xFF000000u | static_cast<uint32_t>(x * 3 << 16 | y * 29 << 8 | (x ^ y) * 5);
        // Copied before the drawing call, as the reference blend needs the destination's old
        // pixels.
        std::vector<uint32_t> expected(target.pixels, target.pixels + W * H);
        // The bounds cut the destination rectangle to the target, so x - b.x runs within 0 to
        // width - 1 and the chosen source pixel stays inside its rectangle.
        for (LONG y = std::max(0, b.y); y < std::min<LONG>(H, b.y + b.height); ++y)
            for (LONG x = std::max(0, b.x); x < std::min<LONG>(W, b.x + b.width); ++x) {
                if (!inClip(x, y))
                    continue;
                // The nearest-by-centre rule in whole numbers: both sides are doubled to avoid the
                // half pixel. In the shrunk case 11 columns go to 5, and 11, 33, 55, 77 and 99
                // divided by 10 choose columns 1, 3, 5, 7 and 9.
                const LONG sx = b.sourceX + ((x - b.x) * 2 + 1) * b.sourceWidth / (b.width * 2);
                const LONG sy = b.sourceY + ((y - b.y) * 2 + 1) * b.sourceHeight / (b.height * 2);
                expected[y * W + x] = PlainBlend(expected[y * W + x], source.At(sx, sy), b.constant);
            }
        HRGN clip = CreateRectRgn(0, 0, 40, 6);
        HRGN other = CreateRectRgn(25, 3, 66, 9);
        ASSERT_EQ(CombineRgn(clip, clip, other, RGN_XOR), COMPLEXREGION);
        SelectClipRgn(target.dc, clip);
        EXPECT_TRUE(AlphaBlend(target.dc, b.x, b.y, b.width, b.height, source.dc, b.sourceX, b.sourceY, b.sourceWidth,
                               b.sourceHeight, BLENDFUNCTION{AC_SRC_OVER, 0, b.constant, AC_SRC_ALPHA}))
            << b.name;
        // The whole surface is compared, so pixels outside the clip or the rectangle are shown to
        // be untouched as well.
        EXPECT_EQ(std::vector<uint32_t>(target.pixels, target.pixels + W * H), expected) << b.name;
        DeleteObject(clip);
        DeleteObject(other);
    }
}

// Runs of opaque and of clear pixels take a shortcut; every run, and the ones that only look
// like them (a clear alpha over a colour that adds, one pixel less than opaque), still equal
// the plain blend, at full and at partial constant alpha.
TEST(Win32GdiTest, OpaqueAndClearRunsBlendAsThePlainPerPixelBlend)
{
    // At constant 255 the pixel 0x00000010 has alpha 0 but blue 16: the destination keeps its full
    // weight and its blue still rises by 16. Skipping such a pixel as clear would lose that.
    const uint32_t runs[][4] = {
        {0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFF7F8081u},
        {0, 0, 0, 0},
        {0xFF102030u, 0xFF102030u, 0xFE102030u, 0xFF102030u},
        {0, 0x00000010u, 0, 0},
        {0x80404040u, 0, 0xFFFFFFFFu, 0x01010101u},
    };
    constexpr LONG W = static_cast<LONG>(std::size(runs) * 4) + 3; // and a tail of single pixels
    // At 128 an opaque pixel no longer replaces the destination: its alpha scales to 128 and the
    // old pixel keeps a weight of 127.
    for (const BYTE constant : {BYTE{255}, BYTE{128}}) {
        Surface source(W, 1), target(W, 1);
        for (LONG x = 0; x < W; ++x) {
            // Five runs of four fill x = 0 to 19; the tail at 20, 21 and 22 is opaque, clear,
            // opaque.
            source.At(x, 0) = x < W - 3 ? runs[x / 4][x % 4] : (x % 2 == 0 ? 0xFF334455u : 0u);
            target.At(x, 0) = 0xFF000000u | static_cast<uint32_t>(x * 9 << 16 | (200 - x) << 8 | x * 5);
        }
        std::vector<uint32_t> expected(W);
        for (LONG x = 0; x < W; ++x)
            expected[x] = PlainBlend(target.At(x, 0), source.At(x, 0), constant);
        EXPECT_TRUE(AlphaBlend(target.dc, 0, 0, W, 1, source.dc, 0, 0, W, 1,
                               BLENDFUNCTION{AC_SRC_OVER, 0, constant, AC_SRC_ALPHA}));
        EXPECT_EQ(std::vector<uint32_t>(target.pixels, target.pixels + W), expected) << int{constant};
    }
}

TEST(Win32GdiTest, AlphaBlendRefusesSourcesOutsideTheirBitmap)
{
    Surface source(2, 2), target(4, 4);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, blend));
    // Columns 1 and 2 are asked of a bitmap that has 0 and 1, and the whole call is refused.
    // StretchBlt differs: it draws the part that exists.
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 1, 0, 2, 2, blend));
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, -1, 0, 2, 2, blend));
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, -4, 4, source.dc, 0, 0, 2, 2, blend));
    // The first field is the blend operation, and a value other than AC_SRC_OVER is refused.
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, BLENDFUNCTION{1, 0, 255, 0}));
    // Overlapping rectangles of one bitmap are refused, apart ones are fine.
    EXPECT_FALSE(AlphaBlend(target.dc, 1, 1, 2, 2, target.dc, 0, 0, 2, 2, blend));
    // Right and bottom edges are exclusive, so the squares (0, 0)-(2, 2) and (2, 2)-(4, 4) meet at
    // a corner without sharing a pixel.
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
    // The destination runs from -2 to 5 both ways and covers the whole target with white, so only
    // the clip decides which pixels change.
    EXPECT_TRUE(StretchBlt(target.dc, -2, -2, 8, 8, source.dc, 0, 0, 4, 4, SRCCOPY));
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(target.At(x, y) != 0, x >= 1 && x < 3 && y >= 1 && y < 3) << x << ", " << y;
    EXPECT_EQ(SelectClipRgn(nullptr, nullptr), RGN_ERROR);
}

// Shapes draw with a red pen and a green brush over pixels of alpha 0x55, which stays.
constexpr COLORREF PenColour = RGB(255, 0, 0);
constexpr COLORREF BrushColour = RGB(0, 255, 0);
constexpr uint32_t Background = 0x55000000u;

// The order of construction and destruction carries this type: Surface has made the DC before the
// tools are selected, and ~Canvas takes them out again while the DC still exists, before ~Surface
// deletes it.
struct Canvas : Surface
{
    HPEN pen = CreatePen(PS_SOLID, 1, PenColour);
    HBRUSH brush = CreateSolidBrush(BrushColour);
    HGDIOBJ oldPen = nullptr;
    HGDIOBJ oldBrush = nullptr;

    Canvas(LONG w, LONG h) : Surface(w, h)
    {
        std::fill(pixels, pixels + w * h, Background);
        oldPen = SelectObject(dc, pen);
        oldBrush = SelectObject(dc, brush);
    }
    ~Canvas()
    {
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    // '#' pen, 'o' brush, '.' untouched, '?' anything else.
    std::vector<std::string> Picture(LONG height)
    {
        // One string per row, top row first. The height comes from the caller because Surface
        // keeps only the width.
        std::vector<std::string> picture;
        for (LONG y = 0; y < height; ++y) {
            std::string row;
            for (LONG x = 0; x < width; ++x) {
                // COLORREF and pixel hold red and blue at opposite ends: the pen's RGB(255, 0, 0)
                // is 0x0000FF as a COLORREF and 0xFF0000 in the bitmap.
                const uint32_t p = At(x, y);
                row += p == (Background | 0xFF0000u)   ? '#'
                       : p == (Background | 0x00FF00u) ? 'o'
                       : p == Background               ? '.'
                                                       : '?';
            }
            picture.push_back(row);
        }
        return picture;
    }
};

using Picture = std::vector<std::string>;

TEST(Win32GdiTest, NewDCsHoldTheStockPenAndBrushAndSelectedOnesCannotBeDeleted)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A width of 0 is GDI's way to ask for a one-pixel pen, and is accepted here.
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    // Getting brush back shows that the refused DeleteObject left it selected. Once replaced, it
    // can be deleted.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
    EXPECT_TRUE(DeleteObject(brush));
    // Deleting the DC frees its selections; stock objects survive every DeleteObject.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(GetStockObject(NULL_BRUSH)));
    EXPECT_TRUE(Win32Testing::GdiHandleAlive(GetStockObject(NULL_BRUSH)));
    // A pen two pixels wide, a pen of another style and an unknown stock index all give null.
    EXPECT_EQ(CreatePen(PS_SOLID, 2, 0), nullptr);
    EXPECT_EQ(CreatePen(1, 1, 0), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(Win32GdiTest, ShapesOutlineWithThePenAndFillWithTheBrush)
{
    struct Case
    {
        const char* name;
        std::function<BOOL(HDC)> draw;
        // Seven strings of eight characters, matching the 8 by 7 canvas; any other shape would
        // fail the comparison.
        Picture expected;
    };
    // The right angle is at (0, 0) and the long side runs from (6, 0) to (0, 6). Polygon adds the
    // side back to the start; Polyline draws just the two segments and stops one pixel before (0,
    // 6).
    const POINT triangle[] = {{0, 0}, {6, 0}, {0, 6}};
    // Rectangle(1, 1, 6, 5) covers columns 1 to 5 and rows 1 to 4, with the pen on the outermost
    // of these pixels. The outline lies inside the box, never around it.
    const Case cases[] = {
        {"rectangle, right and bottom exclusive",
         [](HDC dc) { return Rectangle(dc, 1, 1, 6, 5); },
         {"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........", "........"}},
        {"rectangle given backwards",
         [](HDC dc) { return Rectangle(dc, 6, 5, 1, 1); },
         {"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........", "........"}},
        {"ellipse",
         [](HDC dc) { return Ellipse(dc, 0, 0, 5, 5); },
         {".###....", "#ooo#...", "#ooo#...", "#ooo#...", ".###....", "........", "........"}},
        {"round rectangle",
         [](HDC dc) { return RoundRect(dc, 0, 0, 8, 6, 4, 4); },
         {".######.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".######.", "........"}},
        {"round rectangle with no corner",
         [](HDC dc) { return RoundRect(dc, 0, 0, 3, 3, 0, 0); },
         {"###.....", "#o#.....", "###.....", "........", "........", "........", "........"}},
        {"polygon",
         [&](HDC dc) { return Polygon(dc, triangle, 3); },
         {"#######.", "#oooo#..", "#ooo#...", "#oo#....", "#o#.....", "##......", "#......."}},
        {"polyline leaves its last point",
         [&](HDC dc) { return Polyline(dc, triangle, 3); },
         {"#######.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "........"}},
        {"shallow line",
         [](HDC dc) {
             // One pixel per column, as x is the longer axis: y is x * 2 / 7 rounded to nearest,
             // which gives 0, 0, 1, 1, 1, 1, 2 for x = 0 to 6. The end point at x = 7 is left out.
             const POINT line[] = {{0, 0}, {7, 2}};
             return Polyline(dc, line, 2);
         },
         {"##......", "..####..", "......#.", "........", "........", "........", "........"}},
        {"steep line upwards",
         [](HDC dc) {
             // One pixel per row here. x moves from 2 to 3 over six rows, and the exact half at y
             // = 3 goes to column 3; the end point in row 0 is left out.
             const POINT line[] = {{2, 6}, {3, 0}};
             return Polyline(dc, line, 2);
         },
         {"........", "...#....", "...#....", "...#....", "..#.....", "..#.....", "..#....."}},
        {"line from far beyond the surface",
         [](HDC dc) {
             // Coordinates of 1 << 26 are accepted, and of the whole line only the eight pixels on
             // the surface appear.
             const POINT line[] = {{-(1 << 26), 3}, {1 << 26, 3}};
             return Polyline(dc, line, 2);
         },
         {"........", "........", "........", "########", "........", "........", "........"}},
        {"empty box",
         [](HDC dc) { return Ellipse(dc, 2, 2, 2, 6); },
         {"........", "........", "........", "........", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        // A new canvas for each case keeps one shape out of the next picture.
        Canvas canvas(8, 7);
        EXPECT_TRUE(c.draw(canvas.dc)) << c.name;
        EXPECT_EQ(canvas.Picture(7), c.expected) << c.name;
    }
}

TEST(Win32GdiTest, TheHollowBrushLeavesTheInside)
{
    Canvas canvas(4, 4);
    // This takes the canvas's own brush out of the DC; its destructor still puts the first brush
    // back and deletes both tools.
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(Rectangle(canvas.dc, 0, 0, 4, 4));
    EXPECT_EQ(canvas.Picture(4), (Picture{"####", "#..#", "#..#", "####"}));
}

TEST(Win32GdiTest, ShapesRefuseTooFewPointsAndCoordinatesBeyondGDIsRange)
{
    Canvas canvas(4, 4);
    const POINT one[] = {{1, 1}};
    SetLastError(0);
    EXPECT_FALSE(Polygon(canvas.dc, one, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(Polyline(canvas.dc, nullptr, 2));
    // The limit applies to the box's corners, even though most of this ellipse would lie off the
    // canvas.
    EXPECT_FALSE(Ellipse(canvas.dc, 0, 0, 1 << 28, 4));
    EXPECT_FALSE(DrawFocusRect(canvas.dc, nullptr));
    // A DC without a drawable bitmap refuses drawing.
    HDC bare = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(Rectangle(bare, 0, 0, 2, 2));
    DeleteDC(bare);
    // No refused call has left a partial drawing behind.
    EXPECT_EQ(canvas.Picture(4), (Picture{"....", "....", "....", "...."}));
}

TEST(Win32GdiTest, FocusRectanglesAreDottedAndUndoThemselves)
{
    Canvas canvas(6, 5);
    // A pixel inside the box but off its outline, which both calls must leave alone.
    canvas.At(2, 2) = 0x12345678u;
    const RECT box{0, 0, 6, 4};
    EXPECT_TRUE(DrawFocusRect(canvas.dc, &box));
    Picture picture;
    for (LONG y = 0; y < 5; ++y) {
        std::string row;
        // An x marks a background pixel with its colour bits inverted and its alpha kept.
        // Inverting twice gives the first value, which is why a second call removes the rectangle.
        for (LONG x = 0; x < 6; ++x)
            row += canvas.At(x, y) == (Background ^ 0x00FFFFFFu) ? 'x' : canvas.At(x, y) == Background ? '.' : '?';
        picture.push_back(row);
    }
    // The dots are the outline pixels whose x + y is even: columns 0, 2 and 4 in row 0, column 5
    // in row 1, columns 1, 3 and 5 in row 3. Row 4 is the exclusive bottom edge and stays empty.
    EXPECT_EQ(picture, (Picture{"x.x.x.", ".....x", "x.?...", ".x.x.x", "......"}));
    EXPECT_TRUE(DrawFocusRect(canvas.dc, &box));
    EXPECT_EQ(canvas.At(2, 2), 0x12345678u);
    EXPECT_EQ(canvas.Picture(5), (Picture{"......", "......", "..?...", "......", "......"}));
}

TEST(Win32GdiTest, RegionsKeepSpansPerRow)
{
    HRGN box = CreateRectRgn(4, 3, 0, 1); // corners ordered
    // Rectangles are listed from top to bottom and, within a row, from left to right. Rows 1 and 2
    // have equal spans and come out as one rectangle.
    EXPECT_EQ(Win32Testing::GdiRegionRectangles(box), (std::vector<RECT>{{0, 1, 4, 3}}));
    HRGN pixel = CreateRectRgn(1, 2, 2, 3);
    // Removing one pixel splits its row; putting it back joins the pieces again.
    EXPECT_EQ(CombineRgn(box, box, pixel, RGN_XOR), COMPLEXREGION);
    EXPECT_EQ(Win32Testing::GdiRegionRectangles(box), (std::vector<RECT>{{0, 1, 4, 2}, {0, 2, 1, 3}, {2, 2, 4, 3}}));
    // Using the same pixel a second time undoes the first XOR, and the order of the two sources
    // makes no difference.
    EXPECT_EQ(CombineRgn(box, pixel, box, RGN_XOR), SIMPLEREGION);
    EXPECT_EQ(Win32Testing::GdiRegionRectangles(box), (std::vector<RECT>{{0, 1, 4, 3}}));
    // A third region as destination; rows appear above and vanish again.
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    // Covers rows -2 to 0, directly above the box's rows 1 and 2. Nothing overlaps, so the XOR
    // joins them into one rectangle.
    HRGN above = CreateRectRgn(0, -2, 4, 1);
    EXPECT_EQ(CombineRgn(result, box, above, RGN_XOR), SIMPLEREGION);
    EXPECT_EQ(Win32Testing::GdiRegionRectangles(result), (std::vector<RECT>{{0, -2, 4, 3}}));
    // Destination and both sources are one handle here, and everything cancels out.
    EXPECT_EQ(CombineRgn(result, result, result, RGN_XOR), NULLREGION);
    EXPECT_TRUE(Win32Testing::GdiRegionRectangles(result).empty());
    EXPECT_EQ(CombineRgn(result, box, pixel, 1), RGN_ERROR);
    EXPECT_EQ(CombineRgn(result, box, nullptr, RGN_XOR), RGN_ERROR);
    // An empty row inside makes a region complex; an empty last row is dropped.
    HRGN tall = CreateRectRgn(0, 0, 2, 3);
    HRGN middle = CreateRectRgn(0, 1, 2, 2);
    EXPECT_EQ(CombineRgn(tall, tall, middle, RGN_XOR), COMPLEXREGION);
    EXPECT_EQ(Win32Testing::GdiRegionRectangles(tall), (std::vector<RECT>{{0, 0, 2, 1}, {0, 2, 2, 3}}));
    HRGN last = CreateRectRgn(0, 2, 2, 3);
    // Taking away row 2 leaves the already empty row 1 at the end; it goes too, and only row 0
    // remains as a simple region.
    EXPECT_EQ(CombineRgn(tall, tall, last, RGN_XOR), SIMPLEREGION);
    for (HRGN region : {box, pixel, result, above, tall, middle, last})
        EXPECT_TRUE(DeleteObject(region));
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(box));
}

TEST(Win32GdiTest, EllipticRegionsHoldTheEllipsesPixels)
{
    HRGN region = CreateEllipticRgn(0, 0, 5, 5);
    // Rows 0 and 4 hold columns 1 to 3 and the rows between hold all five, the same pixels that
    // Ellipse draws for this box in the shapes test.
    EXPECT_EQ(Win32Testing::GdiRegionRectangles(region), (std::vector<RECT>{{1, 0, 4, 1}, {0, 1, 5, 4}, {1, 4, 4, 5}}));
    DeleteObject(region);
    EXPECT_EQ(CreateEllipticRgn(0, 0, 1 << 28, 5), nullptr);
}

TEST(Win32GdiTest, DrawingStaysInsideTheClipRegion)
{
    // A 4 x 4 clip with its centre pixel (2, 2) cut out, as a copy: the region can go.
    HRGN clip = CreateRectRgn(1, 1, 5, 5);
    HRGN hole = CreateRectRgn(2, 2, 3, 3);
    CombineRgn(clip, clip, hole, RGN_XOR);
    Canvas canvas(6, 6);
    EXPECT_EQ(SelectClipRgn(canvas.dc, clip), COMPLEXREGION);
    DeleteObject(clip);
    DeleteObject(hole);
    EXPECT_TRUE(Rectangle(canvas.dc, 0, 0, 6, 6));
    // No pen pixel shows: the outline runs along the canvas's outer ring, which the clip leaves
    // out, so only the brush is seen, with the hole at (2, 2).
    EXPECT_EQ(canvas.Picture(6), (Picture{"......", ".oooo.", ".o.oo.", ".oooo.", ".oooo.", "......"}));
    Surface source(6, 6);
    std::fill(source.pixels, source.pixels + 36, 0xFFFFFFFFu);
    // The blit reaches columns -1 to 4. Of the pixels checked next, (2, 2) is the hole, (4, 4) is
    // inside the clip and (0, 0) is outside it.
    EXPECT_TRUE(BitBlt(canvas.dc, -1, 0, 6, 6, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.At(2, 2), Background);
    EXPECT_EQ(canvas.At(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(0, 0), Background);
    // Without a region the whole bitmap is open again.
    EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
    EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 6, 6, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(2, 2), 0xFFFFFFFFu);
    SetLastError(0);
    EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, -1, 6, source.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, 6, 6, source.dc, 0, 0, 0x00EE0086u));
    EXPECT_EQ(SelectClipRgn(canvas.dc, hole), RGN_ERROR); // deleted
}

TEST(Win32GdiTest, TheScreenDCDrawsOnTheVirtualScreen)
{
    const Win32Testing::GdiScreenView screen = Win32Testing::GdiScreen();
    ASSERT_NE(screen.pixels, nullptr);
    EXPECT_EQ(screen.width, 1920);
    EXPECT_EQ(screen.height, 1080);
    HDC dc = GetDC(nullptr);
    // The box's last column and row lie beyond the screen, so its bottom-right pixel there is
    // inside the shape.
    uint32_t* row = screen.pixels + 1079 * 1920;
    // The alpha 0xAA marks the two pixels, to show that drawing changes the colour and keeps that
    // byte.
    row[1918] = row[1919] = 0xAAFFFFFFu;
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, brush);
    // The box covers columns 1918 to 1920 and rows 1078 to 1080. In row 1079 column 1918 is
    // therefore the left outline and column 1919 the inside, while the right and bottom outline
    // fall off the screen.
    EXPECT_TRUE(Rectangle(dc, 1918, 1078, 1921, 1081));
    EXPECT_EQ(row[1918], 0xAA000000u); // the stock black pen
    EXPECT_EQ(row[1919], 0xAA010203u);
    // The screen is a blit source too.
    Surface copy(2, 2);
    EXPECT_TRUE(BitBlt(copy.dc, 0, 0, 2, 2, dc, 1918, 1078, SRCCOPY));
    // Pixel (1, 1) of the copy is the screen's (1919, 1079), and SRCCOPY brings its alpha along.
    EXPECT_EQ(copy.At(1, 1), 0xAA010203u);
    SelectObject(dc, old);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
    // A window's DC has nothing to draw on yet.
    HDC windowDC = GetDC(reinterpret_cast<HWND>(static_cast<intptr_t>(0x51)));
    EXPECT_FALSE(Rectangle(windowDC, 0, 0, 2, 2));
    ReleaseDC(reinterpret_cast<HWND>(static_cast<intptr_t>(0x51)), windowDC);
}

TEST(Win32GdiTest, IconsHoldTheirOwnCopiesAndHandOutNewOnes)
{
    Info palette = Header(2, -2, 8);
    palette.colours[1] = RGBQUAD{255, 255, 255, 0};
    void* maskBits = nullptr;
    HBITMAP mask = Section(2, -2, 8, maskBits, palette);
    static_cast<uint8_t*>(maskBits)[1] = 1;
    void* colourBits = nullptr;
    HBITMAP colour = Section(2, -2, 32, colourBits);
    // Index 3 is the bottom-right pixel of the 2 by 2 top-down section.
    static_cast<uint32_t*>(colourBits)[3] = 0xFF112233u;
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    // The caller's bitmaps are its own: changing or deleting them leaves the icon alone.
    static_cast<uint32_t*>(colourBits)[3] = 0;
    EXPECT_TRUE(DeleteObject(mask));
    EXPECT_TRUE(DeleteObject(colour));

    ICONINFO first{}, second{};
    ASSERT_TRUE(GetIconInfo(icon, &first));
    // Each call makes a new pair of bitmaps that the caller owns, so the loop below deletes four.
    ASSERT_TRUE(GetIconInfo(icon, &second));
    EXPECT_TRUE(first.fIcon);
    EXPECT_NE(first.hbmColor, second.hbmColor);
    EXPECT_NE(first.hbmMask, second.hbmMask);
    BITMAP copy{};
    ASSERT_EQ(GetObjectW(first.hbmColor, sizeof copy, &copy), static_cast<int>(sizeof copy));
    // Still the value from before the caller's section was zeroed.
    EXPECT_EQ(static_cast<uint32_t*>(copy.bmBits)[3], 0xFF112233u);
    ASSERT_EQ(GetObjectW(first.hbmMask, sizeof copy, &copy), static_cast<int>(sizeof copy));
    EXPECT_EQ(copy.bmBitsPixel, 8);
    EXPECT_EQ(static_cast<uint8_t*>(copy.bmBits)[1], 1);
    for (const ICONINFO& handed : {first, second}) {
        EXPECT_TRUE(DeleteObject(handed.hbmColor));
        EXPECT_TRUE(DeleteObject(handed.hbmMask));
    }
    // DeleteObject refuses an icon and leaves it alive, so DestroyIcon can still succeed once.
    EXPECT_FALSE(DeleteObject(icon));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(GetIconInfo(icon, &first));
    ICONINFO noMask{FALSE, 1, 1, nullptr, nullptr};
    EXPECT_EQ(CreateIconIndirect(&noMask), nullptr);
}

TEST(Win32GdiTest, TheCallLogSeesEveryDrawingCallWithTheDCsState)
{
    Canvas canvas(4, 4);
    Surface source(2, 2);
    HRGN clip = CreateRectRgn(0, 0, 3, 2);
    SelectClipRgn(canvas.dc, clip);
    DeleteObject(clip);
    const POINT points[] = {{0, 0}, {3, 1}};
    const RECT box{0, 0, 2, 2};
    // Made after the set-up, and the calls below are then expected at fixed positions in it.
    Win32Testing::GdiCallLog log;
    Rectangle(canvas.dc, 0, 1, 2, 3);
    RoundRect(canvas.dc, 0, 0, 4, 4, 2, 3);
    Polyline(canvas.dc, points, 2);
    DrawFocusRect(canvas.dc, &box);
    // Selecting an object adds no entry of its own; the change shows in the entry of the Ellipse
    // that follows.
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    Ellipse(canvas.dc, 0, 0, 1, 1);
    BitBlt(canvas.dc, 1, 1, 2, 2, source.dc, 0, 0, SRCCOPY);
    StretchBlt(canvas.dc, 0, 0, 4, 4, source.dc, 0, 0, 1, 1, SRCCOPY);
    // The 3 by 3 source exceeds the 2 by 2 bitmap, which AlphaBlend refuses, yet the entry keeps
    // the arguments as they were given.
    AlphaBlend(canvas.dc, 0, 0, 2, 2, source.dc, 0, 0, 3, 3, BLENDFUNCTION{AC_SRC_OVER, 0, 9, AC_SRC_ALPHA});
    Polygon(nullptr, points, 2);
    const auto& calls = log.Calls();
    // Must stop the test on a mismatch, because the checks below index entries up to 8.
    ASSERT_EQ(calls.size(), 9u);
    const char* names[] = {"Rectangle", "RoundRect",  "Polyline",   "DrawFocusRect", "Ellipse",
                           "BitBlt",    "StretchBlt", "AlphaBlend", "Polygon"};
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].function, names[i]);
    EXPECT_EQ(calls[0].box.bottom, 3);
    EXPECT_EQ(calls[0].destinationBitmap, canvas.bitmap);
    EXPECT_EQ(calls[0].penColour, PenColour);
    EXPECT_EQ(calls[0].brushColour, BrushColour);
    EXPECT_FALSE(calls[0].hollowBrush);
    EXPECT_TRUE(calls[0].clipped);
    // The clip is logged as rectangles, and the region it was set from has already been deleted.
    EXPECT_EQ(calls[0].clip, (std::vector<RECT>{{0, 0, 3, 2}}));
    EXPECT_EQ(calls[1].ellipseWidth, 2);
    EXPECT_EQ(calls[1].ellipseHeight, 3);
    ASSERT_EQ(calls[2].points.size(), 2u);
    EXPECT_EQ(calls[2].points[1].x, 3);
    EXPECT_EQ(calls[3].box.right, 2);
    EXPECT_TRUE(calls[4].hollowBrush);
    EXPECT_EQ(calls[5].sourceBitmap, source.bitmap);
    EXPECT_EQ(calls[5].width, 2);
    EXPECT_EQ(calls[5].rop, SRCCOPY);
    EXPECT_EQ(calls[6].sourceWidth, 1);
    EXPECT_EQ(calls[7].blend.SourceConstantAlpha, 9);
    EXPECT_EQ(calls[7].sourceWidth, 3);
    EXPECT_EQ(calls[8].destination, nullptr); // refused calls are seen too
    EXPECT_FALSE(calls[8].clipped);
    log.Clear();
    EXPECT_TRUE(log.Calls().empty());
}

} // namespace
