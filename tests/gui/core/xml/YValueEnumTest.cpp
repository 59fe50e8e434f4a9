// Value enumerations over the window system's own enumerations.
#include "core/YValueEnum.h"

#include "core/YXmlItem.h"
#include "gui/core/control/YStdTypes.h"
#include "system/YThread.h"

#include <gtest/gtest.h>

namespace {

using Priority = YValueEnum<YThread::Priority>;

YString Text(const YContentRef& content)
{
    return content->text;
}

} // namespace

TEST(YValueEnumTest, LoadsMembersByNameAndUnknownNamesSelectTheFirst)
{
    Priority v(YValueBinding<int>(5));
    v.SetName(YString("priority"));
    EXPECT_EQ(v.GetDefaultIndex(), 5);
    YXmlItem item(YString("item"));
    item.SetAttribute(YString("priority"), YString("normal"));
    v.Load(item);
    EXPECT_EQ(v.GetIndex(), 3);
    EXPECT_EQ(v.GetMember(), YThread::Normal);
    item.SetAttribute(YString("priority"), YString("Fastest"));
    v.Load(item);
    EXPECT_EQ(v.GetIndex(), 0);
    YXmlItem empty(YString("item"));
    v.Load(empty);
    EXPECT_EQ(v.GetIndex(), 5);

    v.Store(item);
    EXPECT_EQ(item.GetAttribute(YString("priority")), YString("Highest"));
    EXPECT_EQ(v.GetCount(), 7);
}

TEST(YValueEnumTest, DefinitionSetsDefaultAndValue)
{
    YXmlItem item(YString("value"));
    item.SetAttribute(YString("value"), YString("center"));
    YValueEnum<YVerticalObjectLayout> onlyValue(YValueBinding<int>(0));
    onlyValue.LoadDefinition(item);
    EXPECT_EQ(onlyValue.GetIndex(), 1);
    EXPECT_EQ(onlyValue.GetDefaultIndex(), 1);

    item.SetAttribute(YString("default"), YString("bottom"));
    YValueEnum<YVerticalObjectLayout> both(YValueBinding<int>(0));
    both.LoadDefinition(item);
    EXPECT_EQ(both.GetIndex(), 1);
    EXPECT_EQ(both.GetDefaultIndex(), 2);
    EXPECT_TRUE(both.SetToDefault());
    EXPECT_EQ(both.GetDisplayText(), YString("Bottom"));
}

TEST(YValueEnumTest, ClipsAndMapsPositions)
{
    YValueEnum<YCheckBoxState> high(YValueBinding<int>(7));
    EXPECT_EQ(high.GetIndex(), 2);
    EXPECT_EQ(high.GetDefaultIndex(), 2);
    YValueEnum<YCheckBoxState> low(YValueBinding<int>(-1));
    EXPECT_EQ(low.GetIndex(), 0);
    EXPECT_FALSE(low.Step(-1, 0));
    EXPECT_FALSE(low.Set01(-0.3));
    EXPECT_TRUE(low.StepBy(5));
    EXPECT_EQ(low.GetIndex(), 2);

    YValueEnum<YStdIcon> icon(YValueBinding<int>(26));
    EXPECT_DOUBLE_EQ(icon.Get01(), 0.5);
    icon.SetByIndex(0);
    EXPECT_TRUE(icon.Set01(0.5));
    EXPECT_EQ(icon.GetIndex(), 26);
    EXPECT_EQ(icon.GetDisplayText(), YString("directory"));
    // Indices from outside are clipped into the members.
    EXPECT_TRUE(icon.SetByIndex(99));
    EXPECT_EQ(icon.GetIndex(), 52);
    EXPECT_EQ(Text(icon.GetContentByIndex(-4)), YString("left"));
    EXPECT_EQ(Text(icon.GetContentFrom01(7.0)), YString("phone"));
}

namespace {

YString& Fixed(YString& out, YValue& value, const YString& typed)
{
    if (typed.IsEmpty())
        out = YString("fixed");
    else
        value.SetByIndex(99);
    return out;
}

} // namespace

TEST(YValueEnumTest, TextGoesThroughTheDisplayFunction)
{
    YValueEnum<YCheckBoxState> v(YValueBinding<int>(1));
    // A list value keeps its index on an unknown name; an enumeration goes to member 0.
    EXPECT_TRUE(v.ParseDisplayText(YString("maybe")));
    EXPECT_EQ(v.GetIndex(), 0);
    v.SetDisplayTextFunction(Fixed);
    EXPECT_EQ(v.ToString(), YString("fixed"));
    v.FromString(YString("on"));
    EXPECT_EQ(v.GetIndex(), 2);
}
