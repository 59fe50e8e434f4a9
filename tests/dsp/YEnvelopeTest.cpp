#include "dsp/YEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "system/YSync.h"

namespace {

std::string Text(const YString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

YEnvelope Make(const std::vector<double>& xs, const std::vector<double>& ys = {})
{
    YEnvelope e;
    for (size_t i = 0; i < xs.size(); ++i)
        e.Points.Add(new YEnvelopePoint(xs[i], i < ys.size() ? ys[i] : 0.0, 0.0));
    return e;
}

void Save(YEnvelope& e, YXmlItem& item)
{
    YStoreContext context(true, &item);
    e.Store(context);
}

void Load(YEnvelope& e, YXmlItem& item)
{
    YStoreContext context(false, &item);
    e.Store(context);
}

std::vector<std::string> AttributeNames(const YXmlItem& item)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < item.GetAttributeCount(); ++i)
        names.push_back(Text(item.GetAttributeAt(i).Name));
    return names;
}

TEST(YEnvelopeStore, FreshEnvelopeSavesOnlyFlagsAndLoadsBack)
{
    YEnvelope e = Make({0, 1}, {0, 1});
    YXmlItem item("Envelope");
    Save(e, item);
    EXPECT_EQ(item.GetAttributeCount(), 0);
    ASSERT_EQ(item.GetSubItemCount(), 2);
    const YXmlItem& first = *item.GetSubItemAt(0);
    const YXmlItem& second = *item.GetSubItemAt(1);
    EXPECT_EQ(Text(first.Name), "Point");
    EXPECT_EQ(AttributeNames(first), (std::vector<std::string>{"Flags"}));
    EXPECT_EQ(Text(first.GetAttribute("Flags")), "12");
    EXPECT_EQ(Text(second.GetAttribute("x")), "1");
    EXPECT_EQ(Text(second.GetAttribute("y")), "1");
    EXPECT_EQ(Text(second.GetAttribute("Flags")), "12");
    EXPECT_EQ(second.GetAttributeCount(), 3);

    YEnvelope back;
    Load(back, item);
    ASSERT_EQ(back.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].x, e[i].x);
        EXPECT_EQ(back[i].y, e[i].y);
        EXPECT_EQ(back[i].Flags, 0x0C);
        EXPECT_EQ(back[i].Type, 1);
    }
}

TEST(YEnvelopeStore, TypeIsWrittenOnlyWhenItDiffersFromTheCurvatureDefault)
{
    struct Case
    {
        double c;
        int32_t type;
        const char* written; // null: no "Type"
    } cases[] = {{0.3, 2, nullptr}, {0.3, 1, "Mode 2"}, {0.0, 1, nullptr}, {0.0, 9, "Saw"}};
    for (const Case& k : cases) {
        YEnvelope e = Make({0.5});
        e[0].c = k.c;
        e[0].Type = k.type;
        YXmlItem item("E");
        Save(e, item);
        YXmlItem& point = *item.GetSubItemAt(0);
        if (k.written == nullptr)
            EXPECT_FALSE(point.HasAttribute("Type")) << k.type;
        else
            EXPECT_EQ(Text(point.GetAttribute("Type")), k.written);
        YEnvelope back;
        Load(back, item);
        EXPECT_EQ(back[0].Type, k.type);
    }
}

TEST(YEnvelopeStore, PointLoadingRules)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        uint8_t flags;
        double c;
        int32_t type;
    } cases[] = {
        {{{"fixed", "1"}}, 0x0D, 0.0, 1},
        {{}, 0x0C, 0.0, 1},
        {{{"Flags", "0"}, {"c", "5"}}, 0x00, 1.0, 2},
        {{{"Flags", "0"}, {"c", "-7"}, {"Type", "Stairs"}}, 0x00, -1.0, 7},
        {{{"Flags", "258"}, {"Type", "No such type"}}, 0x02, 0.0, 0},
        {{{"Flags", "0"}, {"c", "nan"}}, 0x00, 0.0, 1},
    };
    for (const Case& k : cases) {
        YXmlItem item("E");
        YXmlItem* point = item.AddSubItem("Point");
        for (const auto& [name, value] : k.attributes)
            point->SetAttribute(YString::BorrowStatic(name), YString::BorrowStatic(value));
        YEnvelope e;
        Load(e, item);
        ASSERT_EQ(e.GetCount(), 1);
        EXPECT_EQ(e[0].Flags, k.flags);
        EXPECT_EQ(e[0].c, k.c);
        EXPECT_EQ(e[0].Type, k.type);
    }
}

TEST(YEnvelopeStore, LockSidesKeepsOneSmoothingLength)
{
    YEnvelope e = Make({0.5});
    e[0].SmoothX1 = 0.25;
    e[0].SmoothX2 = 0.75;
    e[0].SmoothingType = 1;
    YXmlItem item("E");
    Save(e, item);
    YXmlItem& point = *item.GetSubItemAt(0);
    EXPECT_FALSE(point.HasAttribute("SmoothX2"));
    EXPECT_EQ(Text(point.GetAttribute("SmoothingType")), "Mode 2");
    YEnvelope back;
    Load(back, item);
    EXPECT_EQ(back[0].SmoothX2, 0.25);
    EXPECT_EQ(back[0].SmoothingType, 1u);

    e[0].Flags = 0;
    YXmlItem free("E");
    Save(e, free);
    Load(back, free);
    EXPECT_EQ(back[0].SmoothX2, 0.75);
}

TEST(YEnvelopeStore, SettingsAndRangesRoundTrip)
{
    YEnvelope e = Make({-2, 3}, {-1, 4});
    e.MinX = -2;
    e.MaxX = 3;
    e.MinY = -1;
    e.MaxY = 4;
    e.SnapToGridY = true;
    e.OverrideUnitsX = 7;
    YXmlItem plain("E");
    Save(e, plain);
    EXPECT_EQ(AttributeNames(plain), (std::vector<std::string>{"OverrideUnitsX", "SnapToGridY"}));

    e.StoreRanges = true;
    YXmlItem ranged("E");
    Save(e, ranged);
    EXPECT_EQ(Text(ranged.GetAttribute("MinX")), "-2");
    YEnvelope back;
    back.StoreRanges = true;
    Load(back, ranged);
    EXPECT_EQ(back.MinX, -2);
    EXPECT_EQ(back.MaxY, 4);
    EXPECT_TRUE(back.SnapToGridY);
    EXPECT_EQ(back.OverrideUnitsX, 7);
    EXPECT_EQ(back[0].x, -2);
    EXPECT_EQ(back[1].y, 4);

    // Without StoreRanges the range attributes are neither read nor trusted.
    YEnvelope plainBack;
    Load(plainBack, ranged);
    EXPECT_EQ(plainBack.MinX, 0);
    EXPECT_EQ(plainBack[0].x, 0);
    EXPECT_EQ(plainBack[1].y, 1);
}

TEST(YEnvelopeStore, BooleansKeepTheLowByte)
{
    YXmlItem item("E");
    item.SetAttribute("DrawingMode", YString("256"));
    item.SetAttribute("SnapToGridX", YString("257"));
    YEnvelope e;
    Load(e, item);
    EXPECT_FALSE(e.DrawingMode);
    EXPECT_TRUE(e.SnapToGridX);
}

// Stored ranges that are empty, reversed or not numbers are repaired, then the points fit.
TEST(YEnvelopeValidate, RepairsBrokenRanges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double lo, hi, wantLo, wantHi;
    } cases[] = {{2, 2, 2, 4},   {5, 1, 1, 5},   {-8, -8, -8, 0},
                 {0, inf, 0, 1}, {nan, 1, 0, 1}, {-1.7e308, 1.7e308, 0, 1}};
    for (const Case& k : cases) {
        YEnvelope e = Make({k.lo, 0.5, k.hi}, {k.lo, 0.5, k.hi});
        e.MinX = k.lo;
        e.MaxX = k.hi;
        e.MinY = k.lo;
        e.MaxY = k.hi;
        e.Validate();
        EXPECT_EQ(e.MinX, k.wantLo) << k.lo << " " << k.hi;
        EXPECT_EQ(e.MaxX, k.wantHi);
        EXPECT_EQ(e.MinY, k.wantLo);
        EXPECT_EQ(e.MaxY, k.wantHi);
        EXPECT_GT(e.MaxX - e.MinX, 0.0);
        for (int32_t i = 0; i < e.GetCount(); ++i) {
            EXPECT_GE(e[i].x, e.MinX);
            EXPECT_LE(e[i].x, e.MaxX);
            EXPECT_GE(e[i].y, e.MinY);
            EXPECT_LE(e[i].y, e.MaxY);
            if (i > 0) {
                EXPECT_LT(e[i - 1].x, e[i].x);
            }
        }
    }

    // The same through loading: a stored MaxX below MinX.
    YXmlItem item("E");
    item.SetAttribute("MinX", YString("1"));
    item.SetAttribute("MaxX", YString("1"));
    item.SetAttribute("MaxY", YString("-3"));
    item.AddSubItem("Point")->SetAttribute("x", YString("nan"));
    YEnvelope loaded;
    loaded.StoreRanges = true;
    Load(loaded, item);
    EXPECT_EQ(loaded.MinX, 1);
    EXPECT_EQ(loaded.MaxX, 2);
    EXPECT_EQ(loaded.MinY, -3);
    EXPECT_EQ(loaded.MaxY, 0);
    EXPECT_EQ(loaded[0].x, 1);
    EXPECT_EQ(loaded[0].y, 0);
}

TEST(YEnvelopeValidate, MovesOutOfOrderPointsAndSorts)
{
    YEnvelope e = Make({0.5, 0.2, 0.8});
    e.Validate();
    ASSERT_EQ(e.GetCount(), 3);
    EXPECT_EQ(e[0].x, 0.2 - 1e-10);
    EXPECT_EQ(e[1].x, 0.2);
    EXPECT_EQ(e[2].x, 0.8);

    // Clamped into the range first.
    YEnvelope c = Make({-3, 0.5, 9}, {2, -2, 0.5});
    c.Validate();
    EXPECT_EQ(c[0].x, 0);
    EXPECT_EQ(c[2].x, 1);
    EXPECT_EQ(c[0].y, 1);
    EXPECT_EQ(c[1].y, 0);

    // Order is kept over a range so wide that MaxX + 1 is MaxX.
    YEnvelope wide = Make({4e300, 1e300, 5e300});
    wide.MaxX = 1e301;
    wide.MaxY = 1e301;
    wide.Validate();
    EXPECT_LE(wide[0].x, wide[1].x); // 1e-10 is below the spacing of doubles there
    EXPECT_LT(wide[1].x, wide[2].x);
    EXPECT_EQ(wide[2].x, 5e300);

    // Pushed past MaxX by the step: deleted, not clamped.
    YEnvelope d = Make({0.5, 1, 1});
    d[1].Flags |= YEnvelopePoint::Locked;
    d.Validate();
    ASSERT_EQ(d.GetCount(), 2);
    EXPECT_EQ(d[0].x, 0.5);
    EXPECT_EQ(d[1].x, 1);

    // End points and locked points keep their x.
    YEnvelope f = Make({0.3, 0.3, 0.7});
    f[0].Flags |= YEnvelopePoint::FirstEnd;
    f[2].Flags |= YEnvelopePoint::Locked;
    f.Validate();
    EXPECT_EQ(f[0].x, 0.3);
    EXPECT_EQ(f[1].x, 0.3 + 1e-10);
    EXPECT_EQ(f[2].x, 0.7);
}

TEST(YEnvelopeValidate, SortPutsBothFlaggedPointsFirstAmongEqualX)
{
    YEnvelope e = Make({0.9, 0.5, 0.5, 0.1});
    e[1].Flags |= YEnvelopePoint::FirstEnd | YEnvelopePoint::LastEnd;
    e[1].y = 7;
    e.SortPoints();
    EXPECT_EQ(e[0].x, 0.1);
    EXPECT_EQ(e[1].y, 7);
    EXPECT_EQ(e[2].x, 0.5);
    EXPECT_EQ(e[3].x, 0.9);
}

TEST(YEnvelopeQueries, FindPoint)
{
    YEnvelope e = Make({0, 0.5, 1});
    const std::pair<double, int32_t> cases[] = {{-0.1, -1}, {0, 0}, {0.25, 0}, {0.5, 1}, {0.99, 1}, {1, 3}, {5, 3}};
    for (const auto& [x, index] : cases)
        EXPECT_EQ(e.FindPoint(x), index) << x;
    EXPECT_EQ(YEnvelope().FindPoint(0.3), 0);
}

TEST(YEnvelopeQueries, PointAndSmoothingRanges)
{
    YEnvelope e = Make({0, 0.4, 1});
    double lo = 0, hi = 0;
    e[1].Flags = 0;
    e.GetPointRange(1, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.2);
    EXPECT_DOUBLE_EQ(hi, 0.7);
    e[1].Flags = YEnvelopePoint::Proportional;
    e.GetPointRange(1, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.2);
    EXPECT_DOUBLE_EQ(hi, 0.6);
    e[0].Flags = 0;
    e.GetPointRange(0, lo, hi);
    EXPECT_DOUBLE_EQ(lo, -0.2);
    EXPECT_DOUBLE_EQ(hi, 0.2);
    e[2].Flags = 0;
    e.GetPointRange(2, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.7);
    EXPECT_DOUBLE_EQ(hi, 1.3);

    e[1].Flags = YEnvelopePoint::LockSides;
    e[1].SmoothX1 = 0.5;
    e[1].SmoothX2 = 0;
    double l = 0, r = 0;
    e.GetSmoothingRange(1, l, r);
    EXPECT_DOUBLE_EQ(l, 0.3);
    EXPECT_DOUBLE_EQ(r, 0.55);
}

TEST(YEnvelopeEditing, SelectionDuplicatesEndPointsAndCopies)
{
    YEnvelope e;
    e.AddEndPoints(0.25, 0.75);
    ASSERT_EQ(e.GetCount(), 2);
    EXPECT_EQ(e[1].x, 1);
    EXPECT_EQ(e[1].y, 0.75);
    EXPECT_EQ(e[1].Flags, 0x0D);
    e.Points.Insert(1, new YEnvelopePoint(0.5, 0.5, 0));
    e.Points.Insert(1, new YEnvelopePoint(0.5, 0.5, 0));
    e.RemoveDuplicatePoints();
    EXPECT_EQ(e.GetCount(), 3);

    e.SelectAll();
    EXPECT_EQ(e.CountSelected(), 3);
    YEnvelope copy(e);
    e.DeleteSelected();
    EXPECT_EQ(e.GetCount(), 2); // the end points stay
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_NE(&copy[0], &e[0]);
    copy.DeselectAll();
    EXPECT_EQ(copy.CountSelected(), 0);
    e = copy;
    EXPECT_EQ(e.GetCount(), 3);
    EXPECT_THROW(e.Points.RemoveAt(3), YException);
}

TEST(YEnvelopeEditing, GetValueAt)
{
    EXPECT_EQ(YEnvelope().GetValueAt(0.3), 0.5);
    YEnvelope e = Make({0, 1}, {0, 1});
    EXPECT_EQ(e.GetValueAt(0.25), 0.25);
}

TEST(YEnvelopeQueries, FindSortedDouble)
{
    const double a[] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5};
    struct Case
    {
        int32_t first, last;
        double key;
        bool upper;
        int32_t want;
    } cases[] = {{3, 2, 0.1, false, -1}, {2, 2, 0.9, false, 2}, {1, 5, 0.05, true, 1},  {1, 5, 0.1, true, 1},
                 {0, 5, 0.5, false, 5},  {0, 5, 9.0, true, 5},  {0, 5, 0.3, false, 3},  {0, 5, 0.25, false, 2},
                 {0, 5, 0.25, true, 3},  {0, 5, 0.45, true, 5}, {0, 5, 0.01, false, 0}, {0, 4, 0.2, true, 2}};
    for (const Case& k : cases)
        EXPECT_EQ(YFindSortedDouble(k.first, k.last, a, k.key, k.upper), k.want) << k.key << " " << k.upper;
}

struct Owner : YEnvelopePresetBase
{
    YEnvelope envelope;
    YLock lock;
    int loaded = 0;
    YEnvelope* GetEnvelope() override { return &envelope; }
    YSynchronizer* GetLock() override { return &lock; }
    void OnEnvelopeLoaded() override { ++loaded; }
};

TEST(YEnvelopePreset, LoadPresetLoadsUnderTheLockAndNotifies)
{
    YEnvelope source = Make({0.25, 0.75}, {1, 0});
    YXmlItem item("Preset");
    Save(source, item);
    item.SetAttribute("minx", YString("5")); // written by preset saving, never read back
    Owner owner;
    EXPECT_TRUE(owner.LoadPreset(item));
    EXPECT_EQ(owner.loaded, 1);
    ASSERT_EQ(owner.envelope.GetCount(), 2);
    EXPECT_EQ(owner.envelope[0].x, 0.25);
    EXPECT_EQ(owner.envelope.MinX, 0);
}

TEST(YEnvelopePreset, SavedPresetCarriesTheRangeAndLoadingLeavesItToThePoints)
{
    Owner source;
    source.envelope = Make({0.25, 0.75}, {1, 0});
    source.envelope.MinX = -2;
    source.envelope.MaxX = 4;
    source.envelope.MinY = 0.5;
    source.envelope.MaxY = 8;
    YXmlItem item("Preset");
    EXPECT_TRUE(source.SavePreset(item));
    const char* names[] = {"minx", "maxx", "miny", "maxy"};
    const double values[] = {-2, 4, 0.5, 8};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(item.GetAttribute(YString::CopyFromAnsi(names[i])).ToDouble(), values[i]) << names[i];
    ASSERT_NE(item.FindSubItem(YString("Point")), nullptr);

    Owner target;
    EXPECT_TRUE(target.LoadPreset(item));
    ASSERT_EQ(target.envelope.GetCount(), 2);
    EXPECT_EQ(target.envelope[1].x, 0.75);
    EXPECT_EQ(target.envelope.MinX, 0);
    EXPECT_EQ(target.envelope.MaxY, 1);
}

} // namespace

TEST(YEnvelopeEditing, LoadsAndAssignmentsCountAGenerationThatCopiesDoNotShare)
{
    YEnvelope e;
    e.Points.Add(new YEnvelopePoint(0.5, 0.5, 0.0));
    const uint32_t start = e.Generation.value;
    YXmlItem item(YString("e"));
    {
        YStoreContext save(true, &item);
        e.Store(save);
    }
    {
        YStoreContext load(false, &item);
        e.Store(load);
    }
    EXPECT_EQ(e.Generation.value, start + 1);
    const YEnvelope copy(e);
    EXPECT_EQ(copy.Generation.value, 0u);
    e = copy;
    EXPECT_EQ(e.Generation.value, start + 2);
    // Point edits in place are not replacements.
    e[0].y = 0.25;
    e.Validate();
    EXPECT_EQ(e.Generation.value, start + 2);
}
