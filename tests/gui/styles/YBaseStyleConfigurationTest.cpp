/*
 * Checks how main colours and resize factors pass between a style's loaded definition and a
 * free-standing configuration item. Reading changes the root of the definition held in the style's
 * archive, while writing fills the item from that root's colours and from the style's own factor
 * members. Both directions need an archive loaded first, so the tests build one in memory.
 */
#include "gui/styles/YBaseStyle.h"

#include "core/YResourceArchive.h"
#include "core/YXmlItem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/YFailureMessage.h"
#include "support/YStyleTestKit.h"

namespace {

// Both factors lie inside the allowed 0.8 to 2.0, so the 1 found after reading comes from the
// reset and not from a limit.
const char* const kColours = "<style maincolor0=\"10203040\" maincolor1=\"11111111\" maincolor2=\"222222\" "
                             "maincolor3=\"33333333\" ResizeX=\"1.5\" ResizeY=\"0.9\"/>";

std::string Attribute(YXmlItem& item, const char* name)
{
    return item.GetAttribute(YString::CopyFromAnsi(name), YString("(none)")).ToStdString();
}

} // namespace

TEST(YBaseStyleConfigurationTest, ReadingChangesOnlyTheGivenColoursAndResetsMissingFactors)
{
    YTestBaseStyle style;
    YLoadStyleArchive(style, YBuildStyleArchive(kColours, {}));
    YXmlItem item(YString("StyleConfiguration"));
    item.SetAttribute(YString("maincolor1"), YString("ABCDEF"));
    style.ReadConfiguration(&item);

    YXmlItem& root = style.GetResources().GetIndex();
    EXPECT_EQ(Attribute(root, "maincolor0"), "10203040");
    EXPECT_EQ(Attribute(root, "maincolor1"), "ABCDEF");
    EXPECT_EQ(Attribute(root, "maincolor2"), "222222");
    EXPECT_EQ(Attribute(root, "maincolor3"), "33333333");
    EXPECT_EQ(Attribute(root, "ResizeX"), "1");
    EXPECT_EQ(Attribute(root, "ResizeY"), "1");

    item.SetAttribute(YString("ResizeX"), YString("1.25"));
    style.ReadConfiguration(&item);
    EXPECT_EQ(Attribute(root, "ResizeX"), "1.25");
}

TEST(YBaseStyleConfigurationTest, WritingCopiesTheDefinitionsColoursAndTheCurrentFactors)
{
    YTestBaseStyle style;
    YLoadStyleArchive(style, YBuildStyleArchive(kColours, {}));
    // These differ from the 1.5 and 0.9 in the definition, so the output shows that the members
    // are the source.
    style.resizeX = 1.25;
    style.resizeY = 2.0 / 3.0;
    YXmlItem item(YString("StyleConfiguration"));
    style.WriteConfiguration(&item);
    EXPECT_EQ(Attribute(item, "maincolor0"), "10203040");
    EXPECT_EQ(Attribute(item, "maincolor2"), "222222");
    EXPECT_EQ(Attribute(item, "ResizeX"), "1.25");
    // Two thirds is written with twelve significant digits.
    EXPECT_EQ(Attribute(item, "ResizeY"), "0.666666666667");

    YTestBaseStyle partial;
    YLoadStyleArchive(partial, YBuildStyleArchive("<style maincolor0=\"10203040\"/>", {}));
    YXmlItem other(YString("StyleConfiguration"));
    // Colours are copied in order and the factors come after them, so the failure at maincolor1
    // leaves maincolor0 in the item and no ResizeX.
    EXPECT_EQ(YFailureMessage([&] { partial.WriteConfiguration(&other); }),
              "Could not find required attribute (maincolor1).");
    EXPECT_EQ(Attribute(other, "maincolor0"), "10203040");
    EXPECT_EQ(Attribute(other, "ResizeX"), "(none)");
}

TEST(YBaseStyleConfigurationTest, BothNeedTheDefinition)
{
    YTestBaseStyle style;
    YXmlItem item(YString("StyleConfiguration"));
    EXPECT_EQ(YFailureMessage([&] { style.ReadConfiguration(&item); }), "Style resources have not been loaded.");
    EXPECT_EQ(YFailureMessage([&] { style.WriteConfiguration(&item); }), "Style resources have not been loaded.");
}

TEST(YBaseStyleConfigurationTest, ResizeFactorsAreKeptToTheSizeRange)
{
    struct Case
    {
        const char* text;
        double factor;
    };
    // "0" and "-3" rise to the lower limit and "50" drops to the upper one. NaN compares false
    // with both limits, so it needs its own way to 1.0, the value for a missing attribute.
    const Case cases[] = {{"0", 0.8}, {"50", 2.0}, {"1.25", 1.25}, {"nan", 1.0}, {"-3", 0.8}, {nullptr, 1.0}};
    for (const Case& c : cases) {
        YXmlItem root(YString("style"));
        if (c.text != nullptr)
            root.SetAttribute(YString("ResizeX"), YString::CopyFromAnsi(c.text));
        EXPECT_EQ(YBaseStyle::ReadResizeFactor(root, YString("ResizeX")), c.factor) << (c.text ? c.text : "none");
    }
}
