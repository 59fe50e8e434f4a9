/*
 * Checks which road a blit through the bitmap drawer takes, GDI or a software kernel, and what
 * ends up in the pixels. Hooks installed before each test copy the GDI calls and debug reports
 * into two global vectors; the tests read the calls, and the teardown insists that there were no
 * reports. The road depends on the operation and on whether the pixels themselves live in a DIB
 * section. For StretchBlt with Copy and Alphablend the two roads round differently, so the
 * resulting colours confirm the road as well.
 */
#include "graphics/YDrawerToYBitmap.h"

#include "core/YBoundary.h"
#include "graphics/YBitmap.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds copies of the calls, so they can be examined after the blit has returned.
std::vector<Win32Testing::GdiDrawCall> g_calls;
std::vector<std::u16string> g_reports;

// Watches the GDI blits and the boundary reports of every test.
class YDrawerToYBitmapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_reports.clear();
        Win32Testing::SetGdiDrawHook([](const Win32Testing::GdiDrawCall& call) { g_calls.push_back(call); });
        YTesting::SetDebugReportHook([](const YString& text) { g_reports.push_back(text.ToStdU16()); });
    }
    void TearDown() override
    {
        // Both hooks are global and are taken out here, so nothing is recorded between tests.
        Win32Testing::SetGdiDrawHook(nullptr);
        YTesting::SetDebugReportHook(nullptr);
        EXPECT_TRUE(g_reports.empty());
    }
};

// Returns the address of the same bitmap, so a source or target can be filled in the argument that
// passes it.
YBitmap* Filled(YBitmap& bitmap, YColor colour)
{
    bitmap.Fill(colour.GetValue());
    return &bitmap;
}

// Opaque target colour, against a source colour with alpha 200: the alpha also tells copied pixels
// from kept ones.
constexpr YColor Below(200, 100, 50, 255);
constexpr YColor Above(10, 20, 30, 200);
// Half-transparent black over white: GDI's rounding gives 127, the kernel's 126.
constexpr YColor White(255, 255, 255, 255);
// The one-step gap between the two results lets a single pixel show which road drew it.
constexpr YColor HalfBlack(0, 0, 0, 128);
constexpr YColor GDIBlend(127, 127, 127, 255);
constexpr YColor KernelBlend(126, 126, 126, 255);

TEST_F(YDrawerToYBitmapTest, SizeAndClipAreTheBitmaps)
{
    YBitmap bitmap(100, 50, false);
    YDrawerToYBitmap drawer(&bitmap);
    EXPECT_EQ(drawer.GetWidth(), 100);
    EXPECT_EQ(drawer.GetHeight(), 50);
    // Wider than the bitmap on all sides; it is cut to 0..99 by 0..49, both ends inclusive.
    drawer.SetClipRectangle(YRectangle{-5, -5, 1000, 1000});
    const YRectangle clip = drawer.GetClipRectangle();
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, 99);
    EXPECT_EQ(clip.bottom, 49);
    // The flag is off unless the constructor is given it. The blits below reach GDI without it.
    EXPECT_FALSE(drawer.IsGDIAllowed());

    YDrawerToYBitmap none;
    EXPECT_EQ(none.GetWidth(), 0);
    // With inclusive edges, right = -1 means an empty clip.
    EXPECT_EQ(none.GetClipRectangle().right, -1);
    // Without a target the blit has to return quietly; a report would fail the teardown.
    none.BitBlt(YRectangle{0, 0, 3, 3}, &bitmap, 0, 0, 255, YColorOp::Alphablend);
}

TEST_F(YDrawerToYBitmapTest, StretchCopyBetweenTwoDIBsGoesThroughGDI)
{
    YBitmap target(6, 4, true), source(1, 1, true);
    Filled(target, Below);
    YDrawerToYBitmap drawer(Filled(target, Below));
    drawer.StretchBlt(YRectangle{1, 1, 4, 2}, Filled(source, Above), YRectangle{0, 0, 0, 0}, 128, YColorOp::Copy);
    ASSERT_EQ(g_calls.size(), 1u);
    const auto& call = g_calls[0];
    EXPECT_EQ(call.function, "StretchBlt");
    EXPECT_EQ(call.rop, SRCCOPY);
    EXPECT_EQ(call.destinationBitmap, target.GetSysBitmap()->GetBitmap());
    EXPECT_EQ(call.sourceBitmap, source.GetSysBitmap()->GetBitmap());
    EXPECT_EQ(call.x, 1);
    // Columns 1 to 4 inclusive become a start and a width of 4, filled from a single source pixel.
    EXPECT_EQ(call.width, 4);
    EXPECT_EQ(call.height, 2);
    EXPECT_EQ(call.sourceWidth, 1);
    // GDI copies whole pixels: G plays no part, and no premultiplied copy is made.
    EXPECT_EQ(target.PixelAt(4, 2), Above);
    EXPECT_EQ(target.PixelAt(5, 2), Below);
    // The copy is made for blending only, so this road has to leave the source without one.
    EXPECT_EQ(source.GetPremultipliedSysBitmap(), nullptr);
}

TEST_F(YDrawerToYBitmapTest, StretchCopyWithoutDIBsRunsTheKernel)
{
    // The source has a DIB section but the target does not, and one side is not enough for GDI.
    YBitmap target(4, 4, false), source(1, 1, true);
    YDrawerToYBitmap drawer(Filled(target, Below));
    drawer.StretchBlt(YRectangle{0, 0, 3, 3}, Filled(source, Above), YRectangle{0, 0, 0, 0}, 255, YColorOp::Copy);
    EXPECT_TRUE(g_calls.empty());
    // Each channel is one below the source's 10, 20, 30, 200, even at full weight: the kernel's
    // rounding, which GDI's copy does not have.
    EXPECT_EQ(target.PixelAt(3, 3), YColor(9, 19, 29, 199));
}

TEST_F(YDrawerToYBitmapTest, BitBltCopyCopiesWholePixelsWithoutGDI)
{
    YBitmap target(4, 4, true), source(2, 2, true);
    YDrawerToYBitmap drawer(Filled(target, Below));
    // The weight is 0 and the pixels still arrive whole, so Copy ignores it here. Two DIBs do not
    // bring in GDI either, unlike with StretchBlt.
    drawer.BitBlt(YRectangle{1, 1, 2, 2}, Filled(source, Above), 0, 0, 0, YColorOp::Copy);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(target.PixelAt(2, 2), Above);
    EXPECT_EQ(target.PixelAt(3, 3), Below);
}

TEST_F(YDrawerToYBitmapTest, AlphablendIntoADIBGoesThroughAlphaBlendFromThePremultipliedCopy)
{
    YBitmap target(8, 8, true), source(4, 4, false);
    YDrawerToYBitmap drawer(Filled(target, White));
    // The weight 0x1FF is beyond a byte and reaches GDI as 255.
    drawer.BitBlt(YRectangle{2, 2, 4, 3}, Filled(source, HalfBlack), 1, 1, 0x1FF, YColorOp::Alphablend);
    ASSERT_EQ(g_calls.size(), 1u);
    ASSERT_NE(source.GetPremultipliedSysBitmap(), nullptr);
    EXPECT_EQ(g_calls[0].function, "AlphaBlend");
    // AC_SRC_ALPHA expects colours already multiplied by their alpha, so GDI reads from the
    // prepared copy and not from the source's own pixels.
    EXPECT_EQ(g_calls[0].sourceBitmap, source.GetPremultipliedSysBitmap()->GetBitmap());
    EXPECT_EQ(g_calls[0].destinationBitmap, target.GetSysBitmap()->GetBitmap());
    EXPECT_EQ(g_calls[0].blend.SourceConstantAlpha, 255);
    EXPECT_EQ(g_calls[0].blend.AlphaFormat, AC_SRC_ALPHA);
    EXPECT_EQ(g_calls[0].sourceX, 1);
    // Without stretching, both blocks are 3 x 2, columns 2 to 4 and rows 2 to 3.
    EXPECT_EQ(g_calls[0].width, 3);
    EXPECT_EQ(g_calls[0].sourceWidth, 3);
    EXPECT_EQ(g_calls[0].sourceHeight, 2);
    EXPECT_EQ(target.PixelAt(4, 3), GDIBlend);
    EXPECT_EQ(target.PixelAt(5, 3), White);

    // Cleared so that index 0 is the stretched call.
    g_calls.clear();
    drawer.StretchBlt(YRectangle{0, 0, 7, 7}, &source, YRectangle{0, 0, 3, 3}, 100, YColorOp::Alphablend);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].function, "AlphaBlend");
    // The inclusive 0..7 and 0..3 become widths 8 and 4, and this time the weight 100 passes
    // unchanged.
    EXPECT_EQ(g_calls[0].width, 8);
    EXPECT_EQ(g_calls[0].sourceWidth, 4);
    EXPECT_EQ(g_calls[0].blend.SourceConstantAlpha, 100);
}

TEST_F(YDrawerToYBitmapTest, AlphablendIntoAPlainBitmapRunsTheKernel)
{
    YBitmap target(4, 4, false), source(2, 2, false);
    YDrawerToYBitmap drawer(Filled(target, White));
    drawer.BitBlt(YRectangle{0, 0, 1, 1}, Filled(source, HalfBlack), 0, 0, 255, YColorOp::Alphablend);
    drawer.StretchBlt(YRectangle{2, 2, 3, 3}, &source, YRectangle{0, 0, 1, 1}, 255, YColorOp::Alphablend);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(target.PixelAt(1, 1), KernelBlend);
    YColor sampled = White;
    // Stretching samples bilinearly, so the expected pixel is blended from a sample and not from
    // the stored colour.
    YBitmap::SourcePixel<YColorOp::Alphablend>(sampled, source.SampleBilinear(1, 1), 255);
    EXPECT_EQ(target.PixelAt(3, 3), sampled);
}

TEST_F(YDrawerToYBitmapTest, ASnapshotDIBCopyIsNoDIBTarget)
{
    // GDI would draw into the snapshot and the pixels would never see it.
    YBitmap target(4, 4, false), source(2, 2, false);
    Filled(target, White);
    target.CreateSysBitmap();
    // The DIB copy exists, so a check for a null GetSysBitmap could not tell this target from a
    // real DIB target.
    ASSERT_NE(target.GetSysBitmap(), nullptr);
    YDrawerToYBitmap drawer(&target);
    drawer.BitBlt(YRectangle{0, 0, 1, 1}, Filled(source, HalfBlack), 0, 0, 255, YColorOp::Alphablend);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(target.PixelAt(0, 0), KernelBlend);
}

TEST_F(YDrawerToYBitmapTest, OperationsOutsideTheRangeDrawNothing)
{
    YBitmap target(4, 4, true), source(2, 2, true);
    YDrawerToYBitmap drawer(Filled(target, Below));
    Filled(source, Above);
    // Covers no operation, one above the range and one below it. Both bitmaps have DIB sections,
    // so GDI would be open to a valid operation.
    for (YColorOp op : {YColorOp::None, static_cast<YColorOp>(17), static_cast<YColorOp>(-1)}) {
        drawer.BitBlt(YRectangle{0, 0, 3, 3}, &source, 0, 0, 255, op);
        drawer.StretchBlt(YRectangle{0, 0, 3, 3}, &source, YRectangle{0, 0, 1, 1}, 255, op);
    }
    EXPECT_TRUE(g_calls.empty());
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(target.PixelAt(x, y), Below);
}

TEST_F(YDrawerToYBitmapTest, OtherOperationsRunTheirKernelsAfterPreparingTheSource)
{
    YBitmap target(4, 4, true), source(2, 2, false), empty;
    YDrawerToYBitmap drawer(Filled(target, Below));
    drawer.BitBlt(YRectangle{0, 0, 1, 1}, Filled(source, Above), 0, 0, 128, YColorOp::Subtract);
    EXPECT_TRUE(g_calls.empty());
    // The source is prepared although Subtract draws with its kernel and makes no GDI call.
    EXPECT_NE(source.GetPremultipliedSysBitmap(), nullptr);
    YColor expected = Below;
    YBitmap::SourcePixel<YColorOp::Subtract>(expected, Above, 128);
    EXPECT_EQ(target.PixelAt(1, 1), expected);

    // An empty source cannot be prepared: nothing happens.
    EXPECT_FALSE(YDrawerToYBitmap::PrepareBitmap(&empty));
    EXPECT_FALSE(YDrawerToYBitmap::PrepareBitmap(nullptr));
    // The target is a DIB, so only the failed preparation keeps AlphaBlend from being called.
    drawer.BitBlt(YRectangle{0, 0, 1, 1}, &empty, 0, 0, 255, YColorOp::Alphablend);
    drawer.StretchBlt(YRectangle{0, 0, 3, 3}, &empty, YRectangle{0, 0, 1, 1}, 255, YColorOp::Alphablend);
    EXPECT_TRUE(g_calls.empty());

    YDrawerToYBitmap::UpdateBitmap(&source);
    EXPECT_EQ(source.GetPremultipliedSysBitmap(), nullptr);
}

TEST_F(YDrawerToYBitmapTest, GDIDrawsOnlyInsideTheClip)
{
    YBitmap target(6, 6, true), source(6, 6, false);
    YDrawerToYBitmap drawer(Filled(target, Below));
    drawer.SetClipRectangle(YRectangle{2, 2, 3, 3});
    drawer.BitBlt(YRectangle{0, 0, 5, 5}, Filled(source, Above), 0, 0, 255, YColorOp::Alphablend);
    ASSERT_EQ(g_calls.size(), 1u);
    // A pixel has to differ from the background exactly when it lies in columns and rows 2 to 3.
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(target.PixelAt(x, y) == Below, x < 2 || x > 3 || y < 2 || y > 3) << x << ", " << y;
}

TEST_F(YDrawerToYBitmapTest, TheAlphaBlendRoadClipsTheBlockToTheSourceFirst)
{
    // GDI refuses a source block reaching past the source: the road draws the overlap, as the
    // kernel does, instead of nothing.
    YBitmap target(6, 6, true), plain(6, 6, false), source(2, 2, false);
    YDrawerToYBitmap drawer(Filled(target, Below));
    // Source column -1 falls on target column 1, so the overlap starts at x = 2 and is 2 wide; the
    // two source rows land on rows 1 and 2.
    drawer.BitBlt(YRectangle{1, 1, 5, 5}, Filled(source, Above), -1, 0, 255, YColorOp::Alphablend);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].x, 2);
    EXPECT_EQ(g_calls[0].width, 2);
    EXPECT_EQ(g_calls[0].height, 2);
    EXPECT_EQ(g_calls[0].sourceX, 0);
    YDrawerToYBitmap software(Filled(plain, Below));
    software.BitBlt(YRectangle{1, 1, 5, 5}, &source, -1, 0, 255, YColorOp::Alphablend);
    // Only the covered area is compared, since the two roads may round the blended colours
    // differently.
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(target.PixelAt(x, y) == Below, plain.PixelAt(x, y) == Below) << x << ", " << y;
}

TEST_F(YDrawerToYBitmapTest, AViewDrawsIntoTheBitmapAtItsOrigin)
{
    YBitmap target(8, 8, false), source(2, 2, false);
    YDrawerToYBitmap drawer(Filled(target, Below));
    YDrawer view(&drawer, 3, 4);
    // The origin takes 3 of the 8 columns, leaving 5.
    EXPECT_EQ(view.GetWidth(), 5);
    view.BitBlt(YRectangle{0, 0, 1, 1}, Filled(source, Above), 0, 0, 255, YColorOp::Copy);
    // The view's (0, 0) is the bitmap's (3, 4), and the column to its left stays untouched.
    EXPECT_EQ(target.PixelAt(3, 4), Above);
    EXPECT_EQ(target.PixelAt(2, 4), Below);
    view.DrawBitmapAligned(YRectangle{0, 0, 4, 3}, &source, YRectangle{0, 0, 1, 1}, 1 | 8, 255, YColorOp::Copy);
    EXPECT_EQ(target.PixelAt(4, 5), Above);
}

} // namespace
