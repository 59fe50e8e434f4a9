// Reads arbitrary bytes as the XML of an envelope (settings, ranges and points) into the
// envelope of a graph in a headless graph editor, paints it, runs every hit test and the
// cursor over the graph, then a point drag, a segment or handle drag, a double click, the
// wheel, strokes, Ctrl+A and Delete. Nothing may crash, the transform must stay finite, and
// every point must stay finite and inside the envelope's range. The menu runs its real modal
// loop, answered by the input wait hook: its point commands, then the result the bytes choose.
// The same document is also loaded as a step list into a step sequencer window, which must
// keep 2 to 32 steps of finite values in range and step types 0 to 36.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "YFuzzCheck.h"
#include "YFuzzInputs.h"
#include "core/YXmlItem.h"
#include "dsp/YSignalGenerator.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YSelector.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/graphs/YEnvelopeGraph.h"
#include "gui/graphs/YEnvelopeGraphMenu.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YStepSequencerEditor.h"
#include "platform/win32/testing.h"
#include "support/YGuiTestKit.h"

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

struct Setup
{
    Setup()
    {
        gui = new YGuiEnvironment(new YWindowSystemMSWindows);
        window = new YControl(nullptr, YString("fuzzed"));
        window->InitializeWindow(nullptr, YString("fuzzed"), 0, {0, 0}, {kWidth, kHeight}, 0);
        editor = new YGraphEditor(window, YString("graph"));
        editor->contentRect = {0, 0, kWidth - 1, kHeight - 1};
        editor->graphRect = {41, 5, kWidth - 6, kHeight - 18};
        editor->frameRect = {40, 4, kWidth - 5, kHeight - 17};
        editor->overlayRect = {39, 0, kWidth - 1, kHeight - 16};
        graph = new YEnvelopeGraph;
        graph->lock = &lock;
        editor->AddGraph(graph, true);
        Win32Testing::SetInputWaitHook([this] { AnswerModal(); });
    }
    ~Setup()
    {
        Win32Testing::SetInputWaitHook(nullptr);
        delete window;
        delete graph;
        delete gui;
    }

    // The envelope menu first gets its point commands, then ends with the chosen result; any
    // other modal window is cancelled, but the step sequencer is accepted on odd choices.
    void AnswerModal();

    YGuiEnvironment* gui = nullptr;
    YControl* window = nullptr;
    YGraphEditor* editor = nullptr;
    YEnvelopeGraph* graph = nullptr;
    YLock lock;
    YEnvelopeGraphMenu* menuSeen = nullptr;
    uint8_t menuChoice = 0;
};

YControl* Named(YControl* root, const char* name)
{
    const YString wanted = YString::FromAnsiOrEmpty(name);
    for (YControl* child : root->children)
        if (child->GetName() == wanted)
            return child;
    for (YControl* child : root->children)
        if (YControl* found = Named(child, name))
            return found;
    return nullptr;
}

void Setup::AnswerModal()
{
    YWindows* windows = YWindows::Get();
    YControl* shown = windows != nullptr ? windows->windowSystem->GetForegroundControl() : nullptr;
    if (shown == nullptr)
        shown = YControl::FindInnermostModalWindow(window);
    if (shown == nullptr)
        return;
    auto* menu = dynamic_cast<YEnvelopeGraphMenu*>(shown);
    if (menu == nullptr) {
        shown->Close(dynamic_cast<YStepSequencerEditor*>(shown) != nullptr && (menuChoice & 1) != 0 ? 1 : 2);
        return;
    }
    if (menu == menuSeen) {
        static const char* const endings[] = {"okbutton", "Insert", "Clear"};
        if (auto* button = dynamic_cast<YButton*>(Named(menu, endings[menuChoice % 3])))
            button->Click(0, 0);
        else
            menu->Close(1);
        return;
    }
    menuSeen = menu;
    for (const char* name : {"Distribute", "Randomize", "StepSequencer"})
        if (auto* button = dynamic_cast<YButton*>(Named(menu, name)))
            button->Click(0, 0);
    for (const char* name : {"Locked", "LockSides", "Proportional", "FasterSmoothness", "DrawingMode"})
        if (auto* box = dynamic_cast<YCheckBox*>(Named(menu, name)))
            box->Toggle(0, 0);
    if (menu->typeSelector != nullptr)
        menu->typeSelector->SelectItem(YValueBinding<int32_t>(menuChoice % 12), true);
    for (const char* panel : {"Curvature", "Smoothing"})
        if (YControl* holder = Named(menu, panel))
            if (auto* button = dynamic_cast<YButton*>(Named(holder, "Clear")))
                button->Click(0, 0);
    windows->windowSystem->WakeGuiThread();
}

int32_t Send(Setup& s, int32_t type, int32_t x, int32_t y, uint8_t modifiers = 0, int32_t key = 0)
{
    YSystemEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    event.keyCode = key;
    event.wheelDelta = 120;
    return s.editor->OnEvent(&event) ? 1 : 0;
}

bool Finite(const YGraphTransform& t)
{
    return std::isfinite(t.offset) && std::isfinite(t.scale) && std::isfinite(t.inverseScale) &&
           std::isfinite(t.origin);
}

void CheckPoints(const YEnvelope& e)
{
    for (const YEnvelopePoint* p : e.Points) {
        YFuzzCheck(std::isfinite(p->x) && std::isfinite(p->y), "a point is not finite");
        YFuzzCheck(std::isfinite(p->c) && std::isfinite(p->cx), "a curvature is not finite");
        YFuzzCheck(std::isfinite(p->SmoothX1) && std::isfinite(p->SmoothX2), "a smoothing is not finite");
        YFuzzCheck(p->x >= e.MinX && p->x <= e.MaxX && p->y >= e.MinY && p->y <= e.MaxY,
                   "a point is outside the range");
    }
}

// A step sequencer window on a generator of its own, for the stored step lists.
struct StepSetup
{
    StepSetup()
        : window(YString("Steps"), YString("Step sequencer"), &generator.stepCount, generator.stepValue, &generator,
                 nullptr)
    {
        window.graphEditor->graphRect = {0, 0, kWidth - 1, kHeight - 1};
    }

    YSignalGenerator generator;
    YStepSequencerEditor window;
};

void CheckSteps(const YSignalGenerator& g)
{
    YFuzzCheck(g.stepCount >= 2 && g.stepCount <= 32, "the step count left 2..32");
    for (int32_t i = 0; i < 32; ++i) {
        YFuzzCheck(std::isfinite(g.stepValue[i]) && g.stepValue[i] >= -1.0f && g.stepValue[i] <= 1.0f,
                   "a step value is not finite or out of range");
        YFuzzCheck(g.stepType[i] >= 0 && g.stepType[i] < 37, "a step type left 0..36");
    }
}

// The document's root and its "Steps" element, if any, as step lists; then a store and a
// reload of what was kept, and a paint of the rendered steps.
void FuzzSteps(YXmlItem& item)
{
    YBitmap bitmap(kWidth, kHeight, false);
    StepSetup& steps = YFuzzSetupOnce<StepSetup>();
    steps.window.LoadSteps(item);
    if (YXmlItem* list = item.FindSubItem(YString("Steps")))
        steps.window.LoadSteps(*list);
    CheckSteps(steps.generator);
    YXmlItem stored(YString("preset"));
    steps.window.StorePreset(stored, 0, nullptr, false, nullptr);
    steps.window.LoadSteps(stored);
    CheckSteps(steps.generator);
    YDrawerToYBitmap drawer(&bitmap);
    steps.window.PaintSteps(steps.window.graphEditor, &drawer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup* setup = &YFuzzSetupOnce<Setup>();
    if (size > (1u << 15))
        return 0;
    YXmlItem item;
    if (!YFuzzReadXml(data, size, item))
        return 0;
    // Paints and hit tests are linear in the points: a long list only slows the search.
    if (item.GetSubItemCount() > 300)
        return 0;
    FuzzSteps(item);
    Setup& s = *setup;
    YEnvelopeGraph& graph = *s.graph;
    YEnvelope& e = *graph.envelope;
    e.StoreRanges = true;
    e.Points.Clear();
    try {
        graph.Load(&item);
    } catch (const YException&) {
        return 0;
    }
    YGraphEditor& editor = *s.editor;
    graph.UpdateTransform(&editor);
    YFuzzCheck(Finite(graph.transformX) && Finite(graph.transformY), "the transform is not finite");
    YFuzzCheck(std::isfinite(graph.inverseRangeWidth) && std::isfinite(graph.inverseRangeHeight),
               "an inverse range is not finite");

    YBitmap bitmap(kWidth, kHeight, false);
    YDrawerToYBitmap drawer(&bitmap);
    graph.Paint(&editor, &drawer);
    for (int32_t y = 0; y < kHeight; y += 7)
        for (int32_t x = 0; x < kWidth; x += 7) {
            bool left = false;
            graph.FindPointNear(&editor, x, y);
            graph.FindCurvatureHandle(&editor, x, y);
            graph.FindSegmentOnCurve(&editor, x, y);
            graph.FindSmoothingHandle(&editor, x, y, left);
            YCursor* cursor = nullptr;
            graph.GetCursor(&editor, x, y, cursor);
        }

    // A drag from each point and each handle, then the other gestures.
    const auto toPixel = [](double v) { return std::isnan(v) ? 0 : static_cast<int32_t>(std::clamp(v, -1e6, 1e6)); };
    const auto pixelOf = [&](double vx, double vy, int32_t& px, int32_t& py) {
        px = toPixel(graph.transformX.ToPixel(vx));
        py = toPixel(graph.transformY.ToPixel(vy));
    };
    const int32_t starts = std::min(e.GetCount(), 4);
    for (int32_t i = 0; i < starts && i < e.GetCount(); ++i) {
        int32_t px = 0;
        int32_t py = 0;
        pixelOf(e[i].x, e[i].y, px, py);
        double hx = 0.0;
        double hy = 0.0;
        for (int32_t pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                if (!graph.GetCurvatureHandle(i, hx, hy))
                    continue;
                pixelOf(hx, hy, px, py);
            }
            editor.leftPressed = 1;
            Send(s, YSystemEvent::LeftDown, px, py);
            Send(s, YSystemEvent::MouseMove, px + 9, py - 13, YSystemEvent::Shift);
            Send(s, YSystemEvent::MouseMove, px - 30, py + 40);
            Send(s, YSystemEvent::MouseMove, px + 3, py, YSystemEvent::Control);
            graph.Paint(&editor, &drawer);
            editor.leftPressed = 0;
            Send(s, YSystemEvent::LeftUp, px + 3, py);
        }
    }
    Send(s, YSystemEvent::LeftDoubleClick, 80, 60);
    Send(s, YSystemEvent::MouseMove, 90, 50);
    Send(s, YSystemEvent::KeyUp, 0, 0, 0, 0x2E);
    Send(s, YSystemEvent::MouseMove, 95, 45);
    Send(s, YSystemEvent::LeftUp, 95, 45);
    Send(s, YSystemEvent::Wheel, 60, 60);
    editor.middlePressed = 1;
    Send(s, YSystemEvent::MiddleDown, 50, 30);
    Send(s, YSystemEvent::MouseMove, 90, 80);
    Send(s, YSystemEvent::MouseMove, 60, 40);
    editor.middlePressed = 0;
    Send(s, YSystemEvent::MiddleUp, 60, 40);
    editor.rightPressed = 1;
    Send(s, YSystemEvent::RightDown, 70, 60, YSystemEvent::Control);
    Send(s, YSystemEvent::MouseMove, 100, 60, YSystemEvent::Control);
    editor.rightPressed = 0;
    Send(s, YSystemEvent::RightUp, 100, 60, YSystemEvent::Control);
    Send(s, YSystemEvent::RightUp, 80, 60);
    Send(s, YSystemEvent::KeyUp, 0, 0, YSystemEvent::Control, 0x41);
    Send(s, YSystemEvent::KeyUp, 0, 0, 0, 0x2E);
    graph.Paint(&editor, &drawer);
    CheckPoints(e);

    // The menu on the selected (or all) points, and on none.
    s.menuChoice = size > 0 ? data[size / 2] : 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        YArray<YEnvelopePoint*> listed;
        if (pass == 0)
            graph.GetSelectedOrAllPoints(listed);
        s.menuSeen = nullptr;
        graph.ShowContextMenu(&editor, 90, 50, listed, pass);
        YGlobalEventProcessor().ProcessEvents();
        graph.Paint(&editor, &drawer);
        CheckPoints(e);
        ++s.menuChoice;
    }
    YGlobalEventProcessor().ProcessEvents();
    return 0;
}
