// How the textured style paints: the state and alpha chosen for a control state, a state drawn
// as fill, gradient and outline, and the control types and draw operations through the images
// they pick, seen through a recording drawer.
#include "support/YGuiTestKit.h"

#include "gui/core/control/YControl.h"
#include "gui/styles/YStyledControls.h"
#include "gui/styles/YTexturedStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Style = YTexturedStyle;

constexpr uint8_t E = YControl::StateEnabled;
constexpr uint8_t F = YControl::StateFocused;
constexpr uint8_t H = YControl::StateHighlighted;
constexpr uint8_t C = YControl::StateClicked;

// Also records gradients and the drawer state the style reads.
class Recorder : public YRecordingDrawer
{
public:
    void FillRectangleGradient(YRectangle r, YColor first, YColor second, int32_t direction, YColorOp) override
    {
        calls.push_back("gradient " + Text(r) + " " + std::to_string(first.red) + ">" + std::to_string(second.red) +
                        " dir " + std::to_string(direction));
    }
    uint8_t GetState() const override { return state; }

    uint8_t state = E;
};

// An image set whose loaded states are plain fills; the red channel names the state drawn.
Style::ImageSet SolidSet(std::initializer_list<int32_t> loadedStates, uint8_t red = 0)
{
    Style::ImageSet set;
    for (int32_t i = 0; i < Style::StateCount; ++i) {
        set.states[i].parameters.Gradient = 0;
        set.states[i].parameters.color = YColor(0, 0, static_cast<uint8_t>(red + i), 255);
        set.alphas[i] = static_cast<uint8_t>(255 - i);
    }
    for (int32_t i : loadedStates)
        set.states[i].loaded = true;
    return set;
}

int32_t ChosenIndex(const Style::ImageSet& set, uint8_t state)
{
    return static_cast<int32_t>(&set.ChooseState(state) - set.states);
}

// A control of a given type and state that also stands in for the value, check box, progress
// bar and scroll bar the style reads.
class Stand : public YControl,
              public YStyledValue,
              public YStyledCheckBox,
              public YStyledProgressBar,
              public YStyledScrollBar
{
public:
    Stand(int32_t type, int32_t w, int32_t h) : YControl(nullptr, YString("stand"))
    {
        controlType = type;
        width = w;
        height = h;
    }
    void GetState(uint8_t& s) override { s = state; }

    int32_t GetNormalisedValues(double& first, double& second) const override
    {
        first = values[0];
        second = values[1];
        return valueCount;
    }
    bool ShowsValueBox() const override { return valueBox; }
    int32_t GetCheckState() const override { return check; }
    bool IsRadioButton() const override { return radio; }
    YBitmap* GetStateImage(int32_t s, int32_t& alpha) override
    {
        if (s < 0 || s > 2)
            throw std::runtime_error("bad state");
        alpha = 255;
        return nullptr;
    }
    double GetFraction() const override { return fraction; }
    void ComputeThumb(int32_t arrowSize, int32_t minimal, int32_t& first, int32_t& last) override
    {
        first = arrowSize;
        last = arrowSize + minimal;
    }
    void HandleMouse(YSystemEvent*, int32_t arrowSize) override { lastArrow = arrowSize; }
    int32_t GetCursorAt(int32_t, int32_t, int32_t, int32_t arrowSize) override { return arrowSize + 1; }

    uint8_t state = E;
    int32_t valueCount = 0;
    double values[2] = {};
    bool valueBox = false;
    int32_t check = 0;
    bool radio = false;
    double fraction = 0.0;
    int32_t lastArrow = -1;
};

std::vector<std::string> Fills(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.rfind("fill", 0) == 0 || call.rfind("gradient", 0) == 0)
            out.push_back(call);
    return out;
}

} // namespace

TEST(YTexturedPaintingTest, GradientSecondColourMovesTheLargestChannelTowardTheMiddle)
{
    struct Case
    {
        YColor colour;
        int32_t gradient;
        YColor expected;
    };
    const Case cases[] = {
        {YColor(100, 50, 200, 77), 16, YColor(92, 46, 184, 77)},
        {YColor(100, 50, 20, 77), 16, YColor(116, 58, 23, 77)},
        {YColor(0, 0, 0, 9), 16, YColor(16, 16, 16, 9)},
        {YColor(0, 0, 128, 255), 16, YColor(0, 0, 112, 255)},
        // Kept in 8 bits: 250 + (-16) would not wrap, 120 + 200 does.
        {YColor(0, 0, 120, 255), 200, YColor(0, 0, 64, 255)},
    };
    for (const Case& c : cases) {
        const YColor second = Style::GetGradientColor(c.colour, c.gradient);
        EXPECT_EQ(second, c.expected) << int(c.colour.red) << " by " << c.gradient;
    }
}

TEST(YTexturedPaintingTest, StateImageAndAlphaFollowTheRulesInOrder)
{
    enum
    {
        N,
        Fo,
        Hl,
        FoHl,
        Cl,
        ClHl,
        Dis
    };
    struct Case
    {
        std::initializer_list<int32_t> loaded;
        uint8_t state;
        int32_t image;
        int32_t alpha;
    };
    const Case cases[] = {
        // Clicked and highlighted without "clickedhl" or "clicked": "hl", else "normal", always
        // with "ClickedHLalpha".
        {{N, Hl}, E | C | H, Hl, ClHl},
        {{N}, E | C | H, N, ClHl},
        {{N, Hl, Cl, ClHl}, E | C | H, ClHl, ClHl},
        {{N, Hl, Cl}, E | C | H, Cl, ClHl},
        {{N, Cl}, E | C, Cl, Cl},
        {{N, Fo, FoHl}, E | F | H, FoHl, FoHl},
        {{N, Fo}, E | F | H, Fo, FoHl},
        {{N, Hl}, E | F | H, Hl, FoHl},
        {{N, Hl}, E | H, Hl, Hl},
        {{N}, E, N, N},
        // Disabled without "disabled": the normal image with "Disabledalpha".
        {{N, Hl}, H, N, Dis},
        {{N, Dis}, C | H, Dis, Dis},
    };
    for (const Case& c : cases) {
        const Style::ImageSet set = SolidSet(c.loaded);
        SCOPED_TRACE("state " + std::to_string(c.state));
        EXPECT_EQ(ChosenIndex(set, c.state), c.image);
        EXPECT_EQ(set.ChooseAlpha(c.state), 255 - c.alpha);
    }
}

TEST(YTexturedPaintingTest, AStateWithoutFittingLayersDrawsFillAndOutlineInsideItsBorder)
{
    Style::StateImage image;
    image.parameters.color = YColor(0, 0, 200, 255);
    image.parameters.rectanglecolor = YColor(0, 0, 10, 127);
    image.parameters.rectangleborderx = 2;
    image.parameters.rectanglebordery = 1;
    image.parameters.Gradient = 16;
    image.parameters.op = YColorOp::Copy;
    Recorder drawer;
    image.Draw(&drawer, YRectangle{0, 0, 19, 9}, 128);
    // Alphas 128 x 256 / 256 and 128 x 128 / 256; the gradient halves split at the middle row.
    const std::vector<std::string> expected = {"gradient 2 1 17 4 200>184 dir 2", "gradient 2 5 17 8 184>200 dir 2",
                                               "frame 2 1 17 8 400a0000 op " +
                                                   std::to_string(static_cast<int>(YColorOp::Copy))};
    EXPECT_EQ(drawer.calls, expected);

    Recorder plain;
    image.parameters.Gradient = 0;
    image.parameters.rectanglecolor.alpha = 0;
    image.Draw(&plain, YRectangle{0, 0, 19, 9}, 255);
    ASSERT_EQ(plain.calls.size(), 1u);
    EXPECT_EQ(plain.calls[0].substr(0, 22), "fill 2 1 17 8 ffc80000");
}

TEST(YTexturedPaintingTest, ControlTypesPaintTheirElements)
{
    Style style;
    style.button.image = SolidSet({0}, 10);
    style.captionbutton.image = SolidSet({0}, 20);
    style.panel.image = SolidSet({0}, 30);
    style.tabset.image = SolidSet({0}, 40);
    style.menubar.image = SolidSet({0}, 50);
    style.progressbar.image = SolidSet({0}, 60);
    style.progressbar.selector = SolidSet({0}, 70);
    style.progressbar.bordersize = 1;
    style.hscrollbar.image = SolidSet({0}, 80);
    style.hscrollbar.locator = SolidSet({0}, 90);
    style.hscrollbar.arrowsize = 10;
    style.hscrollbar.locatorMinimumLength = 8;

    const auto paint = [&](Stand& control) {
        Recorder drawer;
        drawer.SetClipRectangle(YRectangle{0, 0, 99, 99});
        drawer.calls.clear();
        style.PaintControl(&control, &drawer);
        return drawer.calls;
    };

    for (int32_t type : {0, 1, 5}) {
        Stand empty(type, 30, 10);
        EXPECT_TRUE(Fills(paint(empty)).empty()) << type;
    }
    struct Simple
    {
        int32_t type;
        int32_t red;
    };
    for (const Simple& s : {Simple{6, 10}, Simple{7, 20}, Simple{3, 30}, Simple{19, 40}, Simple{21, 50}}) {
        Stand control(s.type, 30, 10);
        const auto fills = Fills(paint(control));
        ASSERT_EQ(fills.size(), 1u) << s.type;
        EXPECT_EQ(fills[0].substr(0, 22), "fill 0 0 29 9 ff" + std::string(1, "0123456789abcdef"[s.red / 16]) +
                                              std::string(1, "0123456789abcdef"[s.red % 16]) + "0000");
    }

    // Progress 0.5 on 42 pixels with border 1: L = 39, the selector over columns 1 .. 20 and
    // the track on either side of it.
    Stand bar(16, 42, 8);
    bar.fraction = 0.5;
    const std::vector<std::string> progress = paint(bar);
    const std::string op = " op " + std::to_string(static_cast<int>(YColorOp::Alphablend));
    const std::vector<std::string> expected = {"clip 0 0 99 99",
                                               "clip 0 0 0 7",
                                               "fill 0 0 41 7 ff3c0000" + op,
                                               "clip 21 0 41 7",
                                               "fill 0 0 41 7 ff3c0000" + op,
                                               "clip 1 0 20 7",
                                               "fill 0 0 41 7 ff460000" + op,
                                               "clip 0 0 99 99"};
    EXPECT_EQ(progress, expected);

    Stand scroll(12, 120, 12);
    const auto locator = Fills(paint(scroll));
    ASSERT_EQ(locator.size(), 2u);
    EXPECT_EQ(locator[1].substr(0, 22), "fill 10 0 18 11 ff5a00");
    EXPECT_EQ(style.GetScrollBarCursor(&scroll, 0, 0, 0), 11);
    style.OnScrollBarMouse(&scroll, nullptr);
    EXPECT_EQ(scroll.lastArrow, 10);
}

TEST(YTexturedPaintingTest, TrackersPaintFromTheirValuesAndGuardAZeroLengthTrack)
{
    Style style;
    style.tracker.image = SolidSet({0}, 10);
    style.tracker.selector = SolidSet({0}, 20);
    style.tracker.bordersize = 2;

    const auto selectorClip = [&](Stand& control) {
        Recorder drawer;
        drawer.SetClipRectangle(YRectangle{0, 0, 199, 99});
        style.PaintControl(&control, &drawer);
        // The clip set just before the selector's fill.
        for (size_t i = 1; i < drawer.calls.size(); ++i)
            if (drawer.calls[i].find("ff140000") != std::string::npos)
                return drawer.calls[i - 1];
        return std::string("none");
    };
    Stand one(9, 104, 10); // L = 99
    one.valueCount = 1;
    one.values[0] = 0.25;
    EXPECT_EQ(selectorClip(one), "clip 2 0 26 9");
    Stand two(9, 104, 10);
    two.valueCount = 2;
    two.values[0] = 0.5;
    two.values[1] = 0.75;
    EXPECT_EQ(selectorClip(two), "clip 51 0 76 9");
    Stand none(9, 104, 10);
    EXPECT_EQ(selectorClip(none), "clip 2 0 2 9");

    EXPECT_DOUBLE_EQ(style.GetTrackerPosition(&one, 52), 0.5);
    EXPECT_LT(style.GetTrackerPosition(&one, 0), 0.0);
    for (int32_t w : {4, 3, 0}) {
        Stand flat(9, w, 10);
        const double position = style.GetTrackerPosition(&flat, 1);
        EXPECT_EQ(position, 0.0) << w;
        EXPECT_FALSE(std::isnan(position));
    }
}

TEST(YTexturedPaintingTest, ATrackerNarrowerThanTheValueBoxAllowsIsAllTrack)
{
    Style style;
    style.tracker.enablevaluebutton = 1;
    style.tracker.valuebutton.states[0].parameters.width = 50;
    Stand narrow(9, 60, 10);
    narrow.valueBox = true;
    YRectangle button;
    style.GetTrackerButtonRect(button, &narrow);
    EXPECT_LT(button.right, button.left);
    EXPECT_DOUBLE_EQ(style.GetTrackerPosition(&narrow, 30), 0.5);

    Stand wide(9, 65, 10);
    wide.valueBox = true;
    style.GetTrackerButtonRect(button, &wide);
    EXPECT_EQ(YRecordingDrawer::Text(button), "15 0 64 9");
    YRectangle outer, client;
    style.ComputeRects(&wide, outer, client);
    EXPECT_EQ(YRecordingDrawer::Text(client), "15 0 64 9");
}

TEST(YTexturedPaintingTest, CheckBoxesDrawTheirStateSetAndLetABadStateThrow)
{
    Style style;
    style.metrics[YBaseStyle::MetricCheckBoxIconSize] = 12;
    const char* names[] = {"image", "on", "off", "grayed"};
    for (int32_t i = 0; i < 4; ++i) {
        style.checkbox[i] = SolidSet({0}, static_cast<uint8_t>(10 * (i + 1)));
        style.radiobutton[i] = SolidSet({0}, static_cast<uint8_t>(100 + 10 * (i + 1)));
    }
    struct Case
    {
        int32_t check;
        bool radio;
        const char* mark;
    };
    for (const Case& c : {Case{0, false, "fill 0 0 12 9 ff1e"}, Case{1, false, "fill 0 0 12 9 ff14"},
                          Case{2, false, "fill 0 0 12 9 ff28"}, Case{1, true, "fill 0 0 12 9 ff78"}}) {
        Stand box(8, 40, 10);
        box.check = c.check;
        box.radio = c.radio;
        Recorder drawer;
        style.PaintControl(&box, &drawer);
        const auto fills = Fills(drawer.calls);
        ASSERT_EQ(fills.size(), 2u) << names[c.check];
        EXPECT_EQ(fills[1].substr(0, 18), c.mark) << c.check << c.radio;
    }
    Stand bad(8, 40, 10);
    bad.check = 3;
    Recorder drawer;
    EXPECT_THROW(style.PaintControl(&bad, &drawer), std::runtime_error);
}

TEST(YTexturedPaintingTest, ItemDrawOperationsPickTheirSetsAndStates)
{
    Style style;
    style.listSelectedItem = SolidSet({0, 6}, 10);
    style.listSelector = SolidSet({0, 6}, 20);
    style.menuSelectedItem = SolidSet({0, 6}, 30);
    style.menuSelector = SolidSet({0, 6}, 40);
    style.tabset.item = SolidSet({0}, 50);
    style.tabset.selecteditem = SolidSet({0}, 60);
    style.menubar.item = SolidSet({0, 6}, 70);
    style.menubar.selecteditem = SolidSet({0, 6}, 80);
    style.splitterVertical = SolidSet({0, 4}, 90);
    style.splitterHorizontal = SolidSet({0, 4}, 110);

    // The red channel: the set's base plus the state index drawn.
    const auto reds = [](const Recorder& drawer) {
        std::vector<int> out;
        for (const std::string& call : Fills(drawer.calls)) {
            // The colour is the sixth word: alpha, then red.
            size_t at = 0;
            for (int word = 0; word < 5; ++word)
                at = call.find(' ', at) + 1;
            out.push_back(std::stoi(call.substr(at + 2, 2), nullptr, 16));
        }
        return out;
    };
    Stand list(17, 50, 50);
    Stand menu(20, 50, 50);
    const YRectangle r{0, 0, 9, 9};
    {
        Recorder d;
        style.DrawListItem(&list, &d, r, 4 | 8, true);
        style.DrawListItem(&list, &d, r, 8, false);
        style.DrawListItem(&menu, &d, r, 4, true);
        EXPECT_EQ(reds(d), (std::vector<int>{10, 20, 16, 40}));
    }
    {
        Recorder d;
        style.DrawTab(&list, &d, 0, 0, 9, 9, true);
        style.DrawTab(&list, &d, 0, 0, 9, 9, false);
        style.DrawMenuBarItem(&list, &d, 0, 0, 9, 9, true, true);
        style.DrawMenuBarItem(&list, &d, 0, 0, 9, 9, false, false);
        EXPECT_EQ(reds(d), (std::vector<int>{60, 50, 80, 76}));
    }
    {
        Recorder d;
        style.DrawSplitter(&list, &d, 0, 0, 9, 9, 2, true);
        style.DrawSplitter(&list, &d, 0, 0, 9, 9, 1, false);
        d.state = E | C;
        style.DrawSplitter(&list, &d, 0, 0, 9, 9, 1, false);
        EXPECT_EQ(reds(d), (std::vector<int>{94, 110, 110}));
    }
}

TEST(YTexturedPaintingTest, DialDirectionsAndFitting)
{
    Style style;
    const auto low = style.GetKnobDirection(nullptr, 0.0);
    const auto top = style.GetKnobDirection(nullptr, 0.5);
    const auto high = style.GetRotatorDirection(nullptr, 1.0);
    EXPECT_LT(low.x, 0.0);
    EXPECT_GT(low.y, 0.0);
    EXPECT_NEAR(top.x, 0.0, 1e-9);
    EXPECT_NEAR(top.y, -1.0, 1e-9);
    EXPECT_GT(high.x, 0.0);
    EXPECT_GT(high.y, 0.0);

    const auto fit = FitSizeKeepingAspect(YBaseStyle::YSize{40, 20}, 30, 30);
    EXPECT_EQ(fit.width, 30);
    EXPECT_EQ(fit.height, 15);
    const auto kept = FitSizeKeepingAspect(YBaseStyle::YSize{40, 20}, 0, 30);
    EXPECT_EQ(kept.width, 40);
}

TEST(YTexturedPaintingTest, AWindowShowsASizeGripOnlyWhenResizable)
{
    Style style;
    style.window.image = SolidSet({0}, 10);
    struct PolygonCounter : Recorder
    {
        void FillPolygon(const YArray<YVector2DT<int32_t>>&, YColor, YColorOp) override { ++polygons; }
        int polygons = 0;
    };
    for (bool resizable : {true, false}) {
        Stand window(2, 40, 30);
        window.resizableX = resizable ? 1 : 0;
        window.resizableY = 0;
        PolygonCounter drawer;
        style.PaintControl(&window, &drawer);
        EXPECT_EQ(drawer.polygons, resizable ? 1 : 0);
    }
}
