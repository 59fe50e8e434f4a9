// The viewer window: its caption, its one "Ok" button and the viewer that shares the text.
#include "gui/controls/YViewerWindow.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/testing.h"
#include "platform/win32/winuser.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

int32_t CountButtons(YControl* control)
{
    int32_t count = dynamic_cast<YButton*>(control) != nullptr ? 1 : 0;
    for (YControl* child : control->children)
        count += CountButtons(child);
    return count;
}

} // namespace

TEST(YViewerWindowTest, ShowsTheSharedTextAboveOneOkButton)
{
    YGuiEnvironment gui;
    const YContentRef text(YString("A report\nwith lines"), YContentData::DefaultTextFlags);
    auto* window = new YViewerWindow(nullptr, YString("report"), text, YString(), 1);
    EXPECT_EQ(window->caption, YString("Information"));
    ASSERT_NE(window->viewer, nullptr);
    EXPECT_EQ(window->viewer->GetName(), YString("viewer"));
    EXPECT_EQ(window->clientControl, window->viewer);
    EXPECT_EQ(window->viewer->controlType, YControl::TypeNoBackground);
    EXPECT_EQ(window->viewer->text->GetContent().Get(), text.Get());

    EXPECT_EQ(CountButtons(window), 1);
    YButton* ok = nullptr;
    for (YControl* child : window->children)
        if (child->GetName() == YString("okbutton"))
            ok = dynamic_cast<YButton*>(child);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->defaultControl);
    EXPECT_EQ(ok->modalValue, 1);

    auto* named = new YViewerWindow(nullptr, YString("help"), text, YString("Help"), 0);
    EXPECT_EQ(named->caption, YString("Help"));
}

TEST(YViewerWindowTest, EnterEndsTheModalRunWithOk)
{
    Win32Testing::SetTestClock(1000);
    {
        YGuiEnvironment gui{new YWindowSystemMSWindows};
        auto* system = static_cast<YWindowSystemMSWindows*>(gui.windowSystem);
        auto* window = new YViewerWindow(nullptr, YString("report"), YContentRef(YString("Text"), 0), YString(), 1);
        const HWND handle = system->GetNativeHandle(window);
        PostMessageW(handle, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(handle, WM_KEYUP, VK_RETURN, 0);
        EXPECT_EQ(window->ShowModal(nullptr), 1);
    }
    Win32Testing::UseSteadyClock();
}
