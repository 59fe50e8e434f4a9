// The textured style painting the real value controls: the tracker's band and value box, the
// pointer of knobs and rotators from their values, and a tracker's jump through the style's
// track, seen through a recording drawer.
#include "gui/controls/YKnob.h"
#include "gui/controls/YRotator.h"
#include "gui/controls/YTracker.h"

#include "core/YValueNumber.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/styles/YTexturedStyle.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Style = YTexturedStyle;
using Number = YValueNumber<double, double, 0, 0>;

Number* MakeNumber(double at)
{
    auto* number = new Number(YValueBinding<double>(0.0), 0, 1000);
    number->SetSteps(1, 10);
    number->Set01(at);
    return number;
}

// Plain fills in the state's colour; the red channel names the set. With a size, the normal
// state gets a layer of that bitmap size, which dials measure.
Style::ImageSet SolidSet(uint8_t red, int32_t width = 0, int32_t height = 0)
{
    Style::ImageSet set;
    for (int32_t i = 0; i < Style::StateCount; ++i) {
        set.states[i].parameters.Gradient = 0;
        set.states[i].parameters.color = YColor(0, 0, red, 255);
        set.alphas[i] = 255;
    }
    set.states[0].loaded = true;
    if (width > 0) {
        auto* layer = new Style::ImageLayer;
        layer->bitmap.Create(width, height, false);
        set.states[0].layers.Add(layer);
    }
    return set;
}

// The style set on a parentless control, taken off again before either goes.
template <class T>
class Styled : public T
{
public:
    template <class... A>
    Styled(Style& shown, int32_t w, int32_t h, A... arguments) : T(nullptr, YString("c"), arguments...)
    {
        this->style = &shown;
        this->width = w;
        this->height = h;
    }
    ~Styled() override { this->style = nullptr; }
};

// The call just before the first fill of the colour, or the fill itself.
std::string Find(const std::vector<std::string>& calls, const std::string& colour, bool before)
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind("fill", 0) == 0 && calls[i].find(colour) != std::string::npos)
            return before ? (i > 0 ? calls[i - 1] : "none") : calls[i].substr(0, calls[i].find(" ff"));
    return "none";
}

std::string Paint(Style& style, YControl& control, const std::string& colour, bool before)
{
    YRecordingDrawer drawer;
    drawer.SetClipRectangle(YRectangle{0, 0, 199, 99});
    style.PaintControl(&control, &drawer);
    return Find(drawer.calls, colour, before);
}

} // namespace

TEST(YValuePaintingTest, ATrackerPaintsItsValueOrRangeAsTheBand)
{
    Style style;
    style.tracker.image = SolidSet(10);
    style.tracker.selector = SolidSet(20);
    style.tracker.bordersize = 2;
    struct Case
    {
        double first;
        double second; // negative: a single value
        const char* clip;
    };
    for (const Case& c : {Case{0.25, -1, "clip 2 0 26 9"}, Case{0.5, 0.75, "clip 51 0 76 9"},
                          Case{0.75, 0.5, "clip 51 0 76 9"}}) {
        Number* maximum = c.second >= 0 ? MakeNumber(c.second) : nullptr;
        Styled<YTracker> tracker(style, 104, 10, MakeNumber(c.first), true, maximum, true);
        EXPECT_EQ(Paint(style, tracker, "ff140000", true), c.clip) << c.first;
    }
    Styled<YTracker> empty(style, 104, 10);
    EXPECT_EQ(Paint(style, empty, "ff140000", true), "clip 2 0 2 9");
}

TEST(YValuePaintingTest, TheTrackersValueBoxFlagDecidesTheBoxAndItsClick)
{
    Style style;
    style.tracker.enablevaluebutton = 1;
    style.tracker.valuebutton.states[0].parameters.width = 50;
    Styled<YTracker> tracker(style, 65, 10, MakeNumber(0.5), true);
    YRectangle box;
    style.GetTrackerButtonRect(box, &tracker);
    EXPECT_EQ(YRecordingDrawer::Text(box), "15 0 64 9");
    EXPECT_TRUE(tracker.HitsValueBox(20, 5));
    EXPECT_FALSE(tracker.HitsValueBox(10, 5));
    YCursor* custom = nullptr;
    EXPECT_EQ(tracker.GetCursor(20, 5, custom), YControlValue::CursorLink);

    tracker.SetFlag(YControlValue::FlagValueBox, false);
    style.GetTrackerButtonRect(box, &tracker);
    EXPECT_LT(box.right, box.left);
    EXPECT_FALSE(tracker.HitsValueBox(20, 5));
}

TEST(YValuePaintingTest, ATrackerJumpsToTheStylesPositionAndAFlatTrackKeepsTheValue)
{
    Style style;
    style.tracker.bordersize = 2;
    const auto press = [](YTracker& tracker, int32_t x) {
        YSystemEvent down;
        down.type = YSystemEvent::LeftDown;
        down.x = x;
        tracker.OnEvent(&down);
        tracker.leftPressed = 1;
        YSystemEvent up = down;
        up.type = YSystemEvent::LeftUp;
        tracker.OnEvent(&up);
        tracker.leftPressed = 0;
    };
    Number* number = MakeNumber(0.1);
    Styled<YTracker> tracker(style, 104, 10, number, true);
    press(tracker, 52);
    EXPECT_EQ(number->GetValue(), 500);
    press(tracker, -30); // left of the track: clamped
    EXPECT_EQ(number->GetValue(), 0);
    EXPECT_FALSE(tracker.IsJumping());

    for (int32_t w : {4, 3, 0}) {
        Number* flat = MakeNumber(0.3);
        Styled<YTracker> narrow(style, w, 10, flat, true);
        press(narrow, 1);
        EXPECT_EQ(flat->GetValue(), 300) << w;
        EXPECT_FALSE(std::isnan(flat->Get01()));
    }
}

TEST(YValuePaintingTest, KnobAndRotatorPointersFollowTheValue)
{
    Style style;
    style.knob.image = SolidSet(10, 30, 40);
    style.knob.selector = SolidSet(20, 6, 6);
    style.rotator.image = SolidSet(10, 40, 40);
    style.rotator.selector = SolidSet(20, 6, 6);
    struct Case
    {
        double at;
        const char* knob;
        const char* rotator;
    };
    // Knob: centre (15, 20), radii 15 and 20; rotator: a 40 x 40 face centred at (20, 20).
    for (const Case& c : {Case{0.5, "fill 12 7 17 12", "fill 17 7 22 12"},
                          Case{0.0, "fill 7 24 12 29", "fill 10 24 15 29"},
                          Case{1.0, "fill 17 24 22 29", "fill 24 24 29 29"}}) {
        Styled<YKnob> knob(style, 100, 40, MakeNumber(c.at), true);
        EXPECT_EQ(Paint(style, knob, "ff140000", false), c.knob) << c.at;
        Styled<YRotator> rotator(style, 40, 40, MakeNumber(c.at), true);
        EXPECT_EQ(Paint(style, rotator, "ff140000", false), c.rotator) << c.at;
    }
}
