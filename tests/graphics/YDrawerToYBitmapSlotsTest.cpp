// The drawing slots of the bitmap drawer: their roads (fast fill, kernel, GDI, read from the
// layer's call log), and the slots' own arithmetic.
#include "core/YBoundary.h"
#include "core/YList.h"
#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Filled by the hook set in SetUp. It sits at namespace scope because that lambda captures
// nothing.
std::vector<std::u16string> g_reports;

class YDrawerToYBitmapSlotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Emptied before the hook goes in, so that a test answers only for its own reports.
        g_reports.clear();
        YTesting::SetDebugReportHook([](const YString& text) { g_reports.push_back(text.ToStdU16()); });
    }
    void TearDown() override
    {
        YTesting::SetDebugReportHook(nullptr);
        // A report made anywhere in a test fails it here, even if its own checks all pass.
        EXPECT_TRUE(g_reports.empty());
    }

    // A new fixture object is built for each test, so the log starts empty; a test that looks at
    // several phases clears it between them.
    Win32Testing::GdiCallLog log;
};

// Alpha 200 rather than 255 lets a test tell a kept destination alpha from one overwritten by an
// opaque colour.
constexpr YColor Background(40, 80, 120, 200);

// Hands back the address of the caller's own bitmap, so filling can be written inside a
// constructor or call argument. No ownership passes, and the bitmap has to outlive the drawer that
// gets the pointer.
YBitmap* Filled(YBitmap& bitmap, YColor colour = Background)
{
    bitmap.Fill(colour.GetValue());
    return &bitmap;
}

// Walks the pixels as one run of width * height. Without pixels the loop does not run and the
// answer is true.
bool AllAre(const YBitmap& bitmap, YColor colour)
{
    for (int32_t i = 0; i < bitmap.GetWidth() * bitmap.GetHeight(); ++i)
        if (bitmap.GetPixels()[i] != colour)
            return false;
    return true;
}

// Answers every state colour with the index in blue.
class StyledDrawer : public YDrawerToYBitmap
{
public:
    using YDrawerToYBitmap::YDrawerToYBitmap;
    // A known colour for each index lets the selection test work out its result: index 6 gives
    // blue 6, green 100, red 150, alpha 200.
    YColor GetStateColor(int32_t index) override { return YColor(uint8_t(index), 100, 150, 200); }
};

TEST_F(YDrawerToYBitmapSlotsTest, OpaqueAlphablendFillIsExactAndTheRestBlends)
{
    // One pixel per case, with the last left alone as a control.
    YBitmap bitmap(4, 1, false);
    YDrawerToYBitmap drawer(Filled(bitmap));
    drawer.FillRectangle(YRectangle{0, 0, 0, 0}, YColor(48, 32, 16, 255), YColorOp::Alphablend);
    drawer.FillRectangle(YRectangle{1, 0, 1, 0}, YColor(48, 32, 16, 254), YColorOp::Alphablend);
    drawer.FillRectangle(YRectangle{2, 0, 2, 0}, YColor(1, 2, 3, 4), YColorOp::Copy);
    EXPECT_EQ(bitmap.PixelAt(0, 0), YColor(48, 32, 16, 255));
    YColor blended = Background;
    // The expected value comes from the same per-pixel kernel, with 255 as full weight, so the
    // test checks which road was taken and not the rounding.
    YBitmap::SolidPixel<YColorOp::Alphablend>(blended, YColor(48, 32, 16, 254), 255);
    EXPECT_EQ(bitmap.PixelAt(1, 0), blended);
    // Blending at 254 keeps the destination's alpha of 200, whereas the fill at 255 above stored
    // its own.
    EXPECT_EQ(bitmap.PixelAt(1, 0).alpha, Background.alpha);
    EXPECT_EQ(bitmap.PixelAt(2, 0), YColor(1, 2, 3, 4));
    EXPECT_EQ(bitmap.PixelAt(3, 0), Background);
}

TEST_F(YDrawerToYBitmapSlotsTest, PatBltCountsThePatternFromTheDestinationsCorner)
{
    YBitmap pattern(3, 1, false), bitmap(20, 1, false), gdi(20, 1, true);
    // Blue 1, 2, 3 names the pattern's column, so a pixel read back tells which column it came
    // from.
    for (int32_t x = 0; x < 3; ++x)
        pattern.PixelAt(x, 0) = YColor(uint8_t(x + 1), 0, 0, 255);
    YDrawerToYBitmap drawer(Filled(bitmap));
    // The clip starts two pixels inside the destination, which is no multiple of the pattern's
    // width 3. A wrong starting point would therefore show.
    drawer.SetClipRectangle(YRectangle{12, 0, 19, 0});
    drawer.PatBlt(YRectangle{10, 0, 19, 0}, &pattern, YRectangle{0, 0, 2, 0}, 255, YColorOp::Copy);
    EXPECT_EQ(bitmap.PixelAt(11, 0), Background);
    // At x = 12 the pattern is at (12 - 10) % 3 = 2, so blue is 3. Counting from the clip's edge
    // would give 1.
    for (int32_t x = 12; x < 20; ++x)
        EXPECT_EQ(bitmap.PixelAt(x, 0).blue, (x - 10) % 3 + 1) << x;
    EXPECT_TRUE(log.Calls().empty());

    // The source rectangle is cut to the source first, on both roads.
    YDrawerToYBitmap road(Filled(gdi));
    // Only columns 1 to 2 and row 0 of the source exist, so the rectangle shrinks to 2 x 1 before
    // any tiling.
    road.PatBlt(YRectangle{0, 0, 19, 0}, &pattern, YRectangle{1, -5, 7, 0}, 255, YColorOp::Alphablend);
    // Tiling may take several calls; only the first is examined, so the check asks for at least
    // one.
    ASSERT_FALSE(log.Calls().empty());
    EXPECT_EQ(log.Calls()[0].function, "AlphaBlend");
    EXPECT_EQ(log.Calls()[0].sourceX, 1);
    EXPECT_EQ(log.Calls()[0].sourceWidth, 2);
    EXPECT_EQ(log.Calls()[0].sourceHeight, 1);
    // Widened again because the old clip from 12 on would hide the columns drawn next.
    drawer.SetClipRectangle(YRectangle{0, 0, 19, 0});
    drawer.PatBlt(YRectangle{0, 0, 3, 0}, &pattern, YRectangle{1, -5, 7, 0}, 255, YColorOp::Copy);
    // The cut tile is the pattern's columns 1 and 2, so blue runs 2, 3 and then starts over at 2.
    EXPECT_EQ(bitmap.PixelAt(0, 0).blue, 2);
    EXPECT_EQ(bitmap.PixelAt(1, 0).blue, 3);
    EXPECT_EQ(bitmap.PixelAt(2, 0).blue, 2);
}

TEST_F(YDrawerToYBitmapSlotsTest, GradientWeightsRunFromTheFirstColourToTheSecond)
{
    YBitmap bitmap(3, 2, false);
    YDrawerToYBitmap drawer(Filled(bitmap));
    // The channels run in different directions and over different spans, so a swap of colours or
    // channels changes the result.
    const YColor first(0, 100, 255, 255), second(255, 0, 0, 55);
    // Direction 1 spreads the weights over the columns; 2, used further down, spreads them over
    // the rows.
    drawer.FillRectangleGradient(YRectangle{0, 0, 2, 0}, first, second, 1, YColorOp::Copy);
    // The weights add up to 255 but the shift divides by 256, so even an end colour loses a
    // little: mix(255, 0, 0) is 65025 >> 8 = 254.
    auto mix = [](int a, int b, int w) { return uint8_t((a * (255 - w) + b * w) >> 8); };
    // Three columns make two steps: 255 * 1 / 2 = 127 in the middle, with the ends exactly 0 and
    // 255.
    const int weights[] = {0, 127, 255};
    for (int32_t x = 0; x < 3; ++x) {
        const int w = weights[x];
        EXPECT_EQ(bitmap.PixelAt(x, 0), YColor(mix(0, 255, w), mix(100, 0, w), mix(255, 0, w), mix(255, 55, w)));
    }
    // One column: only the first colour's weight 0.
    drawer.FillRectangleGradient(YRectangle{0, 1, 0, 1}, first, second, 1, YColorOp::Copy);
    // The same rounding at weight 0 turns 100 into 99 and 255 into 254.
    EXPECT_EQ(bitmap.PixelAt(0, 1), YColor(0, 99, 254, 254));
    // Vertical, and an inverted rectangle draws nothing.
    YBitmap tall(1, 3, false);
    YDrawerToYBitmap column(Filled(tall));
    column.FillRectangleGradient(YRectangle{0, 0, 0, 2}, first, second, 2, YColorOp::Copy);
    // The last row has weight 255: blue is 254 and alpha is 55 * 255 >> 8 = 54.
    EXPECT_EQ(tall.PixelAt(0, 2), YColor(mix(0, 255, 255), 0, 0, mix(255, 55, 255)));
    // Top 2 lies below bottom 0. Had it been drawn, the green of the middle row would be 0 instead
    // of 50.
    column.FillRectangleGradient(YRectangle{0, 2, 0, 0}, second, second, 2, YColorOp::Copy);
    EXPECT_EQ(tall.PixelAt(0, 1).green, mix(100, 0, 127));
}

TEST_F(YDrawerToYBitmapSlotsTest, OpaqueOutlinesOnADIBGoThroughGDIRectangle)
{
    YBitmap dib(8, 8, true);
    YDrawerToYBitmap drawer(Filled(dib));
    // 240 is the lowest alpha with which Alphablend still goes to GDI; the second half repeats the
    // call with 239.
    drawer.Rectangle(YRectangle{1, 1, 5, 4}, YColor(10, 20, 30, 240), YColorOp::Alphablend);
    ASSERT_EQ(log.Calls().size(), 1u);
    const Win32Testing::GdiDrawCall& call = log.Calls()[0];
    EXPECT_EQ(call.function, "Rectangle");
    EXPECT_EQ(call.box.left, 1);
    // YRectangle includes its right and bottom edges while GDI's box excludes them, so 5 and 4
    // become 6 and 5.
    EXPECT_EQ(call.box.right, 6);
    EXPECT_EQ(call.box.bottom, 5);
    // RGB takes red first, the reverse of YColor's order.
    EXPECT_EQ(call.penColour, RGB(30, 20, 10));
    EXPECT_TRUE(call.hollowBrush);
    EXPECT_EQ(dib.PixelAt(1, 1), YColor(10, 20, 30, Background.alpha)); // the colour's alpha is not used
    EXPECT_EQ(dib.PixelAt(2, 2), Background);

    log.Clear();
    // Painted over afresh, or the GDI outline would still be under the blend and the expected
    // colour would not fit.
    Filled(dib);
    drawer.Rectangle(YRectangle{1, 1, 5, 4}, YColor(10, 20, 30, 239), YColorOp::Alphablend);
    EXPECT_TRUE(log.Calls().empty());
    YColor blended = Background;
    YBitmap::SolidPixel<YColorOp::Alphablend>(blended, YColor(10, 20, 30, 239), 255);
    // The corner (5, 4) is drawn, so the kernel treats right and bottom as inclusive too.
    EXPECT_EQ(dib.PixelAt(5, 4), blended);
    EXPECT_EQ(dib.PixelAt(2, 2), Background);
}

TEST_F(YDrawerToYBitmapSlotsTest, RoundShapesTakeGDIOnlyWhenAllowed)
{
    const YColor colour(10, 20, 30, 240);
    YBitmap dib(12, 12, true);
    // Both drawers share one bitmap and differ only in the flag. It is filled while the first is
    // built, so the second takes the plain address.
    YDrawerToYBitmap allowed(Filled(dib), true), refused(&dib, false);
    // Radius 9 is clamped to 2: GDI gets a corner ellipse of 4.
    allowed.RoundRectangle(YRectangle{0, 0, 5, 5}, 9, colour, YColorOp::Alphablend);
    allowed.FillRoundRectangle(YRectangle{0, 0, 9, 7}, 3, colour, YColorOp::Copy);
    allowed.Circle(6, 6, 3, colour, YColorOp::Alphablend);
    allowed.FillCircle(6, 6, 2, colour, YColorOp::Alphablend);
    ASSERT_EQ(log.Calls().size(), 4u);
    EXPECT_EQ(log.Calls()[0].function, "RoundRect");
    EXPECT_EQ(log.Calls()[0].ellipseWidth, 4);
    EXPECT_EQ(log.Calls()[0].ellipseHeight, 4);
    EXPECT_TRUE(log.Calls()[0].hollowBrush);
    EXPECT_EQ(log.Calls()[1].function, "RoundRect");
    // GDI wants the full width of the corner ellipse, twice the radius of 3.
    EXPECT_EQ(log.Calls()[1].ellipseWidth, 6);
    EXPECT_FALSE(log.Calls()[1].hollowBrush);
    EXPECT_EQ(log.Calls()[1].brushColour, RGB(30, 20, 10));
    EXPECT_EQ(log.Calls()[2].function, "Ellipse");
    EXPECT_EQ(log.Calls()[2].box.left, 3);
    // The circle spans 6 - 3 = 3 to 6 + 3 = 9 inclusive, and GDI's exclusive edge is one further.
    EXPECT_EQ(log.Calls()[2].box.right, 10);
    EXPECT_TRUE(log.Calls()[2].hollowBrush);
    EXPECT_EQ(log.Calls()[3].function, "Ellipse");
    EXPECT_FALSE(log.Calls()[3].hollowBrush);

    // Alpha 239, or the flag clear: the kernels draw.
    log.Clear();
    // Holds the reference picture, drawn by calling the bitmap's kernels directly.
    YBitmap expected(12, 12, false);
    // Both start from the same background, since the blended results depend on it.
    Filled(dib);
    Filled(expected);
    allowed.RoundRectangle(YRectangle{0, 0, 5, 5}, 9, YColor(10, 20, 30, 239), YColorOp::Alphablend);
    // Alpha 240 would qualify for GDI; here the cleared flag alone keeps it away.
    refused.FillRoundRectangle(YRectangle{0, 0, 9, 7}, 3, colour, YColorOp::Alphablend);
    refused.FillCircle(6, 6, 2, colour, YColorOp::Copy);
    EXPECT_TRUE(log.Calls().empty());
    // The shapes overlap and two of them blend, so they are drawn in the same order as through the
    // drawers. Radius 9 goes in unclamped, as it did there.
    expected.RoundRectangle<YColorOp::Alphablend>(0, 0, 5, 5, 9, YColor(10, 20, 30, 239));
    expected.FillRoundRectangle<YColorOp::Alphablend>(0, 0, 9, 7, 3, colour);
    expected.FillCircle<YColorOp::Copy>(YVector2DT<int32_t>{6, 6}, 2, colour);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x)
            EXPECT_EQ(dib.PixelAt(x, y), expected.PixelAt(x, y)) << x << ", " << y;
}

TEST_F(YDrawerToYBitmapSlotsTest, StretchBltHRepeatsTheSourceRowsFromTheUnclippedTop)
{
    YBitmap source(2, 3, false);
    // The source rows get green 0, 100 and 200, so each can be told apart; 200 still fits a byte.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            source.PixelAt(x, y) = YColor(0, uint8_t(100 * y), 0, 255);
    // The second round hides the top four rows, which must not shift the repetition.
    for (int32_t clipTop : {0, 4}) {
        YBitmap bitmap(2, 10, false);
        YDrawerToYBitmap drawer(Filled(bitmap));
        drawer.SetClipRectangle(YRectangle{0, clipTop, 1, 9});
        drawer.StretchBltH(YRectangle{0, 0, 1, 9}, &source, YRectangle{0, 0, 1, 2}, 255, YColorOp::Copy);
        for (int32_t y = clipTop; y < 10; ++y) {
            YColor expected = Background;
            // Row 4 takes source row 4 % 3 = 1; counting from a clip top of 4 would give row 0.
            // The expected colour is sampled the way the stretch does it, since sampling can round
            // a byte down.
            YBitmap::SourcePixel<YColorOp::Copy>(expected, source.SampleBilinear(0, float(y % 3)), 255);
            EXPECT_EQ(bitmap.PixelAt(0, y), expected) << clipTop << ": " << y;
        }
        if (clipTop > 0) {
            // The row just above the clip keeps its colour.
            EXPECT_EQ(bitmap.PixelAt(0, clipTop - 1), Background);
        }
    }
    // StretchBltV repeats the columns likewise; on a DIB target Alphablend takes GDI's bands.
    YBitmap dib(10, 4, true);
    YDrawerToYBitmap drawer(Filled(dib));
    drawer.StretchBltV(YRectangle{0, 0, 9, 3}, &source, YRectangle{0, 0, 1, 2}, 200, YColorOp::Alphablend);
    // Ten columns in bands as wide as the source's 2 make five calls.
    ASSERT_EQ(log.Calls().size(), 5u);
    // The fifth band starts at 4 * 2 = 8, and its three source rows are stretched to the full
    // height of 4.
    EXPECT_EQ(log.Calls()[4].x, 8);
    EXPECT_EQ(log.Calls()[4].height, 4);
}

TEST_F(YDrawerToYBitmapSlotsTest, OperationNonePreparesTheSourceButDrawsNothing)
{
    YBitmap source(2, 2, false), bitmap(4, 4, false);
    YDrawerToYBitmap drawer(Filled(bitmap));
    Filled(source, YColor(1, 2, 3, 4));
    drawer.StretchBltH(YRectangle{0, 0, 3, 3}, &source, YRectangle{0, 0, 1, 1}, 255, YColorOp::None);
    // The premultiplied copy exists although nothing is drawn, so preparing the source does not
    // wait on the operation.
    EXPECT_NE(source.GetPremultipliedSysBitmap(), nullptr);
    EXPECT_TRUE(AllAre(bitmap, Background));
}

TEST_F(YDrawerToYBitmapSlotsTest, DrawAlphaMaskRunsTheKernelOfTheOperation)
{
    YAlphaMask mask;
    mask.SetSize(10, 10);
    // The one covered cell; its place in the target shows how the offset is applied.
    mask.SetCoverage(0, 0, 200);
    YBitmap bitmap(30, 30, false), view(30, 30, false);
    YDrawerToYBitmap drawer(Filled(bitmap));
    // Offset -3 makes target column 10 read mask column -3, so mask column 0 lands on 13.
    drawer.DrawAlphaMask(YRectangle{10, 10, 19, 19}, &mask, -3, 0, YColor(0, 0, 0, 255), YColorOp::Copy);
    // Column 12 would read mask column -1, outside the mask, and stays as it was.
    EXPECT_EQ(bitmap.PixelAt(12, 10), Background);
    EXPECT_EQ(bitmap.PixelAt(13, 10).alpha, 200);
    // Column 14 is inside the mask with coverage 0. Copy writes that as alpha 0 instead of
    // skipping the pixel.
    EXPECT_EQ(bitmap.PixelAt(14, 10).alpha, 0);
    // Through a view the rectangle moves by the origin.
    YDrawerToYBitmap target(Filled(view));
    YDrawer shifted(&target, 5, 0);
    // Left edge 5 plus origin 5 is the 10 of the direct call, so the covered cell is at 13 again.
    shifted.DrawAlphaMask(YRectangle{5, 10, 14, 19}, &mask, -3, 0, YColor(0, 0, 0, 255), YColorOp::Copy);
    EXPECT_EQ(view.PixelAt(13, 10).alpha, 200);
}

TEST_F(YDrawerToYBitmapSlotsTest, PixelsInsideTheClipOnly)
{
    YBitmap bitmap(4, 4, false);
    YDrawerToYBitmap drawer(Filled(bitmap));
    drawer.SetClipRectangle(YRectangle{1, 1, 2, 2});
    EXPECT_EQ(drawer.GetPixel(YVector2DT<int32_t>{1, 1}), Background);
    // The pixel (0, 1) exists in the bitmap but lies outside the clip, and reads as opaque black.
    EXPECT_EQ(drawer.GetPixel(YVector2DT<int32_t>{0, 1}), YColor(0, 0, 0, 255));
    // Extreme coordinates must fail the range check and not wrap into a valid position.
    EXPECT_EQ(drawer.GetPixel(YVector2DT<int32_t>{INT32_MIN, INT32_MAX}), YColor(0, 0, 0, 255));
    drawer.SetPixel(YVector2DT<int32_t>{2, 2}, YColor(1, 2, 3, 0));
    // Inside the bitmap but outside the clip, so the write is dropped without a report.
    drawer.SetPixel(YVector2DT<int32_t>{3, 3}, YColor(1, 2, 3, 0));
    EXPECT_EQ(bitmap.PixelAt(2, 2), YColor(1, 2, 3, 0)); // no blending, alpha 0 included
    EXPECT_EQ(bitmap.PixelAt(3, 3), Background);
}

TEST_F(YDrawerToYBitmapSlotsTest, SelectionRectangleFillsFaintlyAndOutlinesOpaquely)
{
    YBitmap bitmap(6, 6, false);
    StyledDrawer drawer(Filled(bitmap, YColor(0, 0, 0, 255)));
    // The corners come in reverse order, right and bottom first. The drawn area is still x 1 to 4
    // and y 0 to 4.
    drawer.DrawSelectionRectangle(4, 4, 1, 0, 6);
    const YColor state(6, 100, 150, 200);
    YColor inside(0, 0, 0, 255), edge(0, 0, 0, 255);
    // The inside uses a fraction of the state colour's alpha 200: 201 * 50 = 10050, and 10050 >> 8
    // is 39.
    YBitmap::SolidPixel<YColorOp::Alphablend>(inside, YColor(6, 100, 150, uint8_t((201 * 50) >> 8)), 255);
    // The outline takes the same colour with its alpha raised from 200 to 255.
    YBitmap::SolidPixel<YColorOp::Alphablend>(edge, YColor(state.blue, state.green, state.red, 255), 255);
    EXPECT_EQ(bitmap.PixelAt(2, 2), inside);
    EXPECT_EQ(bitmap.PixelAt(1, 0), edge);
    EXPECT_EQ(bitmap.PixelAt(4, 4), edge);
    EXPECT_EQ(bitmap.PixelAt(5, 5), YColor(0, 0, 0, 255));
}

TEST_F(YDrawerToYBitmapSlotsTest, TheStaticsCreatePrepareAndUpdate)
{
    YBitmap bitmap, empty;
    YDrawerToYBitmap::CreateBitmap(&bitmap, 5, 3);
    EXPECT_EQ(bitmap.GetWidth(), 5);
    EXPECT_TRUE(bitmap.PixelsInSysBitmap());
    // The clip covers the new bitmap and is inclusive, so its right edge is 5 - 1.
    EXPECT_EQ(bitmap.GetClipRectangle().right, 4);
    // A bitmap without pixels has nothing to premultiply and answers false.
    EXPECT_FALSE(YDrawerToYBitmap::PrepareBitmap(&empty));
    EXPECT_TRUE(YDrawerToYBitmap::PrepareBitmap(&bitmap));
    YDrawerToYBitmap::UpdateBitmap(&bitmap);
    // UpdateBitmap drops the premultiplied copy that PrepareBitmap made a moment before.
    EXPECT_EQ(bitmap.GetPremultipliedSysBitmap(), nullptr);
    // Null is accepted by both calls and does nothing.
    YDrawerToYBitmap::UpdateBitmap(nullptr);
    YDrawerToYBitmap::CreateBitmap(nullptr, 5, 3);
}

// The same picture as a palette and as 32-bit pixels, drawn on the three roads.
TEST_F(YDrawerToYBitmapSlotsTest, PaletteSourcesDrawAsTheir32BitPicture)
{
    YColor palette[256];
    // The products wrap around in a byte, which spreads the channels: entry 100 has red 300 - 256
    // = 44 and alpha 700 - 512 = 188.
    for (int32_t i = 0; i < 256; ++i)
        palette[i] = YColor(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), uint8_t(i * 7));
    struct Road
    {
        YColorOp op;
        bool dib;
    };
    // In turn the Copy kernel, the blending kernel and, with a DIB target, GDI.
    for (const Road road :
         {Road{YColorOp::Copy, false}, Road{YColorOp::Alphablend, false}, Road{YColorOp::Alphablend, true}}) {
        YBitmap indexed, pixels(4, 4, false);
        indexed.CreatePalette(4, 4, palette);
        for (int32_t i = 0; i < 16; ++i) {
            // The highest index is 15 * 13 = 195, within the 256 entries.
            indexed.GetIndices()[i] = uint8_t(i * 13);
            pixels.GetPixels()[i] = palette[i * 13];
        }
        YBitmap fromIndexed(6, 6, road.dib), fromPixels(6, 6, road.dib);
        YDrawerToYBitmap a(Filled(fromIndexed)), b(Filled(fromPixels));
        // Each pair of calls differs only in its source, so any difference at the end comes from
        // the palette picture.
        a.BitBlt(YRectangle{1, 1, 4, 4}, &indexed, 0, 0, 200, road.op);
        b.BitBlt(YRectangle{1, 1, 4, 4}, &pixels, 0, 0, 200, road.op);
        a.StretchBlt(YRectangle{0, 0, 5, 2}, &indexed, YRectangle{0, 0, 3, 3}, 200, road.op);
        b.StretchBlt(YRectangle{0, 0, 5, 2}, &pixels, YRectangle{0, 0, 3, 3}, 200, road.op);
        a.PatBlt(YRectangle{0, 4, 5, 5}, &indexed, YRectangle{1, 1, 2, 2}, 200, road.op);
        b.PatBlt(YRectangle{0, 4, 5, 5}, &pixels, YRectangle{1, 1, 2, 2}, 200, road.op);
        // Drawing from the picture has turned it into 32-bit pixels: a source can lose its palette
        // by being drawn.
        EXPECT_FALSE(indexed.IsPaletteMode());
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 6; ++x)
                EXPECT_EQ(fromIndexed.PixelAt(x, y), fromPixels.PixelAt(x, y))
                    << int(road.op) << road.dib << ": " << x << ", " << y;
    }
    // A palette target draws nothing.
    YBitmap target, source(2, 2, false);
    target.CreatePalette(4, 4, palette);
    YDrawerToYBitmap drawer(&target);
    drawer.FillRectangle(YRectangle{0, 0, 3, 3}, YColor(1, 2, 3, 4), YColorOp::Copy);
    drawer.BitBlt(YRectangle{0, 0, 3, 3}, Filled(source), 0, 0, 255, YColorOp::Alphablend);
    // Neither the palette nor the indices may change, whether by a fill or by a blit from a valid
    // source.
    EXPECT_EQ(target.GetPalette()[0], palette[0]);
    EXPECT_EQ(target.GetIndices()[0], 0);
}

// The line, polyline and polygon slots draw on 16 x 16 targets of this colour.
constexpr YColor Untouched(9, 9, 9, 77);
// Used for both sides of the canvas and for the loops over its pixels, so the two have to agree.
constexpr int32_t Size = 16;

using Points = YArray<YVector2DT<int32_t>>;

// Keeps the order and any repeated points, on which the paths below rely.
Points List(std::initializer_list<YVector2DT<int32_t>> list)
{
    Points points;
    for (const YVector2DT<int32_t>& point : list)
        points.Add(point);
    return points;
}

// Plain, or with its pixels in a DIB section.
YBitmap Canvas(bool dib)
{
    YBitmap bitmap(Size, Size, dib);
    bitmap.Fill(Untouched.GetValue());
    return bitmap;
}

// One changed channel is enough for a pixel to count, alpha included.
int32_t Touched(const YBitmap& bitmap)
{
    int32_t n = 0;
    for (int32_t i = 0; i < Size * Size; ++i)
        n += bitmap.GetPixels()[i] == Untouched ? 0 : 1;
    return n;
}

TEST_F(YDrawerToYBitmapSlotsTest, LinesFollowThePensOfTheBitmap)
{
    YBitmap bitmap = Canvas(false);
    YDrawerToYBitmap drawer(&bitmap);
    drawer.MoveTo({2, 3});
    // Two operations without a kernel: they draw nothing and must not move the pen either.
    for (YColorOp op : {YColorOp::None, static_cast<YColorOp>(17)})
        drawer.LineTo({9, 3}, YColor(1, 2, 3, 255), op);
    EXPECT_EQ(Touched(bitmap), 0);
    EXPECT_EQ(bitmap.Pen().x, 2);
    drawer.LineTo({9, 3}, YColor(1, 2, 3, 255), YColorOp::Copy);
    // Columns 2 to 9, both ends included.
    EXPECT_EQ(Touched(bitmap), 8);
    EXPECT_EQ(bitmap.Pen().x, 9);

    // Two drawers on one bitmap share its pens.
    YDrawerToYBitmap other(&bitmap);
    // Set through one drawer and used through the other below: the pen belongs to the bitmap.
    other.MoveToAntialiased({1.0, 10.0});
    for (YColorOp op : {YColorOp::None, static_cast<YColorOp>(17)})
        drawer.LineToAntialiased({5.0, 10.0}, YColor(1, 2, 3, 255), op);
    EXPECT_EQ(Touched(bitmap), 8);
    EXPECT_EQ(bitmap.PenAntialiased().x, 1.0);
    drawer.LineToAntialiased({5.0, 10.0}, YColor(1, 2, 3, 255), YColorOp::Copy);
    // Five more pixels, columns 1 to 5 of row 10, on top of the 8 from the first line.
    EXPECT_EQ(Touched(bitmap), 13);
    EXPECT_EQ(bitmap.PenAntialiased().x, 5.0);
    EXPECT_TRUE(log.Calls().empty());
}

TEST_F(YDrawerToYBitmapSlotsTest, PolyLineThroughGDIStaysOpenAndLeavesThePen)
{
    YBitmap bitmap = Canvas(true);
    YDrawerToYBitmap drawer(&bitmap, true);
    drawer.MoveTo({1, 1});
    const Points path = List({{0, 0}, {5, 0}, {5, 0}, {5, 5}});
    // Copy with alpha 0 still goes to GDI, since the limit of 240 concerns Alphablend.
    drawer.PolyLine(path, YColor(10, 20, 30, 0), YColorOp::Copy);
    ASSERT_EQ(log.Calls().size(), 1u);
    const Win32Testing::GdiDrawCall& call = log.Calls()[0];
    EXPECT_EQ(call.function, "Polyline");
    // The repeated point (5, 0) is passed on and not merged, so four points arrive.
    ASSERT_EQ(call.points.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(call.points[i].x, path[static_cast<int32_t>(i)].x);
        EXPECT_EQ(call.points[i].y, path[static_cast<int32_t>(i)].y);
    }
    EXPECT_EQ(call.penColour, 0x000A141Eu);
    EXPECT_TRUE(call.hollowBrush);
    // GDI draws from its own point list, and the bitmap's pen stays at (1, 1).
    EXPECT_EQ(bitmap.Pen().x, 1);
    // The closing segment from (5, 5) to (0, 0) is not drawn.
    EXPECT_EQ(bitmap.PixelAt(2, 2), Untouched);
    EXPECT_FALSE(bitmap.PixelAt(3, 0) == Untouched);

    // One point: GDI refuses, nothing is drawn, nothing reported.
    drawer.PolyLine(List({{7, 7}}), YColor(10, 20, 30, 255), YColorOp::Copy);
    EXPECT_EQ(bitmap.PixelAt(7, 7), Untouched);
}

TEST_F(YDrawerToYBitmapSlotsTest, PolyLineTakesTheKernelBelowAlpha240OrWithoutGDI)
{
    const Points path = List({{0, 0}, {5, 0}, {5, 0}, {5, 5}});
    struct Road
    {
        bool dib, allowed;
        YColorOp op;
        YColor colour;
    };
    // Each row fails one condition only: alpha, then the flag, then the DIB section.
    for (const Road& road : {Road{true, true, YColorOp::Alphablend, YColor(200, 0, 0, 239)},
                             Road{true, false, YColorOp::Copy, YColor(200, 0, 0, 255)},
                             Road{false, true, YColorOp::Copy, YColor(200, 0, 0, 255)}}) {
        YBitmap bitmap = Canvas(road.dib);
        YDrawerToYBitmap drawer(&bitmap, road.allowed);
        drawer.PolyLine(path, road.colour, road.op);
        EXPECT_TRUE(log.Calls().empty());
        // Six pixels across and five more down, with the shared corner counted once.
        EXPECT_EQ(Touched(bitmap), 11);
        EXPECT_EQ(bitmap.Pen().y, 5);
    }
    // The joint is plotted twice.
    YBitmap bitmap = Canvas(false);
    bitmap.Fill(YColor(0, 0, 0, 255).GetValue());
    YDrawerToYBitmap(&bitmap).PolyLine(path, YColor(10, 0, 0, 255), YColorOp::Add);
    // Two plots of 10 at the corner. The repeated point adds none of its own.
    EXPECT_EQ(bitmap.PixelAt(5, 0).blue, 20);
    EXPECT_EQ(bitmap.PixelAt(4, 0).blue, 10);
    EXPECT_EQ(bitmap.PixelAt(5, 1).blue, 10);
}

TEST_F(YDrawerToYBitmapSlotsTest, FillPolygonRoads)
{
    const Points square = List({{2, 2}, {9, 2}, {9, 9}, {2, 9}});
    const YColor clear(10, 20, 30, 0);
    {
        YBitmap bitmap = Canvas(true);
        YDrawerToYBitmap(&bitmap, true).FillPolygon(square, clear, YColorOp::Copy);
        ASSERT_EQ(log.Calls().size(), 1u);
        const Win32Testing::GdiDrawCall& call = log.Calls()[0];
        EXPECT_EQ(call.function, "Polygon");
        EXPECT_EQ(call.points.size(), 4u);
        EXPECT_EQ(call.penColour, 0x000A141Eu);
        EXPECT_EQ(call.brushColour, 0x000A141Eu);
        EXPECT_FALSE(call.hollowBrush);
        // Later checks expect an empty log, and this call would otherwise still be in it.
        log.Clear();
    }
    // Without the flag the kernel writes the colour's four bytes, alpha 0 included.
    YBitmap bitmap = Canvas(true);
    YDrawerToYBitmap(&bitmap, false).FillPolygon(square, clear, YColorOp::Copy);
    EXPECT_TRUE(log.Calls().empty());
    EXPECT_EQ(bitmap.PixelAt(5, 5), clear);
    // An 8 x 8 square, edges included.
    EXPECT_EQ(Touched(bitmap), 64);
    // Alphablend at 239 always takes the kernel.
    YDrawerToYBitmap(&bitmap, true).FillPolygon(square, YColor(10, 20, 30, 239), YColorOp::Alphablend);
    EXPECT_TRUE(log.Calls().empty());
    for (YColorOp op : {YColorOp::None, static_cast<YColorOp>(17)}) {
        YBitmap untouched = Canvas(false);
        YDrawerToYBitmap(&untouched).FillPolygon(square, clear, op);
        YDrawerToYBitmap(&untouched).PolyLine(square, clear, op);
        EXPECT_EQ(Touched(untouched), 0);
        // A new bitmap's pen is at 0, and a PolyLine that draws nothing leaves it there.
        EXPECT_EQ(untouched.Pen().x, 0);
    }
}

TEST_F(YDrawerToYBitmapSlotsTest, DrawPolylineChainsFractionalLines)
{
    YArray<YVector2DT<double>> points;
    points.Add({1.0, 1.0});
    YBitmap bitmap = Canvas(false);
    YDrawerToYBitmap drawer(&bitmap);
    drawer.MoveToAntialiased({7.0, 7.0});
    drawer.DrawPolyline(points, YColor(1, 2, 3, 255), YColorOp::Copy);
    // One point gives no segment, and the pen set before stays where it was.
    EXPECT_EQ(Touched(bitmap), 0);
    EXPECT_EQ(bitmap.PenAntialiased().x, 7.0);

    points.Add({6.0, 1.0});
    points.Add({6.0, 4.5});
    // Through a view with an origin: every point moves by it.
    YDrawer view(&drawer, 2, 3);
    view.DrawPolyline(points, YColor(1, 2, 3, 255), YColorOp::Copy);
    YBitmap expected = Canvas(false);
    // The first moved point, (1, 1) + (2, 3); the two lines after it continue from there.
    expected.PenAntialiased() = {3.0, 4.0};
    expected.LineToAntialiased<YColorOp::Copy>({8.0, 4.0}, YColor(1, 2, 3, 255));
    expected.LineToAntialiased<YColorOp::Copy>({8.0, 7.5}, YColor(1, 2, 3, 255));
    for (int32_t i = 0; i < Size * Size; ++i)
        ASSERT_EQ(bitmap.GetPixels()[i], expected.GetPixels()[i]) << i;
    // The last y is 4.5 plus the origin's 3.
    EXPECT_EQ(bitmap.PenAntialiased().y, 7.5);
}

} // namespace
