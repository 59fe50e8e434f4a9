/*
 * Checks how a bitmap creates, copies, hands over and releases its pixels, palette indices and GDI
 * objects, and how its clip rectangle limits drawing. Where a test must prove that a GDI object is
 * gone, it keeps the raw handle and asks about it after the release. Palette tests number their
 * indices in order, so that a misplaced row or column shows. Tests of system bitmaps and icons
 * build real GDI sections, write through the pointer to their bits and compare what the bitmap
 * reads back.
 */
#include "graphics/YBitmap.h"
#include "graphics/YDIBSection.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Compares edge by edge so that a failure shows which one is wrong. Right and bottom are
// inclusive: 100x50 pixels span 0, 0, 99, 49.
void Expect(const YRectangle& r, int32_t l, int32_t t, int32_t rr, int32_t b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

// A palette-mode bitmap whose indices lie behind its palette (a copy of a DIB one).
void MakePalette(YBitmap& target, int32_t width, int32_t height)
{
    // Entry i has blue i and red 255 - i, so a colour tells which entry it came from.
    YColor palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor(static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 255);
    YBitmap dib;
    dib.CreatePalette(width, height, palette);
    // Indices count up row by row and start again at 0 after 255.
    for (int32_t i = 0; i < width * height; ++i)
        dib.GetIndices()[i] = static_cast<uint8_t>(i);
    // The copy must own its data, because the DIB bitmap is destroyed when this function returns.
    target.CopyFrom(dib);
}

TEST(YBitmapTest, NewBitmapIsEmptyAndClipsEverything)
{
    YBitmap bitmap;
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(bitmap.GetPixels(), nullptr);
    // The right edge lies left of the left edge, so no coordinate is inside.
    Expect(bitmap.GetClipRectangle(), 0, 0, -1, -1);
    // These calls have no pixels to work on; the test is that they return at all.
    bitmap.Fill(0xFFFFFFFFu);
    bitmap.FlipVertical();
    bitmap.HorizontalLine<YColorOp::Copy>(0, 0, 10, YColor());
}

TEST(YBitmapTest, SetClipRectangleClampsButTheDIBKeepsTheRequest)
{
    YBitmap plain(100, 50, false);
    plain.SetClipRectangle(YRectangle{-5, -5, 1000, 1000});
    Expect(plain.GetClipRectangle(), 0, 0, 99, 49);

    YBitmap dib(100, 50, true);
    ASSERT_NE(dib.GetSysBitmap(), nullptr);
    dib.SetClipRectangle(YRectangle{-5, -5, 1000, 1000});
    Expect(dib.GetClipRectangle(), 0, 0, 99, 49);
    // The two clip rectangles may differ: the bitmap clamps its own to its size, while the section
    // is given the rectangle as asked. Resetting brings both to the full area.
    Expect(dib.GetSysBitmap()->GetClipRectangle(), -5, -5, 1000, 1000);
    dib.ResetClipRectangle();
    Expect(dib.GetSysBitmap()->GetClipRectangle(), 0, 0, 99, 49);
}

TEST(YBitmapTest, CreateAtZeroSizeIsEmptyAndAtSameSizeKeepsPixels)
{
    YBitmap bitmap(4, 4, false);
    bitmap.Fill(0x12345678u);
    // Creating at the size it already has leaves the contents alone, so a caller who wants a blank
    // image must fill it.
    bitmap.Create(4, 4, false);
    EXPECT_EQ(bitmap.PixelAt(3, 3).GetValue(), 0x12345678u);
    // One zero dimension is enough to empty the bitmap, even when a DIB section is requested.
    bitmap.Create(0, 5, true);
    EXPECT_EQ(bitmap.GetPixels(), nullptr);
    Expect(bitmap.GetClipRectangle(), 0, 0, -1, -1);
}

TEST(YBitmapTest, PaletteCopiesOwnTheirIndices)
{
    YBitmap first;
    MakePalette(first, 5, 3);
    EXPECT_TRUE(first.IsPaletteMode());
    EXPECT_EQ(first.GetSysBitmap(), nullptr);
    Expect(first.GetClipRectangle(), 0, 0, 4, 2);
    // The first copy's indices follow its own palette.
    EXPECT_EQ(first.GetIndices(),
              reinterpret_cast<uint8_t*>(first.GetPalette()) + YBitmap::PaletteBytes + sizeof(uint8_t*));
    // A copy of a copy. The first is freed before the second is read, so an index pointer that
    // still led into the first block would be left dangling.
    auto second = std::make_unique<YBitmap>(first);
    first.Free();
    // 14 is the last of the 5 * 3 indices, and its entry has red 255 - 14 = 241.
    EXPECT_EQ(second->GetIndices()[14], 14);
    EXPECT_EQ(second->GetPalette()[14], YColor(14, 0, 241, 255));
}

TEST(YBitmapTest, WholeBitmapOperationsOnPaletteWorkOnEntries)
{
    YBitmap bitmap;
    MakePalette(bitmap, 2, 3);
    bitmap.InvertColors();
    // Entry 1 was blue 1, green 0, red 254. Inverting turns these into 254, 255 and 1 and leaves
    // alpha as it was.
    EXPECT_EQ(bitmap.GetPalette()[1], YColor(254, 255, 1, 255));
    bitmap.SetAlpha(7);
    EXPECT_EQ(bitmap.GetPalette()[255].alpha, 7);
    // The index rows 0 1, 2 3, 4 5 become 4 5, 2 3, 0 1. Flipping moves indices, whereas the other
    // operations here change palette entries.
    bitmap.FlipVertical();
    EXPECT_EQ(bitmap.GetIndices()[0], 4);
    EXPECT_EQ(bitmap.GetIndices()[2], 2);
    EXPECT_EQ(bitmap.GetIndices()[5], 1);
    bitmap.Fill(0x80112233u);
    // None of the six indices uses entry 200, so the fill is not confined to entries in use.
    EXPECT_EQ(bitmap.GetPalette()[200].GetValue(), 0x80112233u);
}

TEST(YBitmapTest, FlipVerticalSwapsOuterRowsOfThree)
{
    YBitmap bitmap(2, 3, false);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            bitmap.PixelAt(x, y) = YColor::FromValue(static_cast<uint32_t>(10 * y + x));
    bitmap.FlipVertical();
    EXPECT_EQ(bitmap.PixelAt(1, 0).GetValue(), 21u);
    EXPECT_EQ(bitmap.PixelAt(0, 1).GetValue(), 10u);
    EXPECT_EQ(bitmap.PixelAt(0, 2).GetValue(), 0u);
}

TEST(YBitmapTest, CopyOfADIBBitmapHasNoDIB)
{
    YBitmap dib(3, 2, true);
    dib.Fill(0xFF00FF00u);
    // A narrow clip on the source, to show that the copy starts with the full area instead of
    // inheriting it.
    dib.SetClipRectangle(YRectangle{1, 1, 1, 1});
    YBitmap copy(dib);
    EXPECT_EQ(copy.GetSysBitmap(), nullptr);
    EXPECT_NE(copy.GetPixels(), dib.GetPixels());
    Expect(copy.GetClipRectangle(), 0, 0, 2, 1);
    EXPECT_EQ(copy.PixelAt(2, 1).GetValue(), 0xFF00FF00u);
}

TEST(YBitmapTest, TakeOverHandsTheBuffersOn)
{
    YBitmap source(4, 2, true);
    // Kept because the source no longer gives access to the section after the handover.
    HBITMAP section = source.GetSysBitmap()->GetBitmap();
    YBitmap target(1, 1, false);
    target.Free();
    target.TakeOver(source);
    // The buffers are now the target's to release, so the source is reset, not freed, before its
    // destructor runs.
    source.Reset();
    EXPECT_EQ(target.GetWidth(), 4);
    Expect(target.GetClipRectangle(), 0, 0, 3, 1);
    target.Free();
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(section));
}

TEST(YBitmapTest, FromSysBitmapMakesAlphaOpaqueOnlyWhenAllAreZero)
{
    // Runs once with every alpha 0 and once with a single 1. In the first case all pixels become
    // opaque; in the second the zeros are taken as meant and stay.
    for (uint8_t oneAlpha : {uint8_t{0}, uint8_t{1}}) {
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection32(3, 2, bits);
        ASSERT_NE(section, nullptr);
        auto* pixels = static_cast<YColor*>(bits);
        for (int i = 0; i < 6; ++i)
            pixels[i] = YColor(static_cast<uint8_t>(i), 2, 3, 0);
        // Pixel 4 of a 3 wide image is at x = 1, y = 1.
        pixels[4].alpha = oneAlpha;
        YSysBitmap gdi(section, true);
        YBitmap bitmap;
        ASSERT_TRUE(bitmap.FromSysBitmap(&gdi));
        EXPECT_EQ(bitmap.GetSysBitmap(), nullptr);
        EXPECT_EQ(bitmap.GetWidth(), 3);
        EXPECT_EQ(bitmap.PixelAt(1, 1).blue, 4);
        EXPECT_EQ(bitmap.PixelAt(0, 0).alpha, oneAlpha ? 0 : 255);
        EXPECT_EQ(bitmap.PixelAt(1, 1).alpha, oneAlpha ? 1 : 255);
        Expect(bitmap.GetClipRectangle(), 0, 0, 2, 1);
    }
    // A system bitmap without a handle makes the reading fail, and the picture held before is
    // dropped too.
    YSysBitmap nothing(nullptr, true);
    YBitmap bitmap(2, 2, false);
    EXPECT_FALSE(bitmap.FromSysBitmap(&nothing));
    EXPECT_EQ(bitmap.GetPixels(), nullptr);
}

TEST(YBitmapTest, CopyBlitClipsAndCopiesWholePixels)
{
    YBitmap source(20, 20, false);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            source.PixelAt(x, y) = YColor(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 17);
    YBitmap target(10, 10, true);
    target.Fill(0);
    // The source starts at x = -3, so target x shows source x - 3. Columns 0 to 2 have no source
    // and stay 0, column 3 shows source column 0 and column 9 shows column 6.
    target.BitBlt<YColorOp::Copy>(YRectangle{0, 0, 9, 9}, &source, -3, 0);
    EXPECT_EQ(target.PixelAt(2, 0).GetValue(), 0u);
    EXPECT_EQ(target.PixelAt(3, 0), YColor(0, 0, 0, 17));
    EXPECT_EQ(target.PixelAt(9, 9), YColor(6, 9, 0, 17));
    // An empty source leaves the target as it was.
    YBitmap empty;
    target.BitBlt<YColorOp::Copy>(YRectangle{0, 0, 9, 9}, &empty, 0, 0);
    EXPECT_EQ(target.PixelAt(9, 9), YColor(6, 9, 0, 17));
}

TEST(YBitmapTest, PremultipliedCopyIsDroppedOnRequestAndOnFree)
{
    YBitmap bitmap(1, 1, false);
    bitmap.PixelAt(0, 0) = YColor(255, 128, 0, 128);
    YSysBitmap* copy = bitmap.CreatePremultipliedSysBitmap();
    ASSERT_NE(copy, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(copy->GetBitmap(), sizeof info, &info));
    // Channels are multiplied by alpha and divided by 256, rounding down: 255 * 128 / 256 is 127
    // and 128 * 128 / 256 is 64. Alpha itself is kept.
    EXPECT_EQ(*static_cast<YColor*>(info.bmBits), YColor(127, 64, 0, 128));
    HBITMAP handle = copy->GetBitmap();
    bitmap.FreePremultipliedSysBitmap();
    EXPECT_EQ(bitmap.GetPremultipliedSysBitmap(), nullptr);
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(handle));
    // Made again, to show that freeing the bitmap releases the copy as well.
    bitmap.CreatePremultipliedSysBitmap();
    handle = bitmap.GetPremultipliedSysBitmap()->GetBitmap();
    bitmap.Free();
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(handle));
}

TEST(YBitmapTest, SysBitmapCopyIsASnapshotOfOwnPixels)
{
    YBitmap bitmap(3, 1, false);
    bitmap.Fill(0x01020304u);
    YSysBitmap* copy = bitmap.CreateSysBitmap();
    ASSERT_NE(copy, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(copy->GetBitmap(), sizeof info, &info));
    // The copy has its own memory with equal contents: three pixels of four bytes are the 12 bytes
    // compared.
    EXPECT_NE(info.bmBits, bitmap.GetPixels());
    EXPECT_EQ(std::memcmp(info.bmBits, bitmap.GetPixels(), 12), 0);
    // A bitmap that lives in its section keeps it.
    YBitmap dib(2, 2, true);
    EXPECT_EQ(dib.CreateSysBitmap(), dib.GetSysBitmap());
    YBitmap paletteDib;
    YColor grey[256] = {};
    paletteDib.CreatePalette(4, 1, grey);
    EXPECT_EQ(paletteDib.CreateSysBitmap(), paletteDib.GetSysBitmap());

    YBitmap palette;
    MakePalette(palette, 5, 2);
    YSysBitmap* section = palette.CreateSysBitmap();
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(GetObjectW(section->GetBitmap(), sizeof info, &info));
    EXPECT_EQ(info.bmBitsPixel, 8);
    // Rows of 5 indices are padded to 8 bytes in the section. Byte 8 + 4 is therefore row 1,
    // column 4, which holds index 5 + 4 = 9.
    EXPECT_EQ(static_cast<uint8_t*>(info.bmBits)[8 + 4], 9); // row 1 starts at the padded stride
    HBITMAP handle = section->GetBitmap();
    // A second snapshot replaces the first.
    EXPECT_NE(palette.CreateSysBitmap()->GetBitmap(), handle);
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(handle));
    handle = palette.GetSysBitmap()->GetBitmap();
    palette.Free();
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(handle));
}

// The system bitmap of a palette bitmap shows the rows its indices hold, whatever the width
// (a section pads its 8-bit rows to 4 bytes, the indices' rows are not padded).
TEST(YBitmapTest, PaletteSysBitmapShowsTheIndexRows)
{
    YColor palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor(static_cast<uint8_t>(i), static_cast<uint8_t>(3 * i), 7, 255);
    // Width 4 needs no padding; 5, 6 and 7 need three, two and one bytes.
    for (int32_t width : {4, 5, 6, 7}) {
        YBitmap bitmap;
        bitmap.CreatePalette(width, 3, palette);
        for (int32_t i = 0; i < width * 3; ++i)
            bitmap.GetIndices()[i] = static_cast<uint8_t>(i + 1);
        YBitmap shown;
        ASSERT_TRUE(shown.FromSysBitmap(bitmap.CreateSysBitmap()));
        ASSERT_EQ(shown.GetWidth(), width);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < width; ++x)
                ASSERT_EQ(shown.PixelAt(x, y), palette[x + y * width + 1]) << width << ": " << x << ", " << y;
    }
}

TEST(YBitmapTest, DestructorDeletesOnlyOwnedAttachments)
{
    struct Counted : YObject
    {
        int* deaths;
        explicit Counted(int* d) : deaths(d) {}
        ~Counted() override { ++*deaths; }
    };
    // Must be declared before the borrowed object, whose destructor still counts here at the end
    // of the test.
    int deaths = 0;
    Counted borrowed(&deaths);
    {
        YBitmap bitmap(1, 1, false);
        // An attachment with 2 in the middle is deleted together with the bitmap, and one with 1
        // is left to its owner. The borrowed object lives on the stack, so deleting it would be an
        // error.
        bitmap.GetAttachments()[0] = YAttachment{7, 2, new Counted(&deaths)};
        bitmap.GetAttachments()[5] = YAttachment{9, 1, &borrowed};
    }
    EXPECT_EQ(deaths, 1);
}

// An 8-bit top-down DIB section of the index rows (padded to 4 bytes), as icon masks are.
HBITMAP MaskSection(int32_t width, int32_t height, const std::vector<uint8_t>& rows)
{
    // BITMAPINFO declares room for one colour, but an 8-bit section needs a table of 256 behind
    // its header.
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } request{};
    // The negative height makes the rows run from top to bottom.
    request.header = BITMAPINFOHEADER{40, width, -height, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    void* bits = nullptr;
    HBITMAP section =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rounds up to a multiple of 4: width 3 gives 4 and width 5 gives 8. The given rows have no
    // padding, so they are copied one at a time.
    const int32_t stride = (width + 3) / 4 * 4;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(bits) + y * stride, rows.data() + y * width, static_cast<size_t>(width));
    return section;
}

TEST(YBitmapTest, FromIconClearsAlphaUnderTheMask)
{
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection32(3, 2, bits);
    auto* pixels = static_cast<YColor*>(bits);
    for (int i = 0; i < 6; ++i)
        pixels[i] = YColor(static_cast<uint8_t>(i), 2, 3, 200);
    // Pixels 1 and 3 are masked, with 1 and with 255: any non-zero mask value clears the alpha.
    HBITMAP mask = MaskSection(3, 2, {0, 1, 0, 255, 0, 0});
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    // CreateIconIndirect copies both bitmaps, so these may be deleted while the icon lives on.
    DeleteObject(mask);
    DeleteObject(colour);

    YBitmap bitmap(5, 5, false);
    ASSERT_TRUE(bitmap.FromIcon(icon));
    ASSERT_EQ(bitmap.GetWidth(), 3);
    ASSERT_EQ(bitmap.GetHeight(), 2);
    const uint8_t alphas[] = {200, 0, 200, 0, 200, 200};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bitmap.GetPixels()[i], YColor(static_cast<uint8_t>(i), 2, 3, alphas[i])) << i;

    // A colour bitmap without any alpha reads as opaque before the mask applies.
    HBITMAP plain = CreateDIBSection32(3, 2, bits);
    // 24 bytes are the six pixels; the loop then sets their alpha back to 0.
    std::memset(bits, 9, 24);
    for (int i = 0; i < 6; ++i)
        static_cast<YColor*>(bits)[i].alpha = 0;
    // Masks pixel 0 alone. Were the mask applied first, all alphas would still be 0 and the opaque
    // rule would turn the masked pixel to 255.
    HBITMAP mask2 = MaskSection(3, 2, {1, 0, 0, 0, 0, 0});
    ICONINFO plainInfo{TRUE, 0, 0, mask2, plain};
    HICON plainIcon = CreateIconIndirect(&plainInfo);
    DeleteObject(mask2);
    DeleteObject(plain);
    ASSERT_TRUE(bitmap.FromIcon(plainIcon));
    EXPECT_EQ(bitmap.PixelAt(0, 0).alpha, 0);
    EXPECT_EQ(bitmap.PixelAt(1, 0).alpha, 255);

    DestroyIcon(icon);
    DestroyIcon(plainIcon);
    // A failed reading also drops the picture from the icon before.
    EXPECT_FALSE(bitmap.FromIcon(icon)); // no longer an icon
    EXPECT_EQ(bitmap.GetWidth(), 0);

    // An icon without a colour bitmap has no picture to read.
    HBITMAP onlyMask = MaskSection(4, 4, std::vector<uint8_t>(16, 0));
    // Without a colour bitmap Windows takes the mask as two halves, one above the other, so 4x4
    // mask pixels make an icon 4 wide and 2 high.
    ICONINFO maskInfo{TRUE, 0, 0, onlyMask, nullptr};
    HICON monochrome = CreateIconIndirect(&maskInfo);
    DeleteObject(onlyMask);
    EXPECT_FALSE(bitmap.FromIcon(monochrome));
    DestroyIcon(monochrome);
}

TEST(YBitmapTest, SetRectangleFillsOnlyInsideTheClipRectangle)
{
    YBitmap bitmap(6, 5, false);
    bitmap.Fill(0x11111111u);
    bitmap.SetClipRectangle({1, 1, 4, 3});
    // Meets the clip rectangle in columns 1 to 4 and rows 2 to 3, so eight pixels change.
    bitmap.SetRectangle({-3, 2, 9, 8}, 0xFF00FF00u);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 4 && y >= 2 && y <= 3;
            EXPECT_EQ(bitmap.PixelAt(x, y).GetValue(), inside ? 0xFF00FF00u : 0x11111111u) << x << "," << y;
        }
    // Right and bottom lie before left and top, so nothing is filled, although the corner is
    // inside the clip.
    bitmap.SetRectangle({3, 3, 2, 2}, 0u);
    EXPECT_EQ(bitmap.PixelAt(3, 3).GetValue(), 0xFF00FF00u);
    YBitmap empty;
    empty.SetRectangle({0, 0, 3, 3}, 0u);
}

} // namespace
