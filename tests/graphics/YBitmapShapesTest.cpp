#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace {

constexpr YColorOp AllOps[] = {
    YColorOp::Alphablend,
    YColorOp::Modulate,
    YColorOp::Copy,
    YColorOp::Overlay,
    YColorOp::Color,
    YColorOp::Invert,
    YColorOp::Add,
    YColorOp::Subtract,
    YColorOp::Lighten,
    YColorOp::Darken,
    YColorOp::Difference,
    YColorOp::IncContrast,
    YColorOp::DecContrast,
    YColorOp::LightenByContrast,
    YColorOp::DarkenByContrast,
    YColorOp::AddAndOverflow,
};

// An untouched pixel: alpha 77 tells it from any coverage written by Copy below.
constexpr YColor Untouched(9, 9, 9, 77);
// Copy with an opaque colour writes alpha = coverage.
constexpr YColor Opaque(200, 100, 50, 255);
// AddAndOverflow of this colour counts visits in the blue byte.
constexpr YColor One(1, 0, 0, 255);

using Draw = std::function<void(YBitmap&, YColorOp, YColor)>;

YBitmap Canvas(int32_t width, int32_t height, YColor fill)
{
    YBitmap bitmap(width, height, false);
    bitmap.Fill(fill.GetValue());
    return bitmap;
}

// Coverage map drawn with Copy: alpha per pixel, -1 where untouched.
std::vector<int> Coverage(const Draw& draw, int32_t width = 64, int32_t height = 64)
{
    YBitmap bitmap = Canvas(width, height, Untouched);
    draw(bitmap, YColorOp::Copy, Opaque);
    std::vector<int> map(static_cast<size_t>(width * height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const YColor p = bitmap.PixelAt(x, y);
            map[static_cast<size_t>(x + y * width)] = p == Untouched ? -1 : p.alpha;
        }
    return map;
}

// Visit counts drawn with AddAndOverflow.
std::vector<int> Visits(const Draw& draw, int32_t width = 64, int32_t height = 64)
{
    YBitmap bitmap = Canvas(width, height, YColor(0, 0, 0, 0));
    draw(bitmap, YColorOp::AddAndOverflow, One);
    std::vector<int> map(static_cast<size_t>(width * height));
    for (int32_t i = 0; i < width * height; ++i)
        map[static_cast<size_t>(i)] = bitmap.GetPixels()[i].blue;
    return map;
}

int At(const std::vector<int>& map, int32_t x, int32_t y, int32_t width = 64)
{
    return map[static_cast<size_t>(x + y * width)];
}

Draw Circle(int32_t cx, int32_t cy, int32_t r)
{
    return [=](YBitmap& b, YColorOp op, YColor colour) {
        YDispatchColorOp(op, [&]<YColorOp Op>() { b.DrawCircle<Op>(YVector2DT<int32_t>{cx, cy}, r, colour); });
    };
}

Draw Disc(int32_t cx, int32_t cy, int32_t r)
{
    return [=](YBitmap& b, YColorOp op, YColor colour) {
        YDispatchColorOp(op, [&]<YColorOp Op>() { b.FillCircle<Op>(YVector2DT<int32_t>{cx, cy}, r, colour); });
    };
}

Draw Round(YRectangle q, int32_t r)
{
    return [=](YBitmap& b, YColorOp op, YColor colour) {
        YDispatchColorOp(op, [&]<YColorOp Op>() { b.RoundRectangle<Op>(q.left, q.top, q.right, q.bottom, r, colour); });
    };
}

Draw Rect(YRectangle q)
{
    return [=](YBitmap& b, YColorOp op, YColor colour) {
        YDispatchColorOp(op, [&]<YColorOp Op>() { b.DrawRectangle<Op>(q, colour); });
    };
}

// Draw with a clip rectangle; answers whether the drawing equals the unclipped one inside the
// clip and left every pixel outside it alone.
::testing::AssertionResult ClipsExactly(const Draw& draw, YRectangle clip, int32_t size = 64)
{
    YBitmap whole = Canvas(size, size, Untouched);
    draw(whole, YColorOp::Copy, Opaque);
    YBitmap clipped = Canvas(size, size, Untouched);
    clipped.SetClipRectangle(clip);
    draw(clipped, YColorOp::Copy, Opaque);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const bool inside = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
            const YColor expected = inside ? whole.PixelAt(x, y) : Untouched;
            if (!(clipped.PixelAt(x, y) == expected))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

TEST(YBitmapCircleTest, OutlineRadiusFive)
{
    const std::vector<int> map = Coverage(Circle(20, 20, 5));
    for (auto [x, y] : {std::pair{20, 25}, {20, 15}, {25, 20}, {15, 20}})
        EXPECT_EQ(At(map, x, y), 255) << x << ", " << y;
    EXPECT_EQ(At(map, 21, 25), 229);
    EXPECT_EQ(At(map, 21, 24), 26);
    EXPECT_EQ(At(map, 22, 25), 148);
    EXPECT_EQ(At(map, 22, 24), 107);
    EXPECT_EQ(At(map, 23, 25), 0);
    EXPECT_EQ(At(map, 23, 24), 255);
    for (auto [x, y] : {std::pair{24, 24}, {24, 16}, {16, 24}, {16, 16}})
        EXPECT_EQ(At(map, x, y), 0) << x << ", " << y;
    // The diagonal is drawn once; nothing else is touched inside or beyond the ring.
    const std::vector<int> visits = Visits(Circle(20, 20, 5));
    EXPECT_EQ(At(visits, 24, 24), 1);
    EXPECT_EQ(At(visits, 20, 20), 0);
    EXPECT_EQ(At(visits, 27, 20), 0);
}

TEST(YBitmapCircleTest, OutlineRadiusTwoAndOne)
{
    const std::vector<int> two = Coverage(Circle(20, 20, 2));
    for (auto [x, y] : {std::pair{21, 22}, {21, 18}, {19, 22}, {19, 18}, {22, 21}, {22, 19}, {18, 21}, {18, 19}})
        EXPECT_EQ(At(two, x, y), 186) << x << ", " << y;
    for (auto [x, y] : {std::pair{21, 21}, {21, 19}, {19, 21}, {19, 19}})
        EXPECT_EQ(At(two, x, y), 69) << x << ", " << y;

    const std::vector<int> one = Coverage(Circle(20, 20, 1));
    for (auto [x, y] : {std::pair{20, 21}, {20, 19}, {21, 20}, {19, 20}})
        EXPECT_EQ(At(one, x, y), 255);
    for (auto [x, y] : {std::pair{21, 21}, {21, 19}, {19, 21}, {19, 19}})
        EXPECT_EQ(At(one, x, y), 0);
    EXPECT_EQ(At(one, 20, 20), -1);
}

// The outline is symmetric in all eight octants, and every pixel visited once, for every
// radius (a wrong sign or swapped coordinate in one of the sixteen writes breaks this).
TEST(YBitmapCircleTest, OutlineSymmetricAndVisitedOnce)
{
    for (int32_t r = 1; r <= 30; ++r) {
        const std::vector<int> map = Coverage(Circle(32, 32, r));
        const std::vector<int> visits = Visits(Circle(32, 32, r));
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const int c = At(map, x, y);
                ASSERT_LE(At(visits, x, y), 1) << "r " << r << " at " << x << ", " << y;
                ASSERT_EQ(c, At(map, y, x)) << "r " << r << " at " << x << ", " << y;
                if (x > 0 && y > 0) { // mirrored about x = 32 and y = 32
                    ASSERT_EQ(c, At(map, 64 - x, y)) << "r " << r;
                    ASSERT_EQ(c, At(map, x, 64 - y)) << "r " << r;
                }
            }
    }
}

TEST(YBitmapCircleTest, OutlineRadiusZeroAndNegative)
{
    const std::vector<int> zero = Visits(Circle(20, 20, 0));
    for (int32_t i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(zero[static_cast<size_t>(i)], i == 20 + 20 * 64 ? 4 : 0) << i;
    EXPECT_EQ(At(Coverage(Circle(20, 20, 0)), 20, 20), 255);

    // A negative radius draws the outline of its absolute value...
    EXPECT_EQ(Coverage(Circle(20, 20, -5)), Coverage(Circle(20, 20, 5)));
    // ...but only when its bounding square lies wholly inside the clip rectangle.
    const std::vector<int> cut = Coverage(Circle(2, 20, -5));
    EXPECT_EQ(std::count(cut.begin(), cut.end(), -1), 64 * 64);
    const std::vector<int> positive = Coverage(Circle(2, 20, 5));
    EXPECT_EQ(At(positive, 2, 25), 255);
}

TEST(YBitmapCircleTest, DiscRadiusOneAndThree)
{
    const std::vector<int> one = Coverage(Disc(20, 20, 1));
    EXPECT_EQ(64 * 64 - std::count(one.begin(), one.end(), -1), 9);
    for (auto [x, y] : {std::pair{19, 19}, {21, 19}, {19, 21}, {21, 21}})
        EXPECT_EQ(At(one, x, y), 149);
    for (auto [x, y] : {std::pair{20, 20}, {19, 20}, {21, 20}, {20, 19}, {20, 21}})
        EXPECT_EQ(At(one, x, y), 255);

    const std::vector<int> three = Coverage(Disc(20, 20, 3));
    const int edge[] = {100, 213, 255, 213, 100};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(At(three, 18 + i, 17), edge[i]) << "top " << i;
        EXPECT_EQ(At(three, 18 + i, 23), edge[i]) << "bottom " << i;
        EXPECT_EQ(At(three, 17, 18 + i), edge[i]) << "left " << i;
        EXPECT_EQ(At(three, 23, 18 + i), edge[i]) << "right " << i;
    }
    EXPECT_EQ(At(three, 17, 17), -1);
    EXPECT_EQ(At(three, 18, 18), 255);
    EXPECT_EQ(64 * 64 - std::count(three.begin(), three.end(), -1), 5 + 5 * 7 + 5);
}

TEST(YBitmapCircleTest, DiscRadiusZeroOrNegativeDrawsNothing)
{
    for (int32_t r : {0, -1, -7}) {
        const std::vector<int> visits = Visits(Disc(20, 20, r));
        EXPECT_EQ(std::count(visits.begin(), visits.end(), 0), 64 * 64) << r;
    }
}

TEST(YBitmapCircleTest, DiscFirstClippedRow)
{
    // A clip top above the centre makes the first visible row compute every coverage, so
    // pixels just outside the radius show less than 255 there; below the centre it is an
    // ordinary row again.
    const int32_t r = 20;
    YBitmap above = Canvas(64, 64, Untouched);
    above.SetClipRectangle(YRectangle{0, 32 - r + 1, 63, 63});
    above.FillCircle<YColorOp::Copy>(YVector2DT<int32_t>{32, 32}, r, Opaque);
    const std::vector<int> whole = Coverage(Disc(32, 32, r));
    int lower = 0;
    for (int32_t x = 0; x < 64; ++x)
        if (above.PixelAt(x, 32 - r + 1).alpha < At(whole, x, 32 - r + 1))
            ++lower;
    EXPECT_GT(lower, 0);
    EXPECT_TRUE(ClipsExactly(Disc(32, 32, r), YRectangle{0, 40, 63, 63}));
}

TEST(YBitmapRoundRectangleTest, RadiusTen)
{
    const std::vector<int> map = Coverage(Round(YRectangle{0, 0, 99, 49}, 10), 100, 50);
    auto at = [&](int32_t x, int32_t y) { return At(map, x, y, 100); };
    EXPECT_EQ(at(90, 49), 242);
    EXPECT_EQ(at(90, 48), 13);
    for (int32_t x = 10; x <= 89; ++x) {
        ASSERT_EQ(at(x, 0), 255) << x;
        ASSERT_EQ(at(x, 49), 255) << x;
    }
    EXPECT_EQ(at(9, 0), 242);
    for (int32_t y = 10; y <= 39; ++y) {
        ASSERT_EQ(at(0, y), 255) << y;
        ASSERT_EQ(at(99, y), 255) << y;
    }
    // v = 6: s = 8 exactly, the outer pixel gets 0 and the inner one 255.
    EXPECT_EQ(at(95, 48), 0);
    EXPECT_EQ(at(95, 47), 255);
    // The same mirrored at the top left.
    EXPECT_EQ(at(4, 1), 0);
    EXPECT_EQ(at(4, 2), 255);
}

TEST(YBitmapRoundRectangleTest, RadiusCutToHalfTheSide)
{
    const YRectangle tall{0, 0, 9, 99};
    EXPECT_EQ(Coverage(Round(tall, 20), 10, 100), Coverage(Round(tall, 4), 10, 100));
    EXPECT_NE(Coverage(Round(tall, 20), 10, 100), Coverage(Round(tall, 3), 10, 100));
}

TEST(YBitmapRoundRectangleTest, RadiusOneZeroAndNegative)
{
    // Radius 1: the rectangle's corners come from the arc's end with coverage 0.
    const std::vector<int> one = Coverage(Round(YRectangle{2, 3, 12, 9}, 1));
    for (auto [x, y] : {std::pair{2, 3}, {12, 3}, {2, 9}, {12, 9}})
        EXPECT_EQ(At(one, x, y), 0) << x << ", " << y;
    EXPECT_EQ(At(one, 3, 3), 255);

    // Radius 0: the straight outline; each corner twice, no arc pixel.
    const std::vector<int> zero = Visits(Round(YRectangle{2, 3, 12, 9}, 0));
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const bool edge = (y == 3 || y == 9 || x == 2 || x == 12) && x >= 2 && x <= 12 && y >= 3 && y <= 9;
            const bool corner = (x == 2 || x == 12) && (y == 3 || y == 9);
            ASSERT_EQ(At(zero, x, y), corner ? 2 : edge ? 1 : 0) << x << ", " << y;
        }
    EXPECT_EQ(Visits(Round(YRectangle{2, 3, 12, 9}, -6)), zero);
    // A reversed rectangle cuts the radius below 0: it draws as radius 0 too.
    const std::vector<int> reversed = Visits(Round(YRectangle{12, 3, 2, 9}, 5));
    EXPECT_EQ(At(reversed, 12, 9), 1);
}

TEST(YBitmapRectangleTest, VisitCounts)
{
    struct Case
    {
        const char* name;
        YRectangle rectangle;
        std::function<int(int32_t, int32_t)> expected;
    };
    auto inside = [](int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
        return x >= l && x <= r && y >= t && y <= b;
    };
    auto frame = [&](int32_t x, int32_t y) {
        return inside(x, y, 2, 3, 12, 9) && (y == 3 || y == 9 || x == 2 || x == 12) ? 1 : 0;
    };
    const Case cases[] = {
        {"frame", {2, 3, 12, 9}, frame},
        {"reversed", {12, 9, 2, 3}, frame},
        {"two rows", {2, 3, 12, 4}, [&](int32_t x, int32_t y) { return inside(x, y, 2, 3, 12, 4) ? 1 : 0; }},
        {"one row", {2, 3, 12, 3}, [&](int32_t x, int32_t y) { return inside(x, y, 2, 3, 12, 3) ? 2 : 0; }},
        {"one column",
         {5, 3, 5, 9},
         [&](int32_t x, int32_t y) { return !inside(x, y, 5, 3, 5, 9) ? 0
                                            : (y == 3 || y == 9)      ? 1
                                                                      : 2; }},
    };
    for (const Case& c : cases) {
        const std::vector<int> visits = Visits(Rect(c.rectangle));
        int total = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                ASSERT_EQ(At(visits, x, y), c.expected(x, y)) << c.name << " at " << x << ", " << y;
                total += At(visits, x, y);
            }
        if (c.name == std::string_view("frame")) {
            EXPECT_EQ(total, 32);
        }
    }
}

TEST(YBitmapRectangleTest, StepsAndClip)
{
    // Copy writes the colour exactly, alpha included.
    YBitmap copy = Canvas(16, 16, Untouched);
    copy.DrawRectangle<YColorOp::Copy>(YRectangle{2, 3, 12, 9}, YColor(1, 2, 3, 44));
    EXPECT_EQ(copy.PixelAt(2, 3), YColor(1, 2, 3, 44));
    EXPECT_EQ(copy.PixelAt(5, 5), Untouched);
    // Inverting one row twice at full weight leaves it close to its old colour.
    YBitmap invert = Canvas(16, 16, YColor(100, 100, 100, 255));
    invert.DrawRectangle<YColorOp::Invert>(YRectangle{2, 3, 12, 3}, Opaque);
    EXPECT_NEAR(invert.PixelAt(5, 3).blue, 100, 2);
    EXPECT_NE(invert.PixelAt(5, 3).blue, 155);
    // The clip (4, 5, 8, 7) holds no edge of (2, 3, 12, 9).
    YBitmap clipped = Canvas(16, 16, Untouched);
    clipped.SetClipRectangle(YRectangle{4, 5, 8, 7});
    clipped.DrawRectangle<YColorOp::Copy>(YRectangle{2, 3, 12, 9}, Opaque);
    for (int32_t i = 0; i < 16 * 16; ++i)
        ASSERT_EQ(clipped.GetPixels()[i], Untouched) << i;
}

// Every instance of every shape writes inside the clip rectangle only, and a shape wholly
// outside it writes nothing (run under the sanitizers, also for shapes far off the bitmap).
TEST(YBitmapShapesTest, EveryOperationStaysInsideTheClip)
{
    const YRectangle clip{10, 12, 40, 35};
    const Draw shapes[] = {
        Circle(20, 20, 15),
        Circle(5, 5, 30),
        Disc(20, 20, 15),
        Disc(38, 30, 9),
        Disc(20, 60, 30),
        Round(YRectangle{5, 8, 45, 50}, 12),
        Round(YRectangle{-5, -5, 70, 70}, 40),
        Rect(YRectangle{5, 8, 45, 50}),
        Circle(1000, 20, 5),
        Disc(20, -1000, 5),
        Round(YRectangle{100, 100, 200, 200}, 10),
        Rect(YRectangle{-100, -100, -50, -50}),
        Circle(20, 20, 100000),
        Disc(-2000000000, 0, 2000000000),
    };
    for (YColorOp op : AllOps) {
        for (size_t s = 0; s < std::size(shapes); ++s) {
            YBitmap bitmap = Canvas(64, 64, YColor(120, 60, 30, 160));
            bitmap.SetClipRectangle(clip);
            shapes[s](bitmap, op, YColor(90, 180, 45, 200));
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) {
                        ASSERT_EQ(bitmap.PixelAt(x, y), YColor(120, 60, 30, 160))
                            << static_cast<int>(op) << " shape " << s << " at " << x << ", " << y;
                    }
                }
        }
    }
}

TEST(YBitmapShapesTest, ClippedEqualsUnclipped)
{
    const YRectangle clips[] = {{10, 12, 40, 35}, {0, 0, 20, 63}, {21, 22, 63, 63}};
    for (const YRectangle& clip : clips) {
        EXPECT_TRUE(ClipsExactly(Circle(25, 25, 14), clip));
        EXPECT_TRUE(ClipsExactly(Round(YRectangle{5, 8, 45, 50}, 12), clip));
        EXPECT_TRUE(ClipsExactly(Rect(YRectangle{5, 8, 45, 50}), clip));
    }
}

TEST(YBitmapShapesTest, OperationNoneDrawsNothing)
{
    for (const Draw& draw :
         {Circle(20, 20, 5), Disc(20, 20, 5), Round(YRectangle{1, 1, 30, 30}, 5), Rect({1, 1, 30, 30})}) {
        YBitmap bitmap = Canvas(64, 64, Untouched);
        draw(bitmap, YColorOp::None, Opaque);
        draw(bitmap, static_cast<YColorOp>(17), Opaque);
        for (int32_t i = 0; i < 64 * 64; ++i)
            ASSERT_EQ(bitmap.GetPixels()[i], Untouched);
    }
}

// A palette bitmap has no 4-byte pixels: the kernels must leave its palette, its index
// pointer and its indices alone instead of writing pixels through the palette block.
TEST(YBitmapShapesTest, PaletteBitmapIsLeftAlone)
{
    YColor palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor(static_cast<uint8_t>(i), 1, 2, 255);
    const Draw draws[] = {
        Circle(20, 20, 15),
        Disc(20, 20, 15),
        Round(YRectangle{0, 0, 40, 40}, 5),
        Rect(YRectangle{0, 0, 40, 40}),
        [](YBitmap& b, YColorOp, YColor colour) { b.HorizontalLine<YColorOp::Copy>(0, 30, 40, colour); },
        [](YBitmap& b, YColorOp, YColor colour) { b.VerticalLine<YColorOp::Copy>(30, 0, 40, colour); },
        [](YBitmap& b, YColorOp, YColor colour) { b.HorizontalLineModulate(0, 30, 40, colour, 200); },
        [](YBitmap& b, YColorOp, YColor colour) { b.VerticalLineModulate(30, 0, 40, colour, 200); },
    };
    for (const Draw& draw : draws) {
        YBitmap bitmap;
        bitmap.CreatePalette(48, 48, palette);
        uint8_t* indices = bitmap.GetIndices();
        std::fill_n(indices, 48 * 48, uint8_t{7});
        draw(bitmap, YColorOp::Copy, Opaque);
        ASSERT_EQ(bitmap.GetIndices(), indices);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(bitmap.GetPalette()[i], palette[i]) << i;
        for (int i = 0; i < 48 * 48; ++i)
            ASSERT_EQ(indices[i], 7) << i;
    }
}

} // namespace
