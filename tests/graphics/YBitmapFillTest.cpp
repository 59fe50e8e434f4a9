#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr YColor Background(40, 80, 120, 200);

YBitmap Canvas(int32_t width, int32_t height, YColor colour = Background)
{
    YBitmap bitmap(width, height, false);
    bitmap.Fill(colour.GetValue());
    return bitmap;
}

// Pixels that differ in every channel, alpha included.
void Scramble(YBitmap& bitmap, uint32_t seed)
{
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            bitmap.PixelAt(x, y) = YColor::FromValue(seed);
        }
}

// What the solid step of Op makes of the background with the colour and coverage.
template <YColorOp Op>
YColor Solid(YColor colour, int32_t coverage, YColor below = Background)
{
    YBitmap::SolidPixel<Op>(below, colour, coverage);
    return below;
}

TEST(YBitmapFillTest, SetRectangleWritesTheFourBytesInsideTheClipOnly)
{
    YBitmap bitmap = Canvas(6, 5);
    bitmap.SetClipRectangle(YRectangle{1, 1, 4, 3});
    const YColor colour(1, 2, 3, 4);
    bitmap.SetRectangle(YRectangle{-10, 2, 100, 100}, colour.GetValue());
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(bitmap.PixelAt(x, y), x >= 1 && x <= 4 && y >= 2 && y <= 3 ? colour : Background) << x << y;
    // Inverted and outside rectangles draw nothing.
    YBitmap other = Canvas(3, 3);
    other.SetRectangle(YRectangle{2, 2, 1, 1}, colour.GetValue());
    other.FillRectangle<YColorOp::Add>(YRectangle{5, 5, 9, 9}, colour);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(other.GetPixels()[i], Background);
}

// The SSE2 runs must give the scalar steps' bytes: rows of several widths over scrambled pixels.
TEST(YBitmapFillTest, BlendedRunsMatchTheScalarStepsExactly)
{
    YBitmap source(13, 4, false);
    Scramble(source, 7);
    for (int32_t g : {0, 1, 128, 255}) {
        YBitmap target(13, 4, false), expected(13, 4, false);
        Scramble(target, 9);
        Scramble(expected, 9);
        target.BitBltOp<YColorOp::Alphablend>(0, 0, 12, 3, &source, 0, 0, YColor(0, 0, 0, uint8_t(g)));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 13; ++x) {
                YBitmap::SourcePixel<YColorOp::Alphablend>(expected.PixelAt(x, y), source.PixelAt(x, y), g);
                ASSERT_EQ(target.PixelAt(x, y), expected.PixelAt(x, y)) << g << ": " << x << ", " << y;
            }
    }
    for (uint8_t alpha : {0, 1, 127, 254}) {
        const YColor colour(200, 17, 99, alpha);
        YBitmap target(11, 3, false), expected(11, 3, false);
        Scramble(target, 3);
        Scramble(expected, 3);
        target.FillRectangle<YColorOp::Alphablend>(YRectangle{1, 0, 10, 2}, colour);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 1; x < 11; ++x) {
                YBitmap::SolidPixel<YColorOp::Alphablend>(expected.PixelAt(x, y), colour, 255);
                ASSERT_EQ(target.PixelAt(x, y), expected.PixelAt(x, y)) << int(alpha) << ": " << x << ", " << y;
            }
        EXPECT_EQ(target.PixelAt(0, 0), expected.PixelAt(0, 0));
    }
}

TEST(YBitmapFillTest, FillRectangleCopyAndAddAndOverflow)
{
    YBitmap bitmap = Canvas(2, 1);
    bitmap.FillRectangle<YColorOp::Copy>(YRectangle{0, 0, 0, 0}, YColor(1, 2, 3, 77));
    bitmap.FillRectangle<YColorOp::AddAndOverflow>(YRectangle{1, 0, 1, 0}, YColor(250, 0, 0, 0));
    EXPECT_EQ(bitmap.PixelAt(0, 0), YColor(1, 2, 3, 77));
    EXPECT_EQ(bitmap.PixelAt(1, 0), YColor(34, 80, 120, 200));
}

// A 3 x 2 pattern whose pixels say their own column and row.
YBitmap Pattern()
{
    YBitmap pattern(5, 3, false);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            pattern.PixelAt(x, y) = YColor(uint8_t(x), uint8_t(y), 0, 255);
    return pattern;
}

TEST(YBitmapFillTest, PatternPhaseCountsFromTheOriginWhateverTheClip)
{
    YBitmap pattern = Pattern();
    const YRectangle tile{1, 1, 3, 2}; // columns 1 to 3, rows 1 and 2
    YBitmap whole = Canvas(20, 4), clipped = Canvas(20, 4);
    whole.PatBlt<YColorOp::Copy>(YRectangle{10, 0, 19, 3}, &pattern, tile, YColor(0, 0, 0, 255), 10, 0);
    clipped.SetClipRectangle(YRectangle{12, 1, 19, 3});
    clipped.PatBlt<YColorOp::Copy>(YRectangle{10, 0, 19, 3}, &pattern, tile, YColor(0, 0, 0, 255), 10, 0);
    // Drawing starts at x = 12 with the third pattern column.
    EXPECT_EQ(clipped.PixelAt(12, 1).blue, 3);
    EXPECT_EQ(clipped.PixelAt(11, 1), Background);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 10; x < 20; ++x) {
            const YColor expected(uint8_t(1 + (x - 10) % 3), uint8_t(1 + y % 2), 0, 255);
            EXPECT_EQ(whole.PixelAt(x, y), expected) << x << ", " << y;
            if (x >= 12 && y >= 1) {
                EXPECT_EQ(clipped.PixelAt(x, y), expected) << x << ", " << y;
            }
        }
    // Far left of its origin the phase is still the pattern's.
    YBitmap far = Canvas(3, 1);
    far.PatBlt<YColorOp::Copy>(YRectangle{0, 0, 2, 0}, &pattern, tile, YColor(0, 0, 0, 255), 3 * 5000 + 1, 0);
    EXPECT_EQ(far.PixelAt(0, 0).blue, 3);
    EXPECT_EQ(far.PixelAt(1, 0).blue, 1);
}

TEST(YBitmapFillTest, PatternBlendsThroughTheSourceStep)
{
    YBitmap pattern = Pattern();
    pattern.SetAlpha(100);
    YBitmap bitmap = Canvas(4, 1);
    bitmap.PatBlt<YColorOp::Alphablend>(YRectangle{0, 0, 3, 0}, &pattern, YRectangle{0, 0, 1, 0}, YColor(0, 0, 0, 200),
                                        0, 0);
    for (int32_t x = 0; x < 4; ++x) {
        YColor expected = Background;
        YBitmap::SourcePixel<YColorOp::Alphablend>(expected, pattern.PixelAt(x % 2, 0), 200);
        EXPECT_EQ(bitmap.PixelAt(x, 0), expected);
    }
    // A source rectangle outside the source draws nothing.
    bitmap.PatBlt<YColorOp::Copy>(YRectangle{0, 0, 3, 0}, &pattern, YRectangle{4, 0, 5, 0}, YColor(), 0, 0);
    EXPECT_NE(bitmap.PixelAt(0, 0).blue, 4);
}

// A 5 x 3 mask: row 1 holds 100, 200, 0, 50 from column 0; rows 0 and 2 are empty.
void MakeMask(YAlphaMask& mask, bool spans)
{
    mask.SetSize(5, 3);
    const uint8_t values[] = {100, 200, 0, 50, 0};
    for (int32_t x = 0; x < 5; ++x)
        mask.SetCoverage(x, 1, values[x]);
    if (spans)
        mask.BuildSpans();
}

TEST(YBitmapFillTest, AMaskWithSpansVisitsOnlyItsRuns)
{
    const YColor colour(10, 20, 30, 255);
    YAlphaMask glyph, plain;
    MakeMask(glyph, true);
    MakeMask(plain, false);
    YBitmap withSpans = Canvas(8, 4), without = Canvas(8, 4);
    withSpans.DrawAlphaMask<YColorOp::Copy>(YRectangle{2, 1, 6, 3}, &glyph, 0, 0, colour);
    without.DrawAlphaMask<YColorOp::Copy>(YRectangle{2, 1, 6, 3}, &plain, 0, 0, colour);
    const uint8_t coverage[] = {100, 200, 0, 50, 0};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x <= 6 && y >= 1;
            const int32_t m = inside && y == 2 ? coverage[x - 2] : 0;
            const YColor drawn = Solid<YColorOp::Copy>(colour, inside ? m : 0);
            // Without spans every pixel of the rectangle is written, coverage 0 as alpha 0.
            EXPECT_EQ(without.PixelAt(x, y), inside ? drawn : Background) << x << ", " << y;
            const bool inRun = inside && y == 2 && m != 0; // the runs are mask columns 0 to 1 and 3
            EXPECT_EQ(withSpans.PixelAt(x, y), inRun ? drawn : Background) << x << ", " << y;
        }
}

// Blended through a mask that crosses a tile edge, with and without spans, the pixels are
// exactly the solid step's at each coverage.
TEST(YBitmapFillTest, BlendingThroughAMaskMatchesTheSolidStep)
{
    for (const bool spans : {false, true}) {
        YAlphaMask mask;
        mask.SetSize(21, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 21; ++x)
                mask.SetCoverage(x, y, uint8_t((x * 37 + y * 11) % 7 == 0 ? 0 : (x * 53 + y * 29) & 255));
        if (spans)
            mask.BuildSpans();
        YBitmap bitmap(24, 4, false), expected(24, 4, false);
        Scramble(bitmap, 5);
        Scramble(expected, 5);
        const YColor colour(90, 140, 230, 201);
        bitmap.DrawAlphaMask<YColorOp::Alphablend>(YRectangle{1, 1, 23, 3}, &mask, 0, 0, colour);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 21; ++x) {
                const uint8_t m = mask.GetCoverage(x, y);
                if (m != 0 || !spans)
                    YBitmap::SolidPixel<YColorOp::Alphablend>(expected.PixelAt(x + 1, y + 1), colour, m);
            }
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 24; ++x)
                ASSERT_EQ(bitmap.PixelAt(x, y), expected.PixelAt(x, y)) << spans << ": " << x << ", " << y;
    }
}

// Glyph runs of every length 1 to 16 at every column and row of a tile, over every coverage
// and with the colour alphas at the ends of the range, against the solid step pixel by pixel:
// on one tile and on a mask of three tile columns (runs across tile edges, a uniform tile),
// drawn whole, at the bitmap's right edge and cut by the clip rectangle, pixels beside the
// runs unchanged.
TEST(YBitmapFillTest, BlendedRunsMatchTheSolidStepAtEveryColumnAndCoverage)
{
    for (const int32_t width : {16, 40})
        for (const bool spans : {true, false})
            for (int32_t phase = 0; phase < 5; ++phase) {
                YAlphaMask mask;
                mask.SetSize(width, 16);
                // Row y holds runs of y + 1 columns between single zero columns; the third tile
                // column of the wide mask stays uniform.
                for (int32_t y = 0; y < 16; ++y)
                    for (int32_t x = 0; x < std::min(width, 32); ++x)
                        if ((x + phase) % (y + 2) != y + 1)
                            mask.SetCoverage(x, y, uint8_t(1 + (x * 16 + y + phase * 51) % 255));
                if (spans)
                    mask.BuildSpans();
                const YColor colours[] = {YColor(90, 140, 230, 255), YColor(3, 250, 77, 0), YColor(200, 9, 120, 128)};
                for (const YColor& colour : colours)
                    for (const int32_t left : {0, 1, 4}) {
                        const int32_t bitmapWidth = left + width + (left == 4 ? 0 : 5);
                        for (const int32_t clipRight : {bitmapWidth - 1, left + width - 3}) {
                            YBitmap bitmap(bitmapWidth, 18, false), expected(bitmapWidth, 18, false);
                            Scramble(bitmap, 11);
                            Scramble(expected, 11);
                            bitmap.SetClipRectangle(YRectangle{0, 0, clipRight, 17});
                            bitmap.DrawAlphaMask<YColorOp::Alphablend>(YRectangle{left, 1, left + width - 1, 16}, &mask,
                                                                       0, 0, colour);
                            for (int32_t y = 0; y < 16; ++y)
                                for (int32_t x = 0; x < width && left + x <= clipRight; ++x) {
                                    const uint8_t m = mask.GetCoverage(x, y);
                                    if (m != 0 || !spans)
                                        YBitmap::SolidPixel<YColorOp::Alphablend>(expected.PixelAt(left + x, y + 1),
                                                                                  colour, m);
                                }
                            for (int32_t y = 0; y < 18; ++y)
                                for (int32_t x = 0; x < bitmapWidth; ++x)
                                    ASSERT_EQ(bitmap.PixelAt(x, y), expected.PixelAt(x, y))
                                        << width << " " << spans << " " << phase << " " << int(colour.alpha) << " "
                                        << left << " " << clipRight << ": " << x << ", " << y;
                        }
                    }
            }
}

TEST(YBitmapFillTest, AMaskPositionLeftOfTheMaskMovesTheRectangleIn)
{
    YAlphaMask mask;
    mask.SetSize(10, 10);
    for (int32_t x = 0; x < 10; ++x)
        mask.SetCoverage(x, 0, uint8_t(10 + x));
    YBitmap bitmap = Canvas(30, 30);
    bitmap.DrawAlphaMask<YColorOp::Copy>(YRectangle{10, 10, 19, 19}, &mask, -3, 0, YColor(0, 0, 0, 255));
    EXPECT_EQ(bitmap.PixelAt(12, 10), Background);
    EXPECT_EQ(bitmap.PixelAt(13, 10).alpha, 10); // column 13 shows mask column 0
    EXPECT_EQ(bitmap.PixelAt(19, 10).alpha, 16);
    EXPECT_EQ(bitmap.PixelAt(20, 10), Background);

    // The clip cuts the rectangle and the mask column follows; AddAndOverflow adds the whole colour.
    YBitmap clipped = Canvas(30, 30);
    clipped.SetClipRectangle(YRectangle{15, 0, 29, 29});
    clipped.DrawAlphaMask<YColorOp::Copy>(YRectangle{10, 10, 40, 40}, &mask, 0, 0, YColor(0, 0, 0, 255));
    EXPECT_EQ(clipped.PixelAt(15, 10).alpha, 15);
    EXPECT_EQ(clipped.PixelAt(19, 10).alpha, 19);
    EXPECT_EQ(clipped.PixelAt(20, 10), Background);
    mask.BuildSpans();
    YBitmap added = Canvas(12, 2);
    added.DrawAlphaMask<YColorOp::AddAndOverflow>(YRectangle{0, 0, 11, 1}, &mask, 0, 0, YColor(1, 1, 1, 0));
    EXPECT_EQ(added.PixelAt(0, 0), YColor(41, 81, 121, 200));
    EXPECT_EQ(added.PixelAt(0, 1), Background);
}

// The coverages that Copy leaves in the alpha byte (colour alpha 255), row by row.
std::vector<std::vector<int>> Coverages(const YBitmap& bitmap, const YRectangle& r)
{
    std::vector<std::vector<int>> rows;
    for (int32_t y = r.top; y <= r.bottom; ++y) {
        rows.emplace_back();
        for (int32_t x = r.left; x <= r.right; ++x)
            rows.back().push_back(bitmap.PixelAt(x, y).alpha);
    }
    return rows;
}

TEST(YBitmapFillTest, RoundFillCoverages)
{
    const YColor opaque(0, 0, 0, 255);
    YBitmap small = Canvas(6, 6, YColor(0, 0, 0, 7));
    small.FillRoundRectangle<YColorOp::Copy>(0, 0, 5, 5, 2, opaque);
    const std::vector<int> edge = {43, 194, 255, 255, 194, 43}, near = {194, 255, 255, 255, 255, 194}, full(6, 255);
    EXPECT_EQ(Coverages(small, YRectangle{0, 0, 5, 5}),
              (std::vector<std::vector<int>>{edge, near, full, full, near, edge}));

    // Coverage only at the outer pixels of the inner corner rows, 0 included.
    YBitmap wide = Canvas(11, 10, YColor(0, 0, 0, 7));
    wide.FillRoundRectangle<YColorOp::Copy>(0, 0, 10, 9, 4, opaque);
    const auto rows = Coverages(wide, YRectangle{0, 0, 10, 9});
    EXPECT_EQ(rows[0], (std::vector<int>{7, 7, 134, 223, 255, 255, 255, 223, 134, 7, 7}));
    EXPECT_EQ(rows[1], (std::vector<int>{0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}));
    EXPECT_EQ(rows[2].front(), 134);
    EXPECT_EQ(rows[3].back(), 223);
    EXPECT_EQ(rows[4], std::vector<int>(11, 255));
    EXPECT_EQ(rows[9], rows[0]);

    // The disc of radius 3 from a 7 x 7 rectangle.
    YBitmap disc = Canvas(7, 7, YColor(0, 0, 0, 7));
    disc.FillRoundRectangle<YColorOp::Copy>(0, 0, 6, 6, 3, opaque);
    EXPECT_EQ(Coverages(disc, YRectangle{0, 0, 6, 6})[0], (std::vector<int>{7, 100, 213, 255, 213, 100, 7}));
    EXPECT_EQ(Coverages(disc, YRectangle{0, 0, 6, 6})[5], (std::vector<int>{100, 255, 255, 255, 255, 255, 100}));
}

TEST(YBitmapFillTest, RoundFillClampsClipsAndFillsRadiusZeroOnce)
{
    const YColor opaque(0, 0, 0, 255);
    YBitmap clamped = Canvas(6, 6), two = Canvas(6, 6);
    clamped.FillRoundRectangle<YColorOp::Copy>(0, 0, 5, 5, 9, opaque);
    two.FillRoundRectangle<YColorOp::Copy>(0, 0, 5, 5, 2, opaque);
    EXPECT_EQ(Coverages(clamped, YRectangle{0, 0, 5, 5}), Coverages(two, YRectangle{0, 0, 5, 5}));

    // Clipped: exactly the unclipped shape's pixels inside the clip.
    YBitmap clipped = Canvas(11, 10);
    clipped.SetClipRectangle(YRectangle{1, 1, 9, 8});
    clipped.FillRoundRectangle<YColorOp::Copy>(0, 0, 10, 9, 4, opaque);
    YBitmap whole = Canvas(11, 10);
    whole.FillRoundRectangle<YColorOp::Copy>(0, 0, 10, 9, 4, opaque);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 11; ++x) {
            const bool inside = x >= 1 && x <= 9 && y >= 1 && y <= 8;
            EXPECT_EQ(clipped.PixelAt(x, y), inside ? whole.PixelAt(x, y) : Background) << x << ", " << y;
        }

    // Radius 0, given, clamped or negative: every pixel of the rectangle once; inverted: nothing.
    for (const YRectangle& r : {YRectangle{1, 1, 4, 3}, YRectangle{1, 1, 2, 3}}) {
        for (int32_t radius : {0, 5, -3}) {
            YBitmap bitmap = Canvas(6, 5, YColor(0, 0, 0, 0));
            bitmap.FillRoundRectangle<YColorOp::Add>(r.left, r.top, r.right, r.bottom, radius, YColor(10, 0, 0, 255));
            if (r.right - r.left >= 2 && radius == 5)
                continue; // a real corner
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 6; ++x) {
                    const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                    EXPECT_EQ(bitmap.PixelAt(x, y).blue, inside ? 10 : 0) << radius << ": " << x << ", " << y;
                }
        }
    }
    YBitmap inverted = Canvas(6, 6);
    inverted.FillRoundRectangle<YColorOp::Copy>(5, 5, 0, 0, 1, opaque);
    for (int32_t i = 0; i < 36; ++i)
        EXPECT_EQ(inverted.GetPixels()[i], Background);
}

} // namespace

TEST(YBitmapFillTest, FrameRectangleWritesTheOutlineOnly)
{
    constexpr YColor Ink(1, 2, 3, 4);
    YBitmap bitmap = Canvas(6, 5);
    bitmap.FrameRectangle(YRectangle{1, 1, 4, 3}, Ink.GetValue());
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 3;
            const bool edge = inside && (x == 1 || x == 4 || y == 1 || y == 3);
            EXPECT_EQ(bitmap.PixelAt(x, y).GetValue(), (edge ? Ink : Background).GetValue()) << x << "," << y;
        }
    // One row or one column is drawn once; an inverted rectangle not at all.
    YBitmap line = Canvas(4, 3);
    line.FrameRectangle(YRectangle{0, 1, 3, 1}, Ink.GetValue());
    line.FrameRectangle(YRectangle{3, 0, 2, 2}, 0);
    for (int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(line.PixelAt(x, 1).GetValue(), Ink.GetValue());
    EXPECT_EQ(line.PixelAt(2, 0).GetValue(), Background.GetValue());
}

TEST(YBitmapFillTest, CopyBlockWithOpacityScalesTheSourceAlphaAndStaysInsideBothBitmaps)
{
    YBitmap source(3, 2, false);
    Scramble(source, 7);
    struct Case
    {
        uint8_t opacity;
        int32_t sourceX;
    };
    for (const Case c : {Case{255, 0}, Case{128, 0}, Case{0, 0}, Case{255, 1}}) {
        YBitmap target = Canvas(5, 4);
        target.SetClipRectangle(YRectangle{0, 0, 4, 2});
        // The target rectangle is larger than the source and runs past the clip.
        target.CopyBlockWithOpacity(source, c.sourceX, 0, YRectangle{1, 1, 4, 3}, c.opacity);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                const int32_t sx = x - 1 + c.sourceX, sy = y - 1;
                YColor expected = Background;
                if (x >= 1 && y >= 1 && y <= 2 && sx < 3 && sy < 2) {
                    expected = source.PixelAt(sx, sy);
                    // 255 keeps the alpha: (a x 256) >> 8 = a.
                    expected.alpha = static_cast<uint8_t>((expected.alpha * (c.opacity + 1)) >> 8);
                }
                EXPECT_EQ(target.PixelAt(x, y).GetValue(), expected.GetValue())
                    << int(c.opacity) << " " << c.sourceX << " at " << x << "," << y;
            }
    }
}
