// Building controls and layouts from XML descriptions through the creator registry.
#include "gui/core/xml/YXmlLoader.h"

#include "core/YXmlItem.h"
#include "gui/core/xml/YElementCreators.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "support/YFailureMessage.h"
#include "support/YGuiTestKit.h"
#include "core/YValue.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class YXmlLoaderTest : public ::testing::Test
{
protected:
    YXmlLoaderTest() : root(nullptr, YString("root")) {}

    // Applies the description (its root element) to root.
    void Load(const std::string& xml)
    {
        YMemoryStream stream;
        stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
        stream.Seek(0, YStreamOrigin::Begin);
        ASSERT_TRUE(item.Load(stream));
        root.LoadFromXml(&item);
    }

    YControl* Child(const char* id)
    {
        for (YControl* child : root.children)
            if (child->GetName().ToStdString() == id)
                return child;
        return nullptr;
    }

    YGuiEnvironment environment;
    YXmlItem item;
    YControl root;
};

TEST_F(YXmlLoaderTest, ElementNamesMatchWithoutCaseAndUnknownElementsAreSkippedWhole)
{
    Load(R"(<panel><OVERLAY><Control id="a"/></OVERLAY><unknown><control id="b"/></unknown></panel>)");
    ASSERT_EQ(root.layouts.GetCount(), 1);
    auto* overlay = dynamic_cast<YLayoutSwitch*>(root.layouts[0]);
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->children.GetCount(), 1);
    EXPECT_EQ(overlay->children[0], Child("a"));
    EXPECT_EQ(Child("b"), nullptr);
    EXPECT_EQ(root.children.GetCount(), 1);
}

TEST_F(YXmlLoaderTest, AnOverlaySwitchesBetweenItsControlsAndLeavesTheOthers)
{
    Load(R"(<panel><top><control id="bar"/></top><overlay><control id="a"/><control id="b"/></overlay></panel>)");
    ASSERT_EQ(root.layouts.GetCount(), 2);
    auto* overlay = dynamic_cast<YLayoutSwitch*>(root.layouts[1]);
    ASSERT_NE(overlay, nullptr);
    root.liveUpdate = 1;
    overlay->ShowControl(Child("b"), true);
    EXPECT_FALSE(Child("a")->visible);
    EXPECT_TRUE(Child("b")->visible);
    EXPECT_TRUE(Child("bar")->visible);
    EXPECT_EQ(root.liveUpdate, 1);
}

TEST_F(YXmlLoaderTest, ControlsGoToTheNewestLayoutUnlessTheyBecomeTheClientControl)
{
    Load(R"(<panel><vertical><control id="first"/><control id="client" clientlayout="1"/>)"
         R"(<horizontal/><control id="late"/></vertical></panel>)");
    ASSERT_EQ(root.layouts.GetCount(), 2);
    EXPECT_EQ(root.clientControl, Child("client"));
    YLayout* vertical = root.layouts[0];
    YLayout* horizontal = root.layouts[1];
    ASSERT_EQ(vertical->children.GetCount(), 1);
    EXPECT_EQ(vertical->children[0], Child("first"));
    ASSERT_EQ(horizontal->children.GetCount(), 1);
    EXPECT_EQ(horizontal->children[0], Child("late"));
}

TEST_F(YXmlLoaderTest, AGridSpanKeepsTheCellsItCovers)
{
    Load(R"(<panel><grid columns="3"><control id="a"/><control id="b" hspan="2"/><control id="c"/></grid></panel>)");
    auto* grid = dynamic_cast<YLayoutGrid*>(root.layouts[0]);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rows.GetCount(), 2);
    EXPECT_EQ(grid->rows[0].cells[0], Child("a"));
    EXPECT_EQ(grid->rows[0].cells[1], Child("b"));
    EXPECT_EQ(grid->rows[0].cells[2], nullptr);
    EXPECT_EQ(grid->rows[1].cells[0], Child("c"));
    EXPECT_EQ(YLayoutGrid::GetColumnSpan(Child("b")), 2);
}

TEST_F(YXmlLoaderTest, CornerTargetsChooseASlotOrABand)
{
    Load(R"(<panel><corner><control id="a" target="CORNER2"/><control id="b" target="corner2"/>)"
         R"(<control id="c" target="Left" space="7"/></corner></panel>)");
    auto* corner = dynamic_cast<YLayoutCorner*>(root.layouts[0]);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->corners[2], Child("b"));
    ASSERT_EQ(corner->leftBand.children.GetCount(), 1);
    EXPECT_EQ(corner->leftBand.children[0], Child("c"));
    EXPECT_EQ(Child("c")->layoutSpace, 7);
}

TEST_F(YXmlLoaderTest, OccupyBorderReadsItsBottomFromY2ElseY1)
{
    Load(R"(<panel><occupyborder x1="4" y1="6" x2="8"/><occupyborder x1="4" y1="6" x2="8" y2="9"/></panel>)");
    auto* first = dynamic_cast<YLayoutOccupyBorder*>(root.layouts[0]);
    auto* second = dynamic_cast<YLayoutOccupyBorder*>(root.layouts[1]);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ((std::vector<int32_t>{first->marginLeft, first->marginTop, first->marginRight, first->marginBottom}),
              (std::vector<int32_t>{4, 6, 8, 6}));
    EXPECT_EQ(second->marginBottom, 9);
}

TEST_F(YXmlLoaderTest, BadDescriptionsFailClearlyAndKeepWhatWasBuilt)
{
    struct Case
    {
        const char* xml;
        const char* message;
        int32_t code = 0;
    };
    const Case cases[] = {
        {R"(<panel><corner><control id="kept" target="middle"/></corner></panel>)",
         "Invalid target for corner layout."},
        {R"(<panel><corner><control id="kept"/></corner></panel>)", "Could not find required attribute (target)."},
        {R"(<panel><occupyborder><control id="kept"/></occupyborder></panel>)",
         "Service \"add control to occupy-space layout\" is not implemented.", 1},
        {R"(<panel><control id="kept" layoutplacement="middle"/></panel>)",
         "Invalid YAlignment identifier to parse (middle)."},
    };
    for (const Case& c : cases) {
        YControl control(nullptr, YString("holder"));
        YMemoryStream stream;
        stream.Write(c.xml, static_cast<int32_t>(std::strlen(c.xml)));
        stream.Seek(0, YStreamOrigin::Begin);
        YXmlItem description;
        ASSERT_TRUE(description.Load(stream));
        EXPECT_EQ(YExpectFailure(c.code, [&] { control.LoadFromXml(&description); }), c.message) << c.xml;
        ASSERT_EQ(control.children.GetCount(), 1) << c.xml;
        EXPECT_EQ(control.children[0]->GetName().ToStdString(), "kept");
    }
}

TEST_F(YXmlLoaderTest, NumbersThatAreNotNumbersReadAsZeroAndShowHelpDefaultsOn)
{
    root.captionOptions = 0;
    Load(R"(<panel sizex="12px" layoutratiox="x"><vertical layoutspace="big"/></panel>)");
    EXPECT_EQ(root.width, 12);
    EXPECT_EQ(root.layoutRatioX, 0);
    EXPECT_EQ(root.layouts[0]->extraSpacing, 0);
    EXPECT_EQ(root.captionOptions, 8);
}

TEST(YXmlLoaderValueTest, AValueNeedsItsTypeAndAnUnknownTypeGivesNone)
{
    YXmlItem item(YString("value"));
    EXPECT_EQ(YFailureMessage([&] { delete YControl::YXmlLoader::CreateValue(item); }),
              "Could not find required attribute (type).");
    item.SetAttribute(YString("type"), YString("nosuchvalue"));
    EXPECT_EQ(YControl::YXmlLoader::CreateValue(item), nullptr);
    item.SetAttribute(YString("type"), YString("INT32"));
    std::unique_ptr<YValue> value(YControl::YXmlLoader::CreateValue(item));
    EXPECT_NE(value, nullptr);
}

} // namespace
