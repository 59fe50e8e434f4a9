// The textured style's caption instance: made through the start-up's factory for a captioned
// control, brought up to date before every arrangement, kept when the caption goes and released
// when the control leaves; the caption text keeps to the panel's rectangles.
#include "support/YGuiTestKit.h"

#include "gui/core/YControl.h"
#include "gui/styles/YTexturedStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Style = YTexturedStyle;

struct Journal
{
    std::vector<std::string> events;
};

class FakeInstance : public Style::ControlCaptionInstance
{
public:
    FakeInstance(YControl* owner, Journal& journal) : panel(owner, YString("CaptionPanel")), journal_(journal) {}
    ~FakeInstance() override { journal_.events.push_back("deleted"); }

    void Update(Style& style, YControl* control) override
    {
        const bool captioned = style.GetCaptionImage(control->controlType, control->captionType) != nullptr;
        journal_.events.push_back(captioned ? "update" : "hide");
    }
    YControl* GetPanel() override { return &panel; }
    YControl* GetRecordButton(YCaptionButton*) override { return &panel; }
    void Release(YControl*) override { journal_.events.push_back("release"); }

    YControl panel;

private:
    Journal& journal_;
};

Journal* journal = nullptr;

Style::ControlCaptionInstance* MakeFake(YControl* owner, Style&)
{
    journal->events.push_back("made");
    return new FakeInstance(owner, *journal);
}

class YTexturedCaptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        journal = &log;
        Style::captionInstanceFactory = MakeFake;
    }
    void TearDown() override
    {
        Style::captionInstanceFactory = nullptr;
        journal = nullptr;
    }

    Journal log;
};

class TextRecorder : public YRecordingDrawer
{
public:
    void AlignedTextOut(YFont*, YRectangle r, const YString& text, int32_t alignment, YColor colour, YColorOp) override
    {
        calls.push_back("text " + Text(r) + " " + text.ToStdString() + " " + std::to_string(alignment) + " alpha " +
                        std::to_string(colour.alpha));
    }
};

} // namespace

TEST_F(YTexturedCaptionTest, TheInstanceIsMadeOnceForACaptionAndKeptUntilTheControlLeaves)
{
    Style style;
    YControl control(nullptr, YString("c"));
    control.controlType = 3;
    style.PrepareControl(&control);
    EXPECT_TRUE(log.events.empty()); // no caption, no instance

    control.captionType = 2;
    style.PrepareControl(&control);
    style.PrepareControl(&control);
    control.captionType = 0;
    style.PrepareControl(&control);
    EXPECT_EQ(log.events, (std::vector<std::string>{"made", "update", "update", "hide"}));
    ASSERT_NE(Style::FindCaptionInstance(&control), nullptr);
    EXPECT_EQ(style.GetCaptionInstance(&control, nullptr), Style::FindCaptionInstance(&control)->GetPanel());

    log.events.clear();
    style.DetachControl(&control);
    EXPECT_EQ(log.events, (std::vector<std::string>{"release", "deleted"}));
    EXPECT_EQ(Style::FindCaptionInstance(&control), nullptr);
    EXPECT_EQ(style.GetCaptionInstance(&control, nullptr), nullptr);
}

TEST_F(YTexturedCaptionTest, WithoutAFactoryCaptionedControlsGetNoInstance)
{
    Style::captionInstanceFactory = nullptr;
    Style style;
    YControl control(nullptr, YString("c"));
    control.controlType = 2;
    control.captionType = 1;
    style.PrepareControl(&control);
    EXPECT_EQ(Style::FindCaptionInstance(&control), nullptr);
    TextRecorder drawer;
    style.PaintCaptionText(&control, &drawer);
    EXPECT_TRUE(drawer.calls.empty());
}

TEST_F(YTexturedCaptionTest, TheCaptionTextKeepsToThePanelMovedByItsPositionAndTextOffset)
{
    Style style;
    style.disabledAlpha = 0.5f;
    style.panel.captions[1].captiontextoffset = 2;
    style.panel.captions[1].centertext = 0;
    YControl control(nullptr, YString("c"));
    control.controlType = 3;
    control.captionType = 2;
    control.caption = YString("Title");
    style.PrepareControl(&control);
    auto* instance = static_cast<FakeInstance*>(Style::FindCaptionInstance(&control));
    instance->panel.x = 4;
    instance->panel.y = 1;
    instance->panel.contentRect = YRectangle{0, 0, 79, 15};
    instance->panel.layoutRect = YRectangle{0, 0, 49, 15};

    TextRecorder drawer;
    style.PaintCaptionText(&control, &drawer);
    control.enabled = 0;
    style.PaintCaptionText(&control, &drawer);
    EXPECT_EQ(drawer.calls,
              (std::vector<std::string>{"text 4 3 83 18 Title 24 alpha 255", "text 4 3 83 18 Title 24 alpha 127"}));
    style.DetachControl(&control);
}
