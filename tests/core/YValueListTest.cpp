#include "core/YValueList.h"

#include "core/YCharClass.h"
#include "core/YStringList.h"
#include "core/YXmlItem.h"

#include <gtest/gtest.h>

namespace {

using CList = YValueList<const char*, const char* const*, int>;
using SList = YValueList<YString, const YStringList&, int>;

const char* const Channels[17] = {"All", "1",  "2",  "3",  "4",  "5",  "6",  "7", "8",
                                  "9",   "10", "11", "12", "13", "14", "15", "16"};
const char* const Five[5] = {"a", "b", "c", "d", "e"};

YString Text(const YContentRef& content)
{
    return content->text;
}

} // namespace

TEST(YValueListTest, PositionsRoundToTheNearestEntry)
{
    CList v(YValueBinding<int>(0), Channels, 17);
    struct Case
    {
        double x;
        int index;
    };
    for (const Case& c : {Case{0.5, 8}, Case{0.53, 8}, Case{0.54, 9}, Case{0.0, 0}, Case{1.0, 16}}) {
        v.Set01(c.x);
        EXPECT_EQ(v.GetIndex(), c.index) << c.x;
    }
    v.Set01(0.5);
    EXPECT_DOUBLE_EQ(v.Get01(), 0.5);
    EXPECT_EQ(v.GetDisplayText(), YString("8"));
    EXPECT_EQ(Text(v.GetContentFrom01(0.54)), YString("9"));
    EXPECT_EQ(v.GetIndex(), 8);

    CList five(YValueBinding<int>(4), Five, 5);
    EXPECT_TRUE(five.Set01(1.2)); // the rounded index 5 differs from 4
    EXPECT_EQ(five.GetIndex(), 4);
    EXPECT_FALSE(five.Step(1, 7));
    EXPECT_EQ(five.GetIndex(), 4);
    EXPECT_TRUE(five.StepBy(-2));
    EXPECT_EQ(five.GetIndex(), 2);
}

TEST(YValueListTest, ConstructionClipsTheIndexAndTakesItAsDefault)
{
    int outside = -3;
    CList low(YValueBinding<int>(&outside), Five, 5);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(low.GetDefaultIndex(), 0);
    CList high(YValueBinding<int>(10), Five, 5);
    EXPECT_EQ(high.GetIndex(), 4);
    EXPECT_EQ(high.GetDefaultIndex(), 4);

    CList empty(YValueBinding<int>(3), nullptr, 0);
    EXPECT_EQ(empty.GetIndex(), 0);
    EXPECT_TRUE(empty.GetDisplayText().IsEmpty());
    EXPECT_FALSE(empty.Step(1, 0));
    EXPECT_FALSE(empty.Set01(1.0));
    EXPECT_FALSE(empty.SetByIndex(2));
    EXPECT_EQ(empty.GetIndex(), 0);
    EXPECT_EQ(empty.Get01(), 0.0);
    EXPECT_TRUE(Text(empty.GetContentByIndex(0)).IsEmpty());
    YXmlItem item(YString("item"));
    empty.Store(item);
    EXPECT_TRUE(item.GetAttribute(YString("value"), YString("x")).IsEmpty());

    CList one(YValueBinding<int>(0), Five, 1);
    EXPECT_EQ(one.Get01(), 0.0);
}

TEST(YValueListTest, StoresAndLoadsTheEntryName)
{
    CList v(YValueBinding<int>(2), Channels, 17);
    v.SetName(YString("channel"));
    YXmlItem item(YString("item"));
    v.SetByIndex(5);
    v.Store(item);
    EXPECT_EQ(item.GetAttribute(YString("channel")), YString("5"));

    item.SetAttribute(YString("channel"), YString("all"));
    v.Load(item);
    EXPECT_EQ(v.GetIndex(), 0);
    // An unknown name keeps the index.
    v.SetByIndex(7);
    item.SetAttribute(YString("channel"), YString("17"));
    v.Load(item);
    EXPECT_EQ(v.GetIndex(), 7);
    EXPECT_FALSE(v.ParseDisplayText(YString("Omni")));
    // A missing attribute returns to the default.
    YXmlItem empty(YString("item"));
    v.Load(empty);
    EXPECT_EQ(v.GetIndex(), 2);
    EXPECT_EQ(v.GetCharFilter(), &YCharFilter::AllFilter::Instance);
}

TEST(YValueListTest, IndicesFromOutsideAreClippedIntoTheEntries)
{
    CList v(YValueBinding<int>(3), Five, 5);
    EXPECT_FALSE(v.SetByIndex(3));
    EXPECT_TRUE(v.IsSet());
    EXPECT_TRUE(v.SetByIndex(99));
    EXPECT_EQ(v.GetIndex(), 4);
    EXPECT_EQ(v.GetDisplayText(), YString("e"));
    EXPECT_TRUE(v.SetByIndex(-1));
    EXPECT_EQ(v.GetIndex(), 0);
    EXPECT_EQ(Text(v.GetContentByIndex(-1)), YString("a"));
    EXPECT_EQ(Text(v.GetContentByIndex(5)), YString("e"));
    EXPECT_EQ(Text(v.GetContentFrom01(3.0)), YString("e"));
    EXPECT_EQ(Text(v.GetContentFrom01(-1.0)), YString("a"));
    EXPECT_EQ(v.GetContentByIndex(2)->textFlags, 24);
}

namespace {

YString& Upper(YString& out, YValue& value, const YString& typed)
{
    if (typed.IsEmpty())
        out = value.FormatDisplay().ToUpper();
    return out;
}

} // namespace

TEST(YValueListTest, StringListEntriesAndDisplayFunction)
{
    YStringList names;
    names.Add(YString("Low"));
    names.Add(YString("Mid"));
    names.Add(YString("High"));
    SList v(YValueBinding<int>(1), names, 3);
    EXPECT_EQ(v.GetDisplayText(), YString("Mid"));
    EXPECT_TRUE(v.ParseDisplayText(YString("HIGH")));
    EXPECT_EQ(v.GetIndex(), 2);

    v.SetDisplayTextFunction(Upper);
    EXPECT_EQ(v.GetDisplayText(), YString("HIGH"));
    // The stored form stays the entry's name.
    YXmlItem item(YString("item"));
    v.Store(item);
    EXPECT_EQ(item.GetAttribute(YString("value")), YString("High"));
}
