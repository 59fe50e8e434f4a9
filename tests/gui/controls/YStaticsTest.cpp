// Statics, panels and labelled rows on the fill style, with a synthetic font whose glyphs are 5
// wide and 14 tall (metrics are their index: content borders 4 and 5).
#include "gui/controls/YStatics.h"

#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YGuiTestKit.h"
#include "support/YSyntheticFont.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace {

class YStaticsTest : public ::testing::Test
{
protected:
    // The environment is declared first, so it is there before the root panel is built and
    // outlives it.
    YStaticsTest() : font(5, 11, 14, 3), root(nullptr, YString("root"), false)
    {
        static std::once_flag registered;
        // The registration is shared by the whole process while a fixture is built for each test,
        // so it must run once only.
        std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
        environment.style->font = &font;
    }

    // The stream is rewound because writing leaves its position at the end, where there is nothing
    // to read. A failed ASSERT here returns from Load alone and the test goes on.
    void Load(const std::string& xml)
    {
        YMemoryStream stream;
        stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
        stream.Seek(0, YStreamOrigin::Begin);
        ASSERT_TRUE(item.Load(stream));
        root.LoadFromXml(&item);
    }

    YGuiEnvironment environment;
    YSyntheticFont font;
    YXmlItem item;
    YPanel root;
};

TEST_F(YStaticsTest, XmlElementsCreateStaticsWhateverTheirCase)
{
    Load(R"(<panel><Static id="s" text="ab"/><MULTILINESTATIC id="m"/><panel id="p"/></panel>)");
    ASSERT_EQ(root.children.GetCount(), 3);
    // The casts check which class the loader created, not just that a child exists.
    auto* single = dynamic_cast<YStatic*>(root.children[0]);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetContent()->text.ToStdString(), "ab");
    EXPECT_EQ(single->GetContent()->textFlags, 24);
    EXPECT_EQ(single->layoutRatioX, 0);
    auto* multi = dynamic_cast<YStaticMultiLine*>(root.children[1]);
    ASSERT_NE(multi, nullptr);
    // The multi-line static lacks the 16 that is part of the plain static's 24.
    EXPECT_EQ(multi->GetContent()->textFlags, 8);
    auto* panel = dynamic_cast<YPanel*>(root.children[2]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->controlType, 3);
    // The style's default size of the type.
    EXPECT_EQ(panel->width, YFillStyle::DefaultWidth);
}

TEST_F(YStaticsTest, AContainerIsAnUnframedPanelThatStartsAHelpGroup)
{
    Load(R"(<panel><container id="c"><static text="x"/></container></panel>)");
    ASSERT_EQ(root.children.GetCount(), 1);
    auto* container = dynamic_cast<YContainer*>(root.children[0]);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->controlType, YControl::TypeEmpty);
    EXPECT_EQ(container->helpGroup, 1);
    EXPECT_EQ(container->children.GetCount(), 1);
    // Built in code, a container has help group 0; the 1 above comes with loading from XML.
    YContainer plain(&root, YString("plain"));
    EXPECT_EQ(plain.helpGroup, 0);
}

TEST_F(YStaticsTest, AMultiLineStaticWrapsEvenWhenAskedForOneLine)
{
    // Asked for 24, the control keeps only 8, the value with which its content is wrappable.
    YStaticMultiLine multi(&root, YString("m"), YString("ab abcdef"), 24);
    EXPECT_EQ(multi.GetContent()->textFlags, 8);
    EXPECT_TRUE(multi.GetContent()->IsWrappable());
}

TEST_F(YStaticsTest, APlasticStaticReportsItsWidestWord)
{
    YStatic label(&root, YString("s"), YContentRef(YString("ab abcdef abc"), 8), false);
    label.plastic = 1;
    int32_t w = 0, h = 0;
    label.GetContentSize(w, h);
    // The widest word, "abcdef", is 6 x 5 = 30 wide, and the border of 4 is added on both sides.
    // The whole text would need 65. The height is that of one line, 14, plus 5 above and below.
    EXPECT_EQ(w, 30 + 2 * 4);
    EXPECT_EQ(h, 14 + 2 * 5);
}

TEST_F(YStaticsTest, TwoLabelledRowsMakeOneTwoColumnGrid)
{
    YControl gain(&root, YString("Gain"));
    YControl speed(&root, YString("Speed"));
    // The first call creates the grid and the second must find it and append a row, otherwise the
    // root would hold two layouts and the labels would not line up.
    YControl* gainLabel = root.AddLabeledRow(YContentRef(YString("Gain"), 24), &gain);
    YControl* speedLabel = root.AddLabeledRow(YContentRef(YString("Speed"), 24), &speed);
    ASSERT_EQ(root.layouts.GetCount(), 1);
    auto* grid = dynamic_cast<YLayoutGrid*>(root.layouts[0]);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns, 2);
    ASSERT_EQ(grid->rows.GetCount(), 2);
    EXPECT_EQ(grid->rows[0].cells[0], gainLabel);
    EXPECT_EQ(grid->rows[0].cells[1], &gain);
    EXPECT_EQ(grid->rows[1].cells[0], speedLabel);
    EXPECT_EQ(grid->rows[1].cells[1], &speed);
    // The label's name is the control's own name with "Label" added, not the label's text.
    EXPECT_EQ(gainLabel->GetName().ToStdString(), "GainLabel");
    EXPECT_EQ(gain.linkedControl, gainLabel);
    EXPECT_EQ(gain.layoutRatioX, 100);
}

TEST_F(YStaticsTest, AGradientPanelFramesItsEdgesAndFillsTheInside)
{
    YPanelGradient panel(&root, YString("g"), YContentRef());
    environment.style->SetColour(&panel, 0xFF00FF00u); // every style colour: opaque green
    // Which index is chosen does not matter here, as the style colours are all green.
    for (int32_t& edge : panel.edgeIndices)
        edge = 1;
    // Both ends of the gradient are equal, so the inside is one flat colour. The third component
    // is the red one.
    panel.explicitColour1 = YColor(0, 0, 255, 255);
    panel.explicitColour2 = YColor(0, 0, 255, 255);
    // The rectangle is inclusive, so 0..7 by 0..5 covers the whole 8 x 6 bitmap.
    panel.clientRect = {0, 0, 7, 5};
    YBitmap target(8, 6, false);
    // White counts as neither green nor red below, so a pixel that was never painted shows up as
    // '?'.
    target.Fill(0xFFFFFFFFu);
    YControlDrawer drawer(&panel, environment.style);
    drawer.SetBitmap(&target);
    drawer.SetClipRectangle({0, 0, 7, 5});
    panel.PaintContent(&drawer);
    std::string rows;
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const YColor c = target.PixelAt(x, y);
            // The blending kernels round opaque colours down by a step or two.
            rows += c.green >= 250 && c.red <= 5 ? 'g' : c.red >= 250 && c.green <= 5 ? 'r' : '?';
        }
        rows += '\n';
    }
    // The frame is one pixel wide on all four sides, corners included, and the gradient fills the
    // 6 x 4 pixels within it.
    EXPECT_EQ(rows, "gggggggg\ngrrrrrrg\ngrrrrrrg\ngrrrrrrg\ngrrrrrrg\ngggggggg\n");
}

// Counts the calls of the virtual that the panel's own event handling reaches.
class CountingGradient : public YPanelGradient
{
public:
    using YPanelGradient::YPanelGradient;
    void OnPress() override { ++presses; }
    int presses = 0;
};

TEST_F(YStaticsTest, AGradientPanelTurnsALeftPressIntoItsPressAndTheRedOneIsWhiteOnRed)
{
    CountingGradient panel(&root, YString("g"), YContentRef());
    YSystemEvent press{};
    press.type = YSystemEvent::LeftDown;
    panel.OnEvent(&press);
    YSystemEvent release{};
    release.type = YSystemEvent::LeftUp;
    panel.OnEvent(&release);
    // The press and release together count once.
    EXPECT_EQ(panel.presses, 1);

    // The same record could serve several controls, so the panel must not recolour it in place.
    YContentRef shared(YString("alert"), 8);
    YPanelGradientRed red(&root, YString("r"), shared);
    EXPECT_EQ(shared->colourIndex, 0); // the panel's copy changed, not the shared record
    const YContentRef own = red.GetContent();
    // The index is -1 when the explicit colour is set, here opaque white.
    EXPECT_EQ(own->colourIndex, -1);
    EXPECT_EQ(own->explicitColour, 0xFFFFFFFFu);
    EXPECT_EQ(own->borderX, 5);
    EXPECT_EQ(red.explicitColour1, YColor(0x20, 0x20, 0x80, 255));
}

} // namespace
