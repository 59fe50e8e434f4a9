// The marker line, the bar graph and the step graph: painting, mouse editing, the step types
// and their random shapes.
#include "gui/graphs/YBarGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YLineGraph.h"

#include "core/YSharedRandom.h"
#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Also records anti-aliased lines; state colours 0xFF204060.
class LineDrawer : public YRecordingDrawer
{
public:
    void MoveToAntialiased(const YVector2DT<double>& point) override { pen = point; }
    void LineToAntialiased(const YVector2DT<double>& point, YColor colour, YColorOp op) override
    {
        calls.push_back("aa " + std::to_string(static_cast<int>(pen.x)) + " " +
                        std::to_string(static_cast<int>(pen.y)) + " " + std::to_string(static_cast<int>(point.x)) +
                        " " + std::to_string(static_cast<int>(point.y)) + " alpha " + std::to_string(colour.alpha) +
                        " op " + std::to_string(static_cast<int>(op)));
        pen = point;
    }
    YColor GetStateColor(int32_t) override { return YColor::FromValue(0xFF204060u); }

    YVector2DT<double> pen{0, 0};
    std::vector<std::string> Fills() const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("fill", 0) == 0)
                out.push_back(c);
        return out;
    }
};

class YSimpleGraphsTest : public ::testing::Test
{
protected:
    YSimpleGraphsTest()
    {
        editor = new YGraphEditor(&window, YString("graph"));
        editor->windowX = 100;
        editor->windowY = 50;
    }
    void SetGraph(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        editor->graphRect = {left, top, left + width - 1, top + height - 1};
    }
    // An event at a point of the editor (control coordinates).
    YSystemEvent At(int32_t type, int32_t x, int32_t y) const
    {
        YSystemEvent event;
        event.type = type;
        event.x = x + editor->windowX;
        event.y = y + editor->windowY;
        return event;
    }
    template <class G>
    int32_t Send(G& graph, int32_t type, int32_t x, int32_t y)
    {
        YSystemEvent event = At(type, x, y);
        return graph.OnMouse(editor, &event);
    }

    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
    YGraphEditor* editor = nullptr;
};

// Counts the posts of an item event and keeps the items.
class ItemRecorder : public YEventTarget
{
public:
    void OnItem(YOnItemParams<int>* params) { items.push_back(params->item); }
    std::vector<int> items;
};

} // namespace

TEST_F(YSimpleGraphsTest, BarsNarrowerThanTwoPixelsAreNotDrawnAndIgnoreTheMouse)
{
    // A bar graph with 200 bars in a graph rectangle 300 pixels wide (pitch 1.5 pixels) draws
    // nothing and ignores the mouse.
    float values[256] = {};
    int32_t count = 200;
    YBarGraphFloats bars;
    bars.values = values;
    bars.count = &count;
    SetGraph(0, 0, 300, 100);
    LineDrawer drawer;
    bars.Paint(editor, &drawer);
    EXPECT_TRUE(drawer.Fills().empty());
    EXPECT_EQ(Send(bars, YSystemEvent::LeftDown, 150, 10), 0);
    EXPECT_EQ(values[100], 0.0f);
    // 150 bars: pitch 2, drawn.
    count = 150;
    bars.Paint(editor, &drawer);
    EXPECT_EQ(drawer.Fills().size(), 150u);
}

TEST_F(YSimpleGraphsTest, ClicksBesideTheBarsAreConsumedAndChangeNothing)
{
    // Clicking to the left of the first bar or to the right of the last one is consumed and
    // changes nothing.
    float values[256] = {0.5f, 0.5f, 0.5f, 0.5f};
    int32_t count = 4;
    YBarGraphFloats bars;
    bars.values = values;
    bars.count = &count;
    ItemRecorder recorder;
    bars.itemEvent.Connect<&ItemRecorder::OnItem>(&recorder);
    SetGraph(41, 5, 40, 101); // pitch 10
    for (int32_t x : {40, 35, 81, 90}) {
        EXPECT_EQ(Send(bars, YSystemEvent::LeftDown, x, 5), 1) << x;
        EXPECT_EQ(Send(bars, YSystemEvent::RightDown, x, 5), 1) << x;
    }
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_TRUE(recorder.items.empty());
    for (float v : {values[0], values[1], values[2], values[3]})
        EXPECT_EQ(v, 0.5f);
    // The first and last columns of the bars are theirs.
    EXPECT_EQ(Send(bars, YSystemEvent::LeftDown, 41, 5), 1);
    EXPECT_EQ(Send(bars, YSystemEvent::LeftDown, 80, 105), 1);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(recorder.items, (std::vector<int>{0, 3}));
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_FLOAT_EQ(values[3], 1.0f - 100.0f / 101.0f);
}

TEST_F(YSimpleGraphsTest, DraggingSetsEachBarPassedAndStaysInRange)
{
    float values[256] = {};
    int32_t count = 4;
    YBarGraphFloats bars;
    bars.values = values;
    bars.count = &count;
    bars.minimum = -1.0;
    bars.maximum = 1.0;
    SetGraph(0, 0, 40, 100);
    editor->leftPressed = 1;
    // Rows above and below the graph clamp to the range.
    EXPECT_EQ(Send(bars, YSystemEvent::MouseMove, 5, -30), 1);
    EXPECT_EQ(Send(bars, YSystemEvent::MouseMove, 15, 25), 1);
    EXPECT_EQ(Send(bars, YSystemEvent::MouseMove, 25, 400), 1);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(values[2], -1.0f);
    EXPECT_EQ(values[3], 0.0f);
    // Only the right button held: reset to the base.
    editor->leftPressed = 0;
    editor->rightPressed = 1;
    bars.base = 0.25;
    EXPECT_EQ(Send(bars, YSystemEvent::MouseMove, 5, 0), 1);
    EXPECT_EQ(values[0], 0.25f);
    // No button: not handled.
    editor->rightPressed = 0;
    EXPECT_EQ(Send(bars, YSystemEvent::MouseMove, 15, 0), 0);
    EXPECT_EQ(values[1], 0.5f);
}

TEST_F(YSimpleGraphsTest, BarsPaintFromTheBaseWithAlternatingAlphaAndOutline)
{
    float values[256] = {1.0f, 0.0f, 0.5f};
    int32_t count = 3;
    YBarGraphFloats bars;
    bars.values = values;
    bars.count = &count;
    bars.base = 0.5;
    SetGraph(10, 10, 30, 11); // pitch 10, 11 rows per unit
    LineDrawer drawer;
    drawer.SetClipRectangle({0, 0, 999, 999});
    drawer.calls.clear();
    bars.Paint(editor, &drawer);
    // Baseline row 20 - trunc(5.5) = 15; 0xFF204060 at ((256) x 100) >> 8 = 100 and 80.
    EXPECT_EQ(drawer.calls,
              (std::vector<std::string>{"clip 10 10 39 20", "fill 10 10 19 15 64204060 op 1",
                                        "frame 10 10 19 15 ff204060 op 1", "fill 20 15 29 20 50204060 op 1",
                                        "frame 20 15 29 20 ff204060 op 1", "fill 30 15 39 15 64204060 op 1",
                                        "frame 30 15 39 15 ff204060 op 1", "clip 0 0 999 999"}));
}

TEST_F(YSimpleGraphsTest, BarGraphsWithoutARangeOrCountAreSafe)
{
    float values[256] = {0.5f, 0.5f};
    int32_t count = 2;
    YBarGraphFloats bars;
    bars.values = values;
    bars.count = &count;
    bars.minimum = bars.maximum = 1.0; // no range: not drawn, editing keeps inside it
    SetGraph(0, 0, 40, 100);
    LineDrawer drawer;
    bars.Paint(editor, &drawer);
    EXPECT_TRUE(drawer.Fills().empty());
    EXPECT_EQ(Send(bars, YSystemEvent::LeftDown, 5, 50), 1);
    EXPECT_EQ(values[0], 1.0f);
    count = 100000; // beyond the owner's array: only its 256 values are touched
    bars.minimum = 0.0;
    EXPECT_EQ(Send(bars, YSystemEvent::LeftDown, 5, 50), 0);
    count = -3;
    EXPECT_EQ(Send(bars, YSystemEvent::LeftDown, 5, 50), 0);
    bars.Paint(editor, &drawer);
}

TEST_F(YSimpleGraphsTest, StepsTakeThePenTypeAndRandomShapesTouchOnlyTheCount)
{
    float values[32] = {};
    int8_t types[32] = {};
    int32_t count = 4;
    YEvent<YOnItemParams<int>> typeEvent;
    ItemRecorder typeRecorder;
    typeEvent.Connect<&ItemRecorder::OnItem>(&typeRecorder);
    YStepSequencerGraph steps;
    steps.values = values;
    steps.count = &count;
    steps.stepTypes = types;
    steps.typeOwner = &typeEvent;
    steps.penType = 3;
    steps.base = 0.25;
    values[2] = 0.75f;
    SetGraph(0, 0, 40, 100);
    // A right click on a step with pen type 3 resets its value to the base and sets type 3.
    EXPECT_EQ(Send(steps, YSystemEvent::RightDown, 25, 10), 1);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(values[2], 0.25f);
    EXPECT_EQ(types[2], 3);
    EXPECT_EQ(typeRecorder.items, (std::vector<int>{2}));
    // Negative pen: types are not written.
    steps.penType = -1;
    EXPECT_EQ(Send(steps, YSystemEvent::LeftDown, 5, 0), 1);
    EXPECT_EQ(types[0], 0);

    // Random shapes with 16 steps changes the first 16 type bytes only: each the shared
    // generator's (state >> 16) mod 37.
    count = 16;
    for (int8_t& t : types)
        t = -1;
    YSharedRandom::SetState(12345);
    uint32_t state = 12345;
    ASSERT_TRUE(steps.RandomizeStepTypes());
    for (int32_t i = 0; i < 32; ++i) {
        if (i < 16) {
            state = state * 214013u + 2531011u;
            EXPECT_EQ(types[i], static_cast<int8_t>((state >> 16) % 37)) << i;
        } else {
            EXPECT_EQ(types[i], -1) << i;
        }
    }
    steps.stepTypes = nullptr;
    EXPECT_FALSE(steps.RandomizeStepTypes());
}

TEST_F(YSimpleGraphsTest, MarkerDragsBetweenTheRangeEnds)
{
    double position = 0.5;
    YLineGraphVertical marker;
    marker.value = &position;
    SetGraph(10, 5, 101, 50); // 100 pixels per unit from x 10
    marker.UpdateTransform(editor);
    int32_t posted = 0;
    struct Counter : YEventTarget
    {
        int32_t* n;
        void OnChange(YOnNotifyParams*) { ++*n; }
    } counter;
    counter.n = &posted;
    marker.changeEvent.Connect<&Counter::OnChange>(&counter);
    YCursor* custom = nullptr;
    // The hit reaches less than 4 pixels either side of column 60.
    EXPECT_EQ(marker.GetCursor(editor, 57, 20, custom), 12);
    EXPECT_EQ(marker.GetCursor(editor, 56, 20, custom), -1);
    EXPECT_EQ(Send(marker, YSystemEvent::LeftDown, 56, 20), 0);
    EXPECT_EQ(Send(marker, YSystemEvent::MouseMove, 80, 20), 0);
    EXPECT_EQ(Send(marker, YSystemEvent::LeftDown, 63, 20), 1);
    EXPECT_EQ(Send(marker, YSystemEvent::MouseMove, 85, 20), 1);
    EXPECT_DOUBLE_EQ(position, 0.75);
    // Dragging beyond the graph rectangle stops at the range ends.
    EXPECT_EQ(Send(marker, YSystemEvent::MouseMove, 500, 20), 1);
    EXPECT_EQ(position, 1.0);
    EXPECT_EQ(Send(marker, YSystemEvent::MouseMove, -500, 20), 1);
    EXPECT_EQ(position, 0.0);
    // While dragging the editor shows the value beside the mouse.
    LineDrawer drawer;
    marker.Paint(editor, &drawer);
    EXPECT_EQ(editor->statusText.ToStdString(), editor->FormatX(0.0).ToStdString());
    EXPECT_EQ(editor->statusColor.GetValue(), 0u);
    EXPECT_EQ(Send(marker, YSystemEvent::LeftUp, 0, 20), 1);
    EXPECT_EQ(Send(marker, YSystemEvent::LeftUp, 0, 20), 0);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(posted, 3);
    // At 0.0 the line is at x 10, alpha ((255 + 1) x 120) >> 8 = 120; wide: 60 at x 9, 10, 11.
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"aa 10 5 10 54 alpha 120 op 1"}));
    drawer.calls.clear();
    marker.SetFlag(YLineGraphVertical::FlagWide, true);
    marker.Paint(editor, &drawer);
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"aa 9 5 9 54 alpha 60 op 1", "aa 11 5 11 54 alpha 60 op 1",
                                                      "aa 10 5 10 54 alpha 60 op 1"}));
    // No bound value: nothing at all.
    marker.value = nullptr;
    drawer.calls.clear();
    marker.Paint(editor, &drawer);
    EXPECT_TRUE(drawer.calls.empty());
    EXPECT_EQ(Send(marker, YSystemEvent::LeftDown, 10, 20), 0);
}

TEST(YBarGraphInWindow, ADragThroughTheWindowSetsEveryBarItCrosses)
{
    YGuiEnvironment gui;
    auto* window = new YControl(nullptr, YString("w"));
    window->InitializeWindow(nullptr, YString("W"), 0, {100, 50}, {300, 200}, 0);
    auto* editor = new YGraphEditor(window, YString("graph"));
    YPlaceInWindow(editor, 10, 10, 200, 150);
    editor->SetOption(YGraphEditor::ZoomX, false);
    editor->SetOption(YGraphEditor::ZoomY, false);
    editor->graphRect = {41, 5, 41 + 80 - 1, 5 + 100 - 1}; // 8 bars of 10 pixels
    float values[256] = {};
    int32_t count = 8;
    YBarGraphFloats bars;
    bars.values = values;
    bars.count = &count;
    editor->AddGraph(&bars, false);
    ItemRecorder recorder;
    bars.itemEvent.Connect<&ItemRecorder::OnItem>(&recorder);
    auto send = [&](int32_t type, int32_t x, int32_t y) {
        YSystemEvent e;
        e.type = type;
        e.x = x + 10; // window coordinates
        e.y = y + 10;
        window->DispatchEvent(&e);
    };
    send(YSystemEvent::LeftDown, 45, 5);
    for (int32_t x = 55; x <= 85; x += 10)
        send(YSystemEvent::MouseMove, x, 55);
    send(YSystemEvent::LeftUp, 85, 55);
    send(YSystemEvent::MouseMove, 95, 55); // released: no change
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(recorder.items, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(values[0], 1.0f);
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_FLOAT_EQ(values[i], 0.5f) << i;
    EXPECT_EQ(values[5], 0.0f);
    delete window;
}
