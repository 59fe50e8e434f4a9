// The selector: its cells, its binding to a discrete value, mouse and keys, its painting and
// its stored selection.
#include "gui/controls/YSelector.h"

#include "core/YValueEnum.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FiveEntries = YValueEnum<YModalValue>;

class ChangeCount : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    int changes = 0;
};

class Recorder : public YRecordingDrawer
{
public:
    void FillRectangleGradient(YRectangle r, YColor first, YColor second, int32_t direction, YColorOp) override
    {
        calls.push_back("gradient " + Text(r) + " " + std::to_string(first.red) + ">" + std::to_string(second.red) +
                        " dir " + std::to_string(direction));
    }
};

// A selector placed at (0, 0), 100 x 20, in a window.
class YSelectorTest : public ::testing::Test
{
protected:
    YSelector* Make(YValue* value)
    {
        auto* selector = new YSelector(&window, YString("s"), value, true);
        YPlaceInWindow(selector, 0, 0, 100, 20);
        selector->onChange.Connect<&ChangeCount::OnChange>(&count);
        return selector;
    }
    void Send(YSelector* selector, int32_t type, int32_t x, int32_t key = 0)
    {
        YSystemEvent e;
        e.type = type;
        e.x = x;
        e.y = 10;
        e.keyCode = key;
        selector->OnEvent(&e);
    }
    int Changes()
    {
        YGlobalEventProcessor().ProcessEvents();
        return count.changes;
    }
    std::vector<std::string> Paint(YSelector* selector)
    {
        Recorder drawer;
        selector->PaintContent(&drawer);
        std::vector<std::string> fills;
        for (const std::string& call : drawer.calls)
            if (call.rfind("fill", 0) == 0 || call.rfind("gradient", 0) == 0)
                fills.push_back(call.substr(0, call.find(" op ")));
        return fills;
    }

    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
    ChangeCount count;
};

} // namespace

TEST_F(YSelectorTest, CellsShareTheOuterWidthFromLeftToRight)
{
    YSelector* selector = Make(nullptr);
    EXPECT_EQ(YRecordingDrawer::Text(selector->GetItemRect(0)), "0 0 -1 -1");
    for (int i = 0; i < 3; ++i)
        selector->AddItem(YContentRef(YString("x"), 24));
    selector->contentRect = {0, 0, 99, 19};
    EXPECT_EQ(YRecordingDrawer::Text(selector->GetItemRect(0)), "0 0 32 19");
    EXPECT_EQ(YRecordingDrawer::Text(selector->GetItemRect(1)), "33 0 65 19");
    EXPECT_EQ(YRecordingDrawer::Text(selector->GetItemRect(2)), "66 0 99 19");
    EXPECT_EQ(YRecordingDrawer::Text(selector->GetItemRect(3)), "0 0 -1 -1");
    EXPECT_EQ(YRecordingDrawer::Text(selector->GetItemRect(-1)), "0 0 -1 -1");
    EXPECT_EQ(selector->HitTest(32, 5), 0);
    EXPECT_EQ(selector->HitTest(33, 5), 1);
    EXPECT_EQ(selector->HitTest(99, 19), 2);
    EXPECT_EQ(selector->HitTest(100, 5), -1);
}

TEST_F(YSelectorTest, ABoundValueGivesTheItemsAndTakesTheChosenEntry)
{
    auto* value = new FiveEntries(YValueBinding<int>(0));
    value->Set01(0.6);
    YSelector* selector = Make(value);
    EXPECT_EQ(selector->GetItemCount(), 5);
    EXPECT_EQ(selector->GetSelection(), 2);

    Send(selector, YSystemEvent::LeftDown, 90); // cell 4 of 0..19, 20..39, ...
    EXPECT_EQ(selector->GetSelection(), 4);
    EXPECT_EQ(value->GetIndex(), 4);
    EXPECT_EQ(selector->GetHoverIndex(), 4);
    Send(selector, YSystemEvent::KeyDown, 0, YSelector::KeyRight); // already the last
    Send(selector, YSystemEvent::KeyDown, 0, YSelector::KeyLeft);
    EXPECT_EQ(value->GetIndex(), 3);
    EXPECT_EQ(Changes(), 2);

    // The value changed elsewhere shows at the next refresh, without a notification.
    value->SetByIndex(1);
    selector->Actualise();
    EXPECT_EQ(selector->GetSelection(), 1);
    EXPECT_EQ(Changes(), 2);

    // An outside index binds the selection and is clamped into the items.
    int32_t outside = 9;
    selector->SelectItem(YValueBinding<int32_t>(&outside), false);
    EXPECT_EQ(outside, 4);
    EXPECT_EQ(value->GetIndex(), 4);
}

TEST_F(YSelectorTest, WithoutItemsNothingIsDrawnAndClicksAreIgnored)
{
    YSelector* selector = Make(nullptr);
    Send(selector, YSystemEvent::LeftDown, 10);
    EXPECT_EQ(selector->GetSelection(), 0);
    EXPECT_EQ(selector->GetHoverIndex(), -1);
    EXPECT_TRUE(Paint(selector).empty());
    EXPECT_EQ(Changes(), 0);
}

TEST_F(YSelectorTest, TheChosenAndHoveredCellsAreTintedByTheStateColour)
{
    auto* value = new FiveEntries(YValueBinding<int>(1));
    YSelector* selector = Make(value);
    Send(selector, YSystemEvent::MouseMove, 50);
    // State colour 0xff808080 of the fill style: alpha 90 for the choice, 30 for the hover.
    EXPECT_EQ(Paint(selector), (std::vector<std::string>{"fill 20 0 39 19 5a808080", "fill 40 0 59 19 1e808080"}));
    Send(selector, YSystemEvent::MouseLeave, 0);
    EXPECT_EQ(selector->GetHoverIndex(), -1);

    selector->selectorFlags |= YSelector::FlagGradient;
    EXPECT_EQ(Paint(selector), (std::vector<std::string>{"gradient 20 0 39 9 128>88 dir 2",
                                                         "gradient 20 10 39 19 88>128 dir 2"}));
}

TEST_F(YSelectorTest, TheStateKeepsTheSelection)
{
    auto* value = new FiveEntries(YValueBinding<int>(3));
    YSelector* selector = Make(value);
    YXmlItem state(YString("s"));
    EXPECT_TRUE(selector->SaveState(&state));
    EXPECT_EQ(state.GetAttribute(YString("selected")).ToStdString(), "3");

    selector->SelectItem(YValueBinding<int32_t>(0), false);
    selector->LoadState(&state);
    EXPECT_EQ(value->GetIndex(), 3);
    state.SetAttribute(YString("selected"), YString("99999999999"));
    selector->LoadState(&state);
    EXPECT_EQ(value->GetIndex(), 4);
    YXmlItem empty(YString("s"));
    selector->LoadState(&empty);
    EXPECT_EQ(value->GetIndex(), 4);
    EXPECT_EQ(Changes(), 0);
}
