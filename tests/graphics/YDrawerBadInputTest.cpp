// Every drawing slot of the bitmap drawer with extreme arguments: nothing throws, nothing is
// reported and nothing outside the clip rectangle changes, on a plain target, on a DIB
// target with GDI allowed, on an empty bitmap and without a bitmap. Slots join the table
// below as they are built.
#include "core/YBoundary.h"
#include "core/YList.h"
#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Collects the debug reports raised during a test. It is global so that the hook, a lambda without
// captures, can reach it.
std::vector<std::u16string> g_reports;

// The ends of the 32-bit range. Max - Min does not fit into 32 bits, so a width computed without
// care would overflow.
constexpr int32_t Min = INT32_MIN;
constexpr int32_t Max = INT32_MAX;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// What a slot gets besides the colour and operation.
struct Extreme
{
    // One extreme serves every slot; each slot picks the values its drawing call takes and ignores
    // the others. The name appears in failure messages.
    const char* name;
    YRectangle rectangle;
    YVector2DT<int32_t> point;
    int32_t radius;
    YRectangle sourceRectangle;
    YVector2DT<int32_t> sourcePosition;
    YVector2DT<double> fractional;
    std::vector<YVector2DT<int32_t>> points;
};

// The ordinary entry must stay first, because the last test takes it by position. The others
// combine the ends of the integer range, inverted rectangles, negative and huge radii, and NaN or
// infinite coordinates. A radius of 1 << 30 no longer fits into 32 bits once doubled. The point
// lists include an empty one, single points and a point given twice.
const std::vector<Extreme>& Extremes()
{
    static const std::vector<Extreme> extremes = {
        {"ordinary", {1, 1, 10, 8}, {5, 5}, 3, {0, 0, 3, 3}, {0, 0}, {3.5, 4.5}, {{1, 1}, {9, 7}, {3, 8}}},
        {"everything",
         {Min, Min, Max, Max},
         {Min, Max},
         1 << 30,
         {Min, Min, Max, Max},
         {Min, Min},
         {-1e300, 1e300},
         {{Min, Min}, {Max, Max}, {Min, Max}}},
        {"maximum corner",
         {Max, Max, Max, Max},
         {Max, Max},
         Max,
         {Max, Max, Max, Max},
         {Max, Max},
         {1e18, 1e18},
         {{Max, Max}}},
        {"minimum corner",
         {Min, Min, Min, Min},
         {Min, Min},
         Min,
         {Min, Min, Min, Min},
         {Min, Min},
         {-1e18, -1e18},
         {{Min, Min}}},
        {"inverted", {10, 9, 2, 1}, {8, 6}, 2, {3, 3, 0, 0}, {-3, -2}, {NaN, 1.0}, {}},
        {"huge radius round the target",
         {-5, -5, 20, 20},
         {8, 6},
         1 << 30,
         {-2, -2, 1, 1},
         {-1, 5},
         {Infinity, -Infinity},
         {{3, 3}}},
        {"negative radius", {3, 3, 12, 9}, {7, 6}, -5, {1, 1, 2, 2}, {3, 3}, {-Infinity, NaN}, {{0, 0}, {0, 0}}},
        {"reaching past the edges",
         {-3, -2, 30, 25},
         {0, 11},
         40,
         {-1, 0, 9, 9},
         {2, -4},
         {15.9, -0.5},
         {{-40, 5}, {60, 6}}},
    };
    return extremes;
}

// The pictures and masks that drawing calls read from, built once per test and shared by its
// calls. The palette picture is the exception: it is created again whenever it is asked for.
struct Sources
{
    YBitmap picture{4, 4, false};
    YBitmap empty;
    YBitmap palette;
    YAlphaMask mask;
    YAlphaMask emptyMask;
    Sources()
    {
        // Alpha is 0x80, so the picture is half transparent and blending has something to do.
        picture.Fill(0x80402010u);
        YColor entries[256];
        for (int32_t i = 0; i < 256; ++i)
            entries[i] = YColor(uint8_t(i), 0, 0, 128);
        mask.SetSize(5, 5);
        // One covered pixel in the middle of an otherwise uncovered 5x5 mask. Size and coverage
        // are set before the spans are built.
        mask.SetCoverage(2, 2, 200);
        mask.BuildSpans();
        // A fresh palette picture for each call: drawing converts it.
        paletteEntries.assign(entries, entries + 256);
    }
    YBitmap* Palette()
    {
        // Uses the stored entries, since the constructor's local table is gone by now.
        palette.CreatePalette(3, 3, paletteEntries.data());
        return &palette;
    }
    std::vector<YColor> paletteEntries;
};

// One drawing slot called with an extreme and a source of the given kind (0 a picture, 1 an
// empty bitmap, 2 a palette picture, 3 none).
struct Slot
{
    // A common signature lets the tests call every slot in one loop. A slot leaves out the
    // parameters its drawing call has no use for.
    const char* name;
    // The extreme and the sources are passed by reference and outlive the call, so a slot need not
    // copy them.
    std::function<void(YDrawer&, const Extreme&, Sources&, int32_t source, YColor, YColorOp)> call;
};

YBitmap* SourceOf(Sources& sources, int32_t kind)
{
    // Kinds 0 to 2 yield a bitmap and any other a null pointer, so slots that take a picture are
    // also called without one.
    switch (kind) {
    case 0:
        return &sources.picture;
    case 1:
        return &sources.empty;
    case 2:
        return sources.Palette();
    default:
        return nullptr;
    }
}

YAlphaMask* MaskOf(Sources& sources, int32_t kind)
{
    // There are just two masks, so kinds 2 and 3 both give a null pointer.
    return kind == 0 ? &sources.mask : kind == 1 ? &sources.emptyMask : nullptr;
}

YArray<YVector2DT<int32_t>> PointList(const Extreme& e)
{
    // Converts to the array type the drawing calls take and keeps the order of the points. An
    // extreme without points gives an empty array.
    YArray<YVector2DT<int32_t>> points;
    for (const YVector2DT<int32_t>& point : e.points)
        points.Add(point);
    return points;
}

std::vector<Slot>& Slots()
{
    // A slot added here runs through all the tests below. It must draw nothing for operations 0
    // and 17, or be left out by name in the last test.
    static std::vector<Slot> slots = {
        {"PatBlt", [](YDrawer& d, const Extreme& e, Sources& s, int32_t k, YColor c,
                      YColorOp op) { d.PatBlt(e.rectangle, SourceOf(s, k), e.sourceRectangle, c.alpha, op); }},
        {"BitBlt",
         [](YDrawer& d, const Extreme& e, Sources& s, int32_t k, YColor c, YColorOp op) {
             d.BitBlt(e.rectangle, SourceOf(s, k), e.sourcePosition.x, e.sourcePosition.y, c.alpha, op);
         }},
        {"DrawAlphaMask",
         [](YDrawer& d, const Extreme& e, Sources& s, int32_t k, YColor c, YColorOp op) {
             d.DrawAlphaMask(e.rectangle, MaskOf(s, k), e.sourcePosition.x, e.sourcePosition.y, c, op);
         }},
        {"StretchBlt", [](YDrawer& d, const Extreme& e, Sources& s, int32_t k, YColor c,
                          YColorOp op) { d.StretchBlt(e.rectangle, SourceOf(s, k), e.sourceRectangle, c.alpha, op); }},
        {"StretchBltH",
         [](YDrawer& d, const Extreme& e, Sources& s, int32_t k, YColor c, YColorOp op) {
             d.StretchBltH(e.rectangle, SourceOf(s, k), e.sourceRectangle, c.alpha, op);
         }},
        {"StretchBltV",
         [](YDrawer& d, const Extreme& e, Sources& s, int32_t k, YColor c, YColorOp op) {
             d.StretchBltV(e.rectangle, SourceOf(s, k), e.sourceRectangle, c.alpha, op);
         }},
        {"DrawBitmapAligned",
         [](YDrawer& d, const Extreme& e, Sources& s, int32_t k, YColor c, YColorOp op) {
             // The radius doubles as the alignment argument, so that also receives values such as
             // Min and Max.
             d.DrawBitmapAligned(e.rectangle, SourceOf(s, k), e.sourceRectangle, e.radius, c.alpha, op);
         }},
        {"Rectangle", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                         YColorOp op) { d.Rectangle(e.rectangle, c, op); }},
        {"FillRectangle", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                             YColorOp op) { d.FillRectangle(e.rectangle, c, op); }},
        {"FillRectangleGradient",
         [](YDrawer& d, const Extreme& e, Sources&, int32_t k, YColor c, YColorOp op) {
             // A gradient needs no picture, so the source kind is used to switch the fourth
             // argument between 1 and 2 and both get tested.
             d.FillRectangleGradient(e.rectangle, c, YColor(255, 0, 0, 9), k == 0 ? 1 : 2, op);
         }},
        {"RoundRectangle", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                              YColorOp op) { d.RoundRectangle(e.rectangle, e.radius, c, op); }},
        {"FillRoundRectangle", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                                  YColorOp op) { d.FillRoundRectangle(e.rectangle, e.radius, c, op); }},
        {"Circle", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                      YColorOp op) { d.Circle(e.point.x, e.point.y, e.radius, c, op); }},
        {"FillCircle", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                          YColorOp op) { d.FillCircle(e.point.x, e.point.y, e.radius, c, op); }},
        {"MoveTo and LineTo",
         [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c, YColorOp op) {
             // Sets the start, as LineTo takes just an end point. The lines that follow then lead
             // through the far corner of the rectangle and each of the points.
             d.MoveTo(e.point);
             d.LineTo(YVector2DT<int32_t>{e.rectangle.right, e.rectangle.bottom}, c, op);
             for (const YVector2DT<int32_t>& point : e.points)
                 d.LineTo(point, c, op);
         }},
        {"MoveToAntialiased and LineToAntialiased",
         [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c, YColorOp op) {
             // The integer point is exact as a double, so even Min and Max arrive unchanged.
             d.MoveToAntialiased(YVector2DT<double>{double(e.point.x), double(e.point.y)});
             d.LineToAntialiased(e.fractional, c, op);
             // Ends at an ordinary point after an end that may be NaN, infinite or as far out as
             // 1e300, so drawing must also cope with a bad position left by the previous line.
             d.LineToAntialiased(YVector2DT<double>{7.5, 6.25}, c, op);
         }},
        {"PolyLine", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                        YColorOp op) { d.PolyLine(PointList(e), c, op); }},
        {"FillPolygon", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                           YColorOp op) { d.FillPolygon(PointList(e), c, op); }},
        {"DrawPolyline",
         [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c, YColorOp op) {
             YArray<YVector2DT<double>> curve;
             for (const YVector2DT<int32_t>& point : e.points)
                 curve.Add({double(point.x), double(point.y)});
             // Adds the fractional point last, so the curve holds at least one point even when the
             // extreme lists none.
             curve.Add(e.fractional);
             d.DrawPolyline(curve, c, op);
         }},
        {"GetPixel and SetPixel", [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor c,
                                     YColorOp) { d.SetPixel(e.point, d.GetPixel(e.point) == c ? c : c); }},
        {"DrawSelectionRectangle",
         [](YDrawer& d, const Extreme& e, Sources&, int32_t, YColor, YColorOp) {
             // Takes neither colour nor operation, so the test loops repeat it unchanged. The
             // radius fills the last argument.
             d.DrawSelectionRectangle(e.rectangle.left, e.rectangle.top, e.rectangle.right, e.rectangle.bottom,
                                      e.radius);
         }},
    };
    return slots;
}

class YDrawerBadInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops what an earlier test collected before the hook starts adding again.
        g_reports.clear();
        YTesting::SetDebugReportHook([](const YString& text) { g_reports.push_back(text.ToStdU16()); });
    }
    // Removes the hook, so that later tests outside this fixture do not write to the list.
    void TearDown() override { YTesting::SetDebugReportHook(nullptr); }
};

// Four different channel values, none of which a drawing colour below repeats in full, so a stray
// pixel stands out from the background.
constexpr YColor Untouched(1, 2, 3, 4);
// Leaves a border two pixels wide on each side of the 16x12 target, as the edges are inclusive:
// columns 14 and 15 and rows 10 and 11 lie outside. Changes in that border are what the first test
// looks for.
const YRectangle Clip{2, 2, 13, 9};

// The pixels outside the clip that differ from the background.
std::string ChangedOutsideTheClip(const YBitmap& bitmap)
{
    // Lists the places rather than counting them, so that a failure shows where the drawing went,
    // for example " (14, 3)". An empty text means that the border is intact.
    std::string changed;
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
            const bool inside = x >= Clip.left && x <= Clip.right && y >= Clip.top && y <= Clip.bottom;
            if (!inside && bitmap.PixelAt(x, y) != Untouched)
                changed += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return changed;
}

TEST_F(YDrawerBadInputTest, NoSlotThrowsReportsOrDrawsOutsideTheClip)
{
    // The last value is a plain 17 cast to the type, to see that an operation without a drawing
    // rule is ignored as None is.
    const YColorOp ops[] = {YColorOp::None, YColorOp::Alphablend,     YColorOp::Copy,           YColorOp::Color,
                            YColorOp::Add,  YColorOp::AddAndOverflow, static_cast<YColorOp>(17)};
    // Nearly opaque, fully opaque and fully transparent, since alpha may decide which way a call
    // draws.
    const YColor colours[] = {YColor(10, 20, 30, 240), YColor(200, 100, 0, 255), YColor(9, 9, 9, 0)};
    Sources sources;
    for (const bool dib : {false, true}) {
        // The second round uses a DIB target and also allows GDI, which opens other ways of
        // drawing to the same checks.
        YBitmap bitmap(16, 12, dib);
        YDrawerToYBitmap drawer(&bitmap, dib);
        // A second drawer on top of the first, shifted by -3 and 2. Extreme coordinates meet an
        // added offset here, and the clip of the bitmap must still hold.
        YDrawer view(&drawer, -3, 2);
        for (const Slot& slot : Slots()) {
            for (const Extreme& extreme : Extremes()) {
                // With 8 extremes, 4 sources, 7 operations and 3 colours a slot gets 672 rounds
                // per target, each calling it twice.
                for (int32_t source = 0; source < 4; ++source) {
                    for (const YColorOp op : ops) {
                        for (const YColor colour : colours) {
                            // Restores the background in each round. Otherwise a stray pixel could
                            // come from an earlier call and the message would name the wrong slot.
                            bitmap.Fill(Untouched.GetValue());
                            bitmap.SetClipRectangle(Clip);
                            slot.call(drawer, extreme, sources, source, colour, op);
                            slot.call(view, extreme, sources, source, colour, op);
                            // What happens inside the clip is not judged here. ASSERT stops at the
                            // first fault, so the rounds that follow do not flood the output.
                            ASSERT_EQ(ChangedOutsideTheClip(bitmap), "")
                                << slot.name << ", " << extreme.name << ", source " << source << ", op " << int(op)
                                << (dib ? ", DIB" : "");
                            ASSERT_TRUE(g_reports.empty()) << slot.name << ", " << extreme.name;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(YDrawerBadInputTest, EmptyTargetsDrawNothing)
{
    Sources sources;
    YBitmap empty;
    // The first drawer has a bitmap without pixels and may use GDI; the second has no bitmap at
    // all. Both must accept any call quietly.
    YDrawerToYBitmap onEmpty(&empty, true), withoutBitmap;
    for (const Slot& slot : Slots())
        for (const Extreme& extreme : Extremes())
            for (const YColorOp op : {YColorOp::Alphablend, YColorOp::Copy, YColorOp::Subtract})
                for (YDrawer* drawer : {static_cast<YDrawer*>(&onEmpty), static_cast<YDrawer*>(&withoutBitmap)}) {
                    // The source is the ordinary picture, so the missing target is what is tested,
                    // combined with each extreme.
                    slot.call(*drawer, extreme, sources, 0, YColor(1, 2, 3, 250), op);
                    ASSERT_TRUE(g_reports.empty()) << slot.name << ", " << extreme.name;
                }
}

// Operation 0 and 17 draw nothing and raise nothing, in every slot, on every road.
TEST_F(YDrawerBadInputTest, OperationsZeroAndSeventeenDrawNothing)
{
    Sources sources;
    for (const bool dib : {false, true}) {
        YBitmap bitmap(16, 12, dib);
        YDrawerToYBitmap drawer(&bitmap, dib);
        for (const Slot& slot : Slots()) {
            // Compared by text, so renaming either slot in the table has to be repeated here.
            if (std::string(slot.name) == "GetPixel and SetPixel" || std::string(slot.name) == "DrawSelectionRectangle")
                continue; // they take no operation
            for (const YColorOp op : {YColorOp::None, static_cast<YColorOp>(17)}) {
                bitmap.Fill(Untouched.GetValue());
                // Opens the whole target, so that the check below covers each pixel and no clip
                // can hide a drawing.
                bitmap.ResetClipRectangle();
                // Uses the ordinary extreme and an opaque colour on purpose. With arguments that
                // lie off the target, an untouched bitmap would prove nothing about the operation.
                slot.call(drawer, Extremes()[0], sources, 0, YColor(10, 20, 30, 255), op);
                for (int32_t i = 0; i < 16 * 12; ++i)
                    ASSERT_EQ(bitmap.GetPixels()[i], Untouched) << slot.name << ", op " << int(op);
                ASSERT_TRUE(g_reports.empty());
            }
        }
    }
}

} // namespace
