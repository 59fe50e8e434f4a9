#pragma once
// An envelope graph in a graph editor of a shown window on the test window system, so that the
// envelope menu runs its real modal loop, answered step by step through YModalAnswer.
#include "core/YSharedRandom.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/graphs/YEnvelopeGraph.h"
#include "gui/graphs/YEnvelopeGraphMenu.h"
#include "gui/graphs/YGraphEditor.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "gui/core/events/YSystemEvent.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

class YEnvelopeGraphMenuFixture : public ::testing::Test
{
protected:
    // Counts the graph's two change events.
    class ChangeCounter : public YEventTarget
    {
    public:
        void OnChange(YOnNotifyParams*) { ++changes; }
        void OnOwnerChange(YOnNotifyParams*) { ++ownerChanges; }
        int changes = 0;
        int ownerChanges = 0;
    };

    YEnvelopeGraphMenuFixture()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 0, {100, 50}, {300, 200}, 0);
        editor = new YGraphEditor(window, YString("graph"));
        editor->graphRect = {0, 0, 100, 100};
        graph.lock = &lock;
        editor->AddGraph(&graph, true);
        graph.OnChange.Connect<&ChangeCounter::OnChange>(&counter);
        graph.OnOwnerChange.Connect<&ChangeCounter::OnOwnerChange>(&counter);
    }
    ~YEnvelopeGraphMenuFixture() override { Win32Testing::UseSteadyClock(); }

    struct P
    {
        double x, y;
        uint8_t flags = YEnvelopePoint::LockSides | YEnvelopePoint::Proportional;
    };
    void SetPoints(std::initializer_list<P> points, double minY = 0.0, double maxY = 1.0)
    {
        YEnvelope& e = *graph.envelope;
        e.Points.Clear();
        e.MinY = minY;
        e.MaxY = maxY;
        for (const P& p : points) {
            auto* point = new YEnvelopePoint(p.x, p.y, 0.0);
            point->Flags = p.flags;
            e.Points.Add(point);
        }
        graph.UpdateTransform(editor);
    }
    // The points at the indexes, in envelope order.
    YArray<YEnvelopePoint*> List(std::initializer_list<int> indexes)
    {
        YArray<YEnvelopePoint*> list;
        for (int i : indexes)
            list.Add(graph.envelope->Points[i]);
        return list;
    }
    YEnvelopePoint& Point(int32_t i) { return (*graph.envelope)[i]; }
    void Drain() { YGlobalEventProcessor().ProcessEvents(); }

    // The first control of the name, children before grandchildren.
    static YControl* Find(YControl* root, const char* name)
    {
        const YString wanted = YString::FromAnsiOrEmpty(name);
        for (YControl* child : root->children)
            if (child->GetName() == wanted)
                return child;
        for (YControl* child : root->children)
            if (YControl* found = Find(child, name))
                return found;
        return nullptr;
    }
    static YEnvelopeGraphMenu* Menu(YControl* foreground)
    {
        auto* menu = dynamic_cast<YEnvelopeGraphMenu*>(foreground);
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // A click on the named button as a release over it makes it; the modal loop delivers it.
    static void Click(YControl* root, const char* name)
    {
        auto* button = dynamic_cast<YButton*>(Find(root, name));
        ASSERT_NE(button, nullptr) << name;
        button->Click(0, 0);
        Wake();
    }
    // The loop drains the posted events after the next native message.
    static void Wake() { YWindows::Get()->windowSystem->WakeGuiThread(); }
    static void Toggle(YControl* root, const char* name)
    {
        auto* box = dynamic_cast<YCheckBox*>(Find(root, name));
        ASSERT_NE(box, nullptr) << name;
        box->Toggle(0, 0);
        Wake();
    }
    // Runs the menu as a right click does, answering its modal loop with the steps; the last
    // step should end it.
    void Run(YArray<YEnvelopePoint*>& list, int32_t flag, std::vector<YModalAnswer::Step> steps, int32_t x = 50,
             int32_t y = 50)
    {
        YModalAnswer answer(std::move(steps));
        graph.ShowContextMenu(editor, x, y, list, flag);
        Drain();
    }

    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YControl* window = nullptr;
    YGraphEditor* editor = nullptr;
    YLock lock;
    YEnvelopeGraph graph;
    ChangeCounter counter;
};
