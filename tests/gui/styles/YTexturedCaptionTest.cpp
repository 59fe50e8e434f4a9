// The textured style's caption instance: made through the styles' services for a captioned
// control, brought up to date before every arrangement, kept when the caption goes and released
// when the control leaves; the caption text keeps to the panel's rectangles.
#include "support/YGuiTestKit.h"
#include "support/YScopedServices.h"
#include "support/YSyntheticFont.h"

#include "gui/core/control/YControl.h"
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

// The styles' services with the fake caption instances.
class FakeCaptions final : public YScopedServices<YStyleServices>
{
public:
    Style::ControlCaptionInstance* CreateCaptionInstance(YControl* owner, Style& style) override
    {
        return MakeFake(owner, style);
    }
    bool ConfigureStyle(YControl* owner, YBaseStyle& style, bool textured) override
    {
        return previous != nullptr && previous->ConfigureStyle(owner, style, textured);
    }
};

class YTexturedCaptionTest : public ::testing::Test
{
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }

    Journal log;
    FakeCaptions captions;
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
    YStyleServices::Install(nullptr);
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

namespace {

// Text calls with their font, and the synthetic font for every standard font the content
// asks for; metrics are 0.
class FontTextRecorder : public TextRecorder
{
public:
    YFont* GetStdFont(int32_t index) override
    {
        fonts.push_back(index);
        return &font;
    }
    int32_t GetMetric(int32_t) override { return 0; }
    void AlignedTextOut(YFont* f, YRectangle r, const YString& text, int32_t alignment, YColor colour,
                        YColorOp op) override
    {
        TextRecorder::AlignedTextOut(f, r, text, alignment, colour, op);
        colours.push_back(colour.GetValue());
    }

    YSyntheticFont font;
    std::vector<int32_t> fonts;
    std::vector<uint32_t> colours;
};

} // namespace

TEST_F(YTexturedCaptionTest, ARichCaptionIsDrawnFromAPrivateCopyInTheCaptionsFontAndColourCentred)
{
    Style style;
    Style::CaptionImage& q = style.panel.captions[1];
    q.captionfont = 3;
    q.captiontextcolor = YColor(10, 20, 30, 200);
    YControl control(nullptr, YString("c"));
    control.controlType = 3;
    control.captionType = 2;
    const YContentRef rich(YString("Rich"), 8);
    rich->colourIndex = 2;
    control.SetCaptionContent(rich);
    style.PrepareControl(&control);
    auto* instance = static_cast<FakeInstance*>(Style::FindCaptionInstance(&control));
    instance->panel.contentRect = YRectangle{0, 0, 99, 15};
    instance->panel.layoutRect = YRectangle{0, 0, 59, 15};

    FontTextRecorder drawer;
    style.PaintCaptionText(&control, &drawer);
    // "Rich" is 24 wide: its box centred in the 60 free pixels, the text left in the box.
    // The clip to the rectangle around the text, 10 high and vertically centred.
    EXPECT_EQ(drawer.calls.size(), 3u);
    EXPECT_EQ(drawer.calls.size() > 1 ? drawer.calls[1] : "", "text 18 3 41 12 Rich 8 alpha 200");
    EXPECT_EQ(drawer.colours, (std::vector<uint32_t>{YColor(10, 20, 30, 200).GetValue()}));
    EXPECT_EQ(drawer.fonts.back(), 3);
    // The shared record is left as it was.
    EXPECT_EQ(rich->colourIndex, 2);
    EXPECT_EQ(rich->alignment, YContentData::DefaultAlignment);

    YContentRef back;
    control.GetCaptionContent(back);
    EXPECT_EQ(back.Get(), rich.Get());
    control.SetCaptionContent(YContentRef());
    control.caption = YString("Plain");
    control.GetCaptionContent(back);
    EXPECT_EQ(back->GetText().ToStdString(), "Plain");
    EXPECT_EQ(back->textFlags, YControl::CaptionTextFlags);
    style.DetachControl(&control);
}

TEST_F(YTexturedCaptionTest, ATextWiderThanTheSpaceBesideTheButtonsStartsAtItsLeft)
{
    Style style;
    YControl control(nullptr, YString("c"));
    control.controlType = 3;
    control.captionType = 2;
    control.SetCaptionContent(YContentRef(YString("Wide title"), 8));
    style.PrepareControl(&control);
    auto* instance = static_cast<FakeInstance*>(Style::FindCaptionInstance(&control));
    // Buttons take the right of the strip: 30 pixels beside them, 100 in all; the text is 60.
    instance->panel.contentRect = YRectangle{0, 0, 29, 15};
    instance->panel.layoutRect = YRectangle{0, 0, 99, 15};

    FontTextRecorder drawer;
    style.PaintCaptionText(&control, &drawer);
    EXPECT_EQ(drawer.calls.size() > 1 ? drawer.calls[1] : "", "text 0 0 29 15 Wide title 8 alpha 255");
    style.DetachControl(&control);
}
