// The grid units: the envelope's override units become the editor's integer axes (3 to 100,
// else none), and the units popup sets them through the test window system's modal loop.
#include "gui/controls/YAxisRenderer.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/graphs/YEnvelopeGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/lists/YMenu.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

namespace {

class YEnvelopeGraphGridUnitsTest : public ::testing::Test
{
protected:
    YEnvelopeGraphGridUnitsTest()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 0, {100, 50}, {300, 200}, 0);
        editor = new YGraphEditor(window, YString("graph"));
        editor->graphRect = {41, 5, 290, 180};
        editor->AddGraph(&graph, true);
    }
    // The constructor fixed the clock for the whole process, so the steady one is put back for the
    // tests that follow.
    ~YEnvelopeGraphGridUnitsTest() override { Win32Testing::UseSteadyClock(); }

    // Declared before gui, whose style points to it, so that the font is destroyed after its user.
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YControl* window = nullptr;
    YGraphEditor* editor = nullptr;
    YEnvelopeGraph graph;
};

} // namespace

TEST_F(YEnvelopeGraphGridUnitsTest, OverrideUnitsFrom3To100GiveIntegerAxes)
{
    // An editor without a lock of its own borrows the graph's.
    EXPECT_EQ(editor->graphLock, &graph.ownLock);
    // The values sit on both sides of each bound. One graph runs through them in order, so 101
    // after 100 also checks that an axis already set is taken out of the editor again.
    const struct
    {
        int32_t units;
        bool axis;
        int32_t labels;
    } cases[] = {{2, false, 0}, {3, true, 3}, {16, true, 16}, {100, true, 100}, {101, false, 0}, {0, false, 0}};
    for (const auto& c : cases) {
        graph.envelope->OverrideUnitsX = c.units;
        graph.envelope->OverrideUnitsY = c.units;
        graph.UpdateGridAxes(editor);
        EXPECT_EQ(editor->axisX != nullptr, c.axis) << c.units;
        EXPECT_EQ(editor->axisY != nullptr, c.axis) << c.units;
        if (c.axis) {
            // The graph keeps the axis and the editor refers to the same object.
            EXPECT_EQ(editor->axisX, graph.gridAxisX.get());
            EXPECT_EQ(graph.gridAxisX->GetLabelCount(), c.labels);
        }
    }
}

TEST_F(YEnvelopeGraphGridUnitsTest, ThePopupSetsTheChosenUnitsAndNothingOnCancel)
{
    int32_t entries = 0;
    YModalAnswer answer({[&](YControl* foreground) {
        auto* menu = dynamic_cast<YMenu*>(foreground);
        ASSERT_NE(menu, nullptr);
        entries = menu->GetItemCount();
        // Index 0 is "Disable" and entry i after it sets i + 2 units, so index 5 gives 7.
        menu->selectedIndex = 5; // "Disable", 3, 4, 5, 6, 7
        menu->ChooseSelected();
    }});
    // The call returns only when the popup has been answered. The last argument picks the axis:
    // false sets the X units, true the Y units.
    graph.ChooseGridUnits(editor, window, false);
    EXPECT_EQ(entries, 15);
    EXPECT_EQ(graph.envelope->OverrideUnitsX, 7);
    EXPECT_EQ(graph.envelope->OverrideUnitsY, 0);
    EXPECT_EQ(editor->axisX, graph.gridAxisX.get());

    YModalAnswer disabling({[](YControl* foreground) {
        auto* menu = dynamic_cast<YMenu*>(foreground);
        ASSERT_NE(menu, nullptr);
        menu->selectedIndex = 0;
        menu->ChooseSelected();
    }});
    graph.ChooseGridUnits(editor, window, false);
    EXPECT_EQ(graph.envelope->OverrideUnitsX, 0);
    EXPECT_EQ(editor->axisX, nullptr);

    // A value other than 0 tells a cancel, which keeps 9, from a choice of "Disable", which would
    // write 0.
    graph.envelope->OverrideUnitsY = 9;
    YModalAnswer cancelling({[](YControl* foreground) { foreground->Close(2); }});
    graph.ChooseGridUnits(editor, window, true);
    EXPECT_EQ(graph.envelope->OverrideUnitsY, 9);
}
