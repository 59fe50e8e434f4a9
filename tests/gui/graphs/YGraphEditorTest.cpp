// The graph editor: graph colours and transforms, the graph rectangle and its margins, the
// built-in axes and grid, the paint order of graphs, zooming by wheel, keys and Alt gestures,
// the saved state of graphs and the value labels beside the mouse.
#include "gui/graphs/YGraphEditor.h"

#include "core/YXmlItem.h"
#include "gui/controls/YAxisRenderer.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YZoomer.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YGuiTestKit.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Also records texts and lines.
class TextDrawer : public YRecordingDrawer
{
public:
    struct Shown
    {
        YRectangle rectangle;
        std::string text;
        int32_t alignment;
        uint32_t colour;
    };
    std::vector<Shown> texts;

    void AlignedTextOut(YFont*, YRectangle rectangle, const YString& text, int32_t alignment, YColor colour,
                        YColorOp) override
    {
        texts.push_back({rectangle, text.ToStdString(), alignment, colour.GetValue()});
    }
    void MoveTo(const YVector2DT<int32_t>& point) override { pen = point; }
    void LineTo(const YVector2DT<int32_t>& point, YColor colour, YColorOp) override
    {
        calls.push_back("line " + Text({pen.x, pen.y, point.x, point.y}) + " " + std::to_string(colour.alpha));
        pen = point;
    }
    YColor GetStateColor(int32_t) override { return YColor::FromValue(0xFF204060u); }

    YVector2DT<int32_t> pen{0, 0};
};

class TestGraph : public YGraphWithRanges
{
public:
    TestGraph(std::vector<std::string>& record, std::string graphName) : log(record), name(std::move(graphName)) {}

    void GetRanges(double& a, double& b, double& c, double& d) override
    {
        a = ranges[0];
        b = ranges[1];
        c = ranges[2];
        d = ranges[3];
    }
    void Paint(YGraphEditor*, YDrawer*) override { log.push_back("paint " + name); }
    int32_t OnMouse(YGraphEditor*, YSystemEvent* event) override
    {
        log.push_back("event " + name + " " + std::to_string(event->type));
        return consumes;
    }
    bool Store(YXmlItem* item) override
    {
        item->SetAttribute(YString("v"), value);
        return true;
    }
    void Load(YXmlItem* item) override { value = item->GetAttribute(YString("v"), YString("-1")).ToDouble(); }

    std::vector<std::string>& log;
    std::string name;
    double ranges[4] = {0, 1, 0, 1};
    int32_t consumes = 0;
    double value = 0;
};

class YGraphEditorTest : public ::testing::Test
{
protected:
    YGraphEditorTest()
    {
        editor = new YGraphEditor(&window, YString("graph"));
        Place(300, 120);
    }
    // A graph rectangle with default margins in a content area width x height from 0, 0.
    void Place(int32_t w, int32_t h)
    {
        editor->contentRect = {0, 0, w - 1, h - 1};
        editor->graphRect = {41, 5, w - 1 - 5, h - 1 - 17};
    }
    static YSystemEvent Event(int32_t type, int32_t x, int32_t y, uint8_t modifiers = 0)
    {
        YSystemEvent event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.modifiers = modifiers;
        return event;
    }
    bool Send(YSystemEvent event)
    {
        const bool handled = editor->OnEvent(&event);
        YGlobalEventProcessor().ProcessEvents();
        return handled;
    }
    bool Character(char16_t c)
    {
        YSystemEvent event = Event(YSystemEvent::Character, 0, 0);
        event.character = c;
        return Send(event);
    }

    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
    YGraphEditor* editor = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST(YGraphColour, ExplicitColourOpacityAndTheLowestAlpha)
{
    TextDrawer drawer; // state colours 0xFF204060
    const struct
    {
        uint32_t explicitColour;
        float opacity;
        uint32_t want;
    } cases[] = {
        {0x00FFFFFFu, 1.0f, 0xFF204060u}, // alpha 0: the style colour, whatever its red, green and blue
        {0x80102030u, 1.0f, 0x80102030u}, {0xFF102030u, 0.0f, 0x01102030u}, // never fully transparent
        {0xFF102030u, 2.0f, 0xFF102030u},                                   // clamped
        {0xC8102030u, 0.5f, 0x64102030u}, {0x00000000u, 0.5f, 0x7F204060u}, // 127.5 truncated
    };
    for (const auto& c : cases) {
        YGraph graph;
        graph.color = YColor::FromValue(c.explicitColour);
        graph.opacity = c.opacity;
        EXPECT_EQ(graph.GetColor(nullptr, &drawer).GetValue(), c.want) << std::hex << c.explicitColour;
    }
    YGraph graph;
    EXPECT_EQ(graph.GetFlags(), 0x03u);
    EXPECT_EQ(graph.colorIndex, 1);
    EXPECT_TRUE(graph.TakesInput());
}

TEST_F(YGraphEditorTest, RangedGraphMapsTheVisibleWindowOntoTheGraphRectangle)
{
    TestGraph graph(log, "a");
    editor->AddGraph(&graph, false);
    const YRectangle& g = editor->graphRect;
    EXPECT_DOUBLE_EQ(graph.transformX.ToPixel(0), g.left);
    EXPECT_DOUBLE_EQ(graph.transformX.ToPixel(1), g.right);
    EXPECT_DOUBLE_EQ(graph.transformY.ToPixel(0), g.bottom);
    EXPECT_DOUBLE_EQ(graph.transformY.ToPixel(1), g.top);
    EXPECT_DOUBLE_EQ(graph.transformX.ToValue(g.right), 1);
    EXPECT_DOUBLE_EQ(graph.transformY.ToValue(g.top), 1);

    // The right half in view.
    editor->visibleRange[0] = 0.5;
    graph.UpdateTransform(editor);
    EXPECT_DOUBLE_EQ(graph.transformX.ToPixel(0.5), g.left);
    EXPECT_DOUBLE_EQ(graph.transformX.ToPixel(0.75), (g.left + g.right) / 2.0);
    EXPECT_DOUBLE_EQ(editor->PixelToValueX(g.right), 1);
    EXPECT_DOUBLE_EQ(editor->PixelToValueY(g.top), 1);
}

TEST_F(YGraphEditorTest, MarginsFollowTheAxesAndArrangementPlacesTheGraphRectangle)
{
    const struct
    {
        uint32_t options;
        int32_t left, top, right, bottom;
    } cases[] = {
        {YGraphEditor::BottomAxis | YGraphEditor::LeftAxis, 41, 5, 5, 17},
        {0, 5, 5, 5, 5},
        {YGraphEditor::RightAxis, 5, 5, 41, 5},
        {YGraphEditor::LeftAxis | YGraphEditor::RightAxis, 41, 5, 41, 5},
    };
    for (const auto& c : cases) {
        editor->options = c.options;
        const YGraphEditor::Margins m = editor->GetMargins();
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.top, c.top);
        EXPECT_EQ(m.right, c.right);
        EXPECT_EQ(m.bottom, c.bottom);
    }
    editor->options = YGraphEditor::ZoomX | YGraphEditor::BottomAxis | YGraphEditor::LeftAxis;
    editor->width = 300;
    editor->height = 200;
    editor->Arrange();
    const YRectangle& c = editor->contentRect;
    const YRectangle& g = editor->graphRect;
    EXPECT_EQ(g.left, c.left + 41);
    EXPECT_EQ(g.top, c.top + 5);
    EXPECT_EQ(g.right, c.right - 5);
    EXPECT_EQ(g.bottom, c.bottom - 17);
    EXPECT_EQ(editor->frameRect.left, g.left - 1);
    EXPECT_EQ(editor->frameRect.bottom, g.bottom + 1);
    EXPECT_EQ(editor->overlayRect.left, g.left - 2);
    EXPECT_EQ(editor->overlayRect.top, c.top);
    EXPECT_TRUE(editor->zoomerX->visible);
    EXPECT_FALSE(editor->zoomerY->visible);

    uint8_t stretch = 0;
    editor->GetStretchFlags(stretch);
    EXPECT_EQ(stretch, YControl::StretchX | YControl::StretchY);
    int32_t w = 0;
    int32_t h = 0;
    editor->GetPreferredSize(w, h);
    EXPECT_EQ(w, 60 + 41 + 5 + 96);
    EXPECT_EQ(h, 30 + 5 + 17 + 96);
}

TEST_F(YGraphEditorTest, BuiltInLabelsAndGridOfA300PixelEditor)
{
    // 300 - 41 - 5 = 254 pixels: 254 / 60 = 4 intervals.
    ASSERT_EQ(editor->graphRect.right - editor->graphRect.left + 1, 254);
    TextDrawer drawer;
    editor->PaintContent(&drawer);
    const YRectangle& g = editor->graphRect;

    std::vector<std::string> bottom;
    for (const auto& t : drawer.texts)
        if (t.rectangle.top == g.bottom + 1)
            bottom.push_back(t.text);
    ASSERT_EQ(bottom.size(), 5u); // vminX, vmaxX and 3 in between
    EXPECT_EQ(bottom[0], editor->FormatX(0).ToStdString());
    EXPECT_EQ(bottom[1], editor->FormatX(1).ToStdString());
    EXPECT_EQ(bottom[2], editor->FormatX(0.25).ToStdString());
    EXPECT_EQ(bottom[4], editor->FormatX(0.75).ToStdString());

    // Vertical grid lines: 4 x 4 x 2 = 32 steps, every 4th major. The fill style's colour
    // 0xFF808080 inverts to 0x7F7F7F; major alpha 120, minor 50.
    int major = 0;
    int minor = 0;
    std::vector<int32_t> majors;
    for (const std::string& call : drawer.calls) {
        int32_t l, t, r, b;
        char colour[16];
        if (std::sscanf(call.c_str(), "fill %d %d %d %d %15s", &l, &t, &r, &b, colour) != 5 || l != r || t != g.top ||
            b != g.bottom)
            continue;
        if (std::string(colour) == "787f7f7f") {
            ++major;
            majors.push_back(l);
        } else if (std::string(colour) == "327f7f7f") {
            ++minor;
        }
    }
    EXPECT_EQ(major + minor, 31);
    EXPECT_EQ(major, 7);
    ASSERT_FALSE(majors.empty());
    EXPECT_EQ(majors[0], g.left + (4 * 254) / 32);
    // Built-in lines are not recorded.
    EXPECT_EQ(editor->gridValuesX.GetCount(), 0);

    // The axis lines along the bottom and the left edge, alpha (255 + 1) x 150 >> 8.
    EXPECT_EQ(drawer.calls[0], "line 41 102 294 102 150");
    EXPECT_EQ(drawer.calls[1], "line 41 5 41 102 150");
}

TEST_F(YGraphEditorTest, RendererLabelsGiveTheGridAndARecordOfItsValues)
{
    YAxisRendererIntegers integers(0, 4, 1); // 0, 0.25, ... 1
    editor->defaultAxisX = &integers;
    TextDrawer drawer;
    editor->PaintContent(&drawer);
    // Major lines at the three inner labels, 3 minor lines in each of the 4 intervals.
    std::vector<double> want = {0.25, 0.5, 0.75};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t k = 1; k < 4; ++k)
            want.push_back(i * 0.25 + k * 0.0625);
    ASSERT_EQ(editor->gridValuesX.GetCount(), static_cast<int32_t>(want.size()));
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_DOUBLE_EQ(editor->gridValuesX[static_cast<int32_t>(i)], want[i]) << i;
    EXPECT_EQ(editor->gridValuesY.GetCount(), 0); // built-in on the left

    // Zoomed to 0.1 or less, the built-in labels take over; every paint starts the record afresh.
    editor->visibleRange[0] = 0.46;
    editor->visibleRange[1] = 0.55;
    editor->PaintContent(&drawer);
    EXPECT_EQ(editor->gridValuesX.GetCount(), 0);
}

TEST_F(YGraphEditorTest, GraphsPaintFromTheLastAddedAndOnTopGraphsLast)
{
    TestGraph top(log, "top");
    top.SetFlag(YGraph::FlagOnTop, true);
    TestGraph a(log, "a");
    TestGraph hidden(log, "hidden");
    hidden.SetFlag(YGraph::FlagVisible, false);
    TestGraph b(log, "b");
    editor->AddGraph(&top, false);
    editor->AddGraph(&a, false);
    editor->AddGraph(&hidden, false);
    editor->AddGraph(&b, false);
    TextDrawer drawer;
    editor->PaintContent(&drawer);
    EXPECT_EQ(log, (std::vector<std::string>{"paint b", "paint a", "paint top"}));

    log.clear();
    editor->graphRect = {0, 0, -1, -1};
    editor->PaintContent(&drawer);
    EXPECT_TRUE(log.empty());
}

TEST_F(YGraphEditorTest, FirstGraphWithTakeRangesSetsTheFullRanges)
{
    TestGraph first(log, "a");
    first.ranges[0] = -5;
    first.ranges[1] = 5;
    first.ranges[2] = 20;
    first.ranges[3] = 40;
    TestGraph later(log, "b");
    later.ranges[1] = 100;
    editor->AddGraph(&first, true);
    editor->AddGraph(&later, true);
    EXPECT_EQ(editor->fullRangeX.min, -5);
    EXPECT_EQ(editor->fullRangeX.max, 5);
    EXPECT_EQ(editor->fullRangeY.min, 20);
    EXPECT_EQ(editor->fullRangeY.max, 40);
}

TEST_F(YGraphEditorTest, WheelZoomsUnlessAGraphTakesIt)
{
    TestGraph graph(log, "a");
    editor->AddGraph(&graph, false);
    const int32_t middleX = (editor->graphRect.left + editor->graphRect.right) / 2;
    YSystemEvent wheel = Event(YSystemEvent::Wheel, middleX, 50);
    wheel.wheelDelta = 120;
    graph.consumes = 1;
    EXPECT_TRUE(Send(wheel));
    EXPECT_EQ(editor->zoomerX->pageSize, 1);
    EXPECT_EQ(log.back(), "event a 10");

    graph.consumes = 0;
    EXPECT_TRUE(Send(wheel));
    EXPECT_DOUBLE_EQ(editor->zoomerX->pageSize, 0.8);
    EXPECT_DOUBLE_EQ(editor->zoomerY->pageSize, 0.8);
    EXPECT_DOUBLE_EQ(editor->visibleRange[1] - editor->visibleRange[0], 0.8);
    EXPECT_DOUBLE_EQ(editor->visibleRange[3] - editor->visibleRange[2], 0.8);

    wheel.wheelDelta = -360; // one step whatever the count
    EXPECT_TRUE(Send(wheel));
    EXPECT_DOUBLE_EQ(editor->zoomerX->pageSize, 1);
}

TEST_F(YGraphEditorTest, DigitKeysSetTheZoomLevelOfEnabledAxes)
{
    EXPECT_TRUE(Character(u'0'));
    EXPECT_NEAR(editor->zoomerX->pageSize, std::pow(0.75, 9), 1e-12);
    EXPECT_NEAR(editor->visibleRange[3] - editor->visibleRange[2], std::pow(0.75, 9), 1e-12);
    EXPECT_TRUE(Character(u'1'));
    EXPECT_DOUBLE_EQ(editor->zoomerX->pageSize, 1);
    EXPECT_DOUBLE_EQ(editor->visibleRange[0], 0);
    EXPECT_DOUBLE_EQ(editor->visibleRange[3], 1);

    // Without ZoomY: the digits and the wheel still act on X, and no Alt gesture starts.
    editor->SetOption(YGraphEditor::ZoomY, false);
    EXPECT_TRUE(Character(u'3'));
    EXPECT_DOUBLE_EQ(editor->zoomerX->pageSize, 0.5625);
    EXPECT_DOUBLE_EQ(editor->zoomerY->pageSize, 1);
    Send(Event(YSystemEvent::LeftDown, 100, 50, YSystemEvent::Alt));
    EXPECT_FALSE(editor->HasOption(YGraphEditor::Selecting));

    editor->SetOption(YGraphEditor::ZoomX, false);
    EXPECT_FALSE(Character(u'5'));
    EXPECT_FALSE(Character(u'x'));
}

TEST_F(YGraphEditorTest, AltDragZoomsIntoTheRectangleAndAltCtrlDragPans)
{
    const YRectangle& g = editor->graphRect;
    // A degenerate rectangle ends the selection without zooming.
    EXPECT_TRUE(Send(Event(YSystemEvent::LeftDown, 100, 50, YSystemEvent::Alt)));
    EXPECT_TRUE(editor->HasOption(YGraphEditor::Selecting));
    YCursor* custom = nullptr;
    EXPECT_EQ(editor->GetCursor(100, 50, custom), 2);
    EXPECT_TRUE(Send(Event(YSystemEvent::LeftUp, 100, 50)));
    EXPECT_FALSE(editor->HasOption(YGraphEditor::Selecting));
    EXPECT_EQ(editor->zoomerX->pageSize, 1);

    // Fully zoomed out, panning does not move the view.
    EXPECT_TRUE(Send(Event(YSystemEvent::LeftDown, 100, 50, YSystemEvent::Alt | YSystemEvent::Control)));
    EXPECT_EQ(editor->GetCursor(100, 50, custom), 9);
    EXPECT_TRUE(Send(Event(YSystemEvent::MouseMove, 160, 70)));
    EXPECT_EQ(editor->zoomerX->position, 0);
    EXPECT_EQ(editor->zoomerY->position, 0);
    Send(Event(YSystemEvent::LeftUp, 160, 70)); // not a selection: the graphs see it
    EXPECT_FALSE(editor->HasOption(YGraphEditor::Panning));

    // The left half of the width and the top half of the height.
    const int32_t w = g.right - g.left;
    const int32_t h = g.bottom - g.top;
    EXPECT_TRUE(Send(Event(YSystemEvent::LeftDown, g.left, g.top, YSystemEvent::Alt)));
    EXPECT_TRUE(Send(Event(YSystemEvent::MouseMove, g.left + w / 2, g.top + h / 2)));
    TextDrawer drawer;
    editor->PaintContent(&drawer); // draws the rubber band
    EXPECT_TRUE(Send(Event(YSystemEvent::LeftUp, g.left + w / 2, g.top + h / 2)));
    EXPECT_NEAR(editor->visibleRange[0], 0, 1e-12);
    EXPECT_NEAR(editor->visibleRange[1], double(w / 2) / w, 1e-12);
    EXPECT_NEAR(editor->visibleRange[3], 1, 1e-12);
    EXPECT_NEAR(editor->visibleRange[2], 1 - double(h / 2) / h, 1e-12);

    // Zoomed in, panning moves the view by the dragged distance.
    const double start = editor->zoomerX->position;
    EXPECT_TRUE(
        Send(Event(YSystemEvent::LeftDown, g.left + 60, g.top + 20, YSystemEvent::Alt | YSystemEvent::Control)));
    EXPECT_TRUE(Send(Event(YSystemEvent::MouseMove, g.left + 30, g.top + 20)));
    EXPECT_GT(editor->zoomerX->position, start);
    Send(Event(YSystemEvent::LeftUp, g.left + 30, g.top + 20));
}

TEST_F(YGraphEditorTest, GraphsStoreUnderNumberedItemsAndMissingItemsLeaveThemAlone)
{
    TestGraph a(log, "a");
    TestGraph b(log, "b");
    editor->AddGraph(&a, false);
    editor->AddGraph(&b, false);
    a.value = 1.5;
    b.value = 2.5;
    YXmlItem item("state");
    EXPECT_TRUE(editor->SaveState(&item));
    ASSERT_NE(item.FindSubItem(YString("graph0")), nullptr);
    ASSERT_NE(item.FindSubItem(YString("graph1")), nullptr);
    EXPECT_EQ(item.FindSubItem(YString("graph1"))->GetAttribute(YString("v")).ToDouble(), 2.5);

    YXmlItem partial("state");
    partial.AddSubItem(YString("graph0"))->SetAttribute(YString("v"), 7.0);
    editor->LoadState(&partial);
    EXPECT_EQ(a.value, 7.0);
    EXPECT_EQ(b.value, 2.5);
}

TEST(YValueLabel, RectangleStaysBesideTheMouseInsideTheArea)
{
    const YRectangle area{10, 10, 209, 109};
    const struct
    {
        int32_t x, y;
        YRectangle want;
    } cases[] = {
        {50, 50, {70, 45, 109, 54}},   // 20 right of the mouse, centred on it
        {50, 11, {70, 11, 109, 20}},   // kept below the top
        {50, 108, {70, 97, 109, 108}}, // lifted off the bottom
        {190, 50, {129, 45, 170, 54}}, // moved left of the mouse near the right edge
        {0, 50, {30, 45, 69, 54}},     // left of the area: from its left edge
    };
    for (const auto& c : cases) {
        YRectangle r;
        YControl::GetValueLabelRect(r, area, c.x, c.y, 40, 10);
        EXPECT_EQ(YRecordingDrawer::Text(r), YRecordingDrawer::Text(c.want)) << c.x << " " << c.y;
    }
}

TEST(YValueLabel, DrawsOutlineFaintFillAndInsetText)
{
    TextDrawer drawer;
    YControl::DrawValueLabel(&drawer, nullptr, YString("3 dB"), YColor::FromValue(0x00000000u),
                             YColor::FromValue(0xFF606060u), 0, {10, 20, 50, 35});
    ASSERT_EQ(drawer.calls.size(), 2u);
    EXPECT_EQ(drawer.calls[0], "frame 10 20 50 35 ff606060 op " + std::to_string(int(YColorOp::Alphablend)));
    // (255 + 1) x 100 / 256 = 100.
    EXPECT_EQ(drawer.calls[1], "fill 11 21 49 34 64606060 op " + std::to_string(int(YColorOp::Alphablend)));
    ASSERT_EQ(drawer.texts.size(), 1u);
    EXPECT_EQ(YRecordingDrawer::Text(drawer.texts[0].rectangle), "12 22 48 33");
    // Alpha 0: the inverse of the state colour 0xFF204060.
    EXPECT_EQ(drawer.texts[0].colour, 0xFFDFBF9Fu);
}

TEST(YGraphEditorXml, GraphEditorElementMakesAnEditor)
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators);
        YControl::YXmlLoader::AddLayerRegistration(&YRegisterGraphCreators);
    });
    YGuiEnvironment gui;
    YPanel root(nullptr, YString("root"), false);
    const std::string xml = R"(<panel><grapheditor id="g" enabled="0"/></panel>)";
    YMemoryStream stream;
    stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    YXmlItem item;
    ASSERT_TRUE(item.Load(stream));
    root.LoadFromXml(&item);
    ASSERT_EQ(root.children.GetCount(), 1);
    auto* editor = dynamic_cast<YGraphEditor*>(root.children[0]);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->enabled);
    EXPECT_NE(editor->zoomerX, nullptr);
    EXPECT_EQ(editor->GetGraphCount(), 0);
}
