// The help window: its buttons and results, the apology, and F1 with Alt through the native
// window system. The modal runs are answered with keys and clicks.
#include "gui/controls/YHelpWindow.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YControlServices.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YViewerWindow.h"
#include "gui/core/layout/YLayout.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/window/YWindows.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Searches the direct children only and returns the first match, or null. The tests also use the
// null to show that a button is absent.
YControl* FindChild(YControl* control, const char* name)
{
    for (YControl* child : control->children)
        if (child->GetName() == YString::FromAnsiOrEmpty(name))
            return child;
    return nullptr;
}

// Another kind of window, or none, gives an empty string, so a comparison with the expected text
// fails instead of dereferencing null.
std::string ShownText(YControl* window)
{
    auto* viewer = dynamic_cast<YViewerWindow*>(window);
    return viewer != nullptr ? viewer->viewer->text->GetContent().GetText().ToStdString() : std::string();
}

class YHelpWindowTest : public ::testing::Test
{
protected:
    YHelpWindowTest()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        // The body runs after the members are built, so the restored member already exists when
        // the services are replaced.
        YGuiServices::Install(&YControlsGuiServices::Get());
    }
    ~YHelpWindowTest() override { Win32Testing::UseSteadyClock(); }

    // The string is borrowed, so the characters must outlive the content; the callers here pass
    // literals.
    static YContentRef Text(const char* text) { return YContentRef(YString::BorrowStatic(text), 8); }

    // Stands first so that it is destroyed last, after gui and the font are gone.
    YRestoredServices<YGuiServices> restored;
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
};

} // namespace

TEST_F(YHelpWindowTest, ViewInWebBrowserStandsBeforeOkAndAnswersTrue)
{
    struct Case
    {
        bool generate;
        bool expected;
    };
    // Each pass opens a window of its own and ends it by one of the two ways: a click on
    // "Generate" makes the call return true, Enter makes it return false.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        YModalAnswer answer({[&](YControl* help) {
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->GetName(), YString("help"));
            EXPECT_EQ(help->caption, YString("Information"));
            EXPECT_EQ(help->autoSaveState, 0);
            EXPECT_EQ(help->minimalClientWidth, 400);
            auto* generate = dynamic_cast<YButton*>(FindChild(help, "Generate"));
            YControl* ok = FindChild(help, "okbutton");
            ASSERT_NE(generate, nullptr);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(generate->GetContent().GetText(), YString("View in web browser"));
            EXPECT_EQ(generate->modalValue, 3);
            // A result of 0 means the help text begins with this phrase; the case of the letters
            // does not matter.
            EXPECT_EQ(generate->helpText.FindNoCase(YString("<name>View in web browser button</name> generates")), 0);
            // Both buttons have to share one layout, or their indexes in it would say nothing
            // about which stands first. The two assertions also guard the indexing below.
            ASSERT_EQ(generate->placingLayout, ok->placingLayout);
            ASSERT_EQ(ok->placingLayout->children.GetCount(), 2);
            EXPECT_EQ(ok->placingLayout->children[0], generate);
            EXPECT_EQ(ok->placingLayout->children[1], ok);
            if (c.generate)
                generate->Click(1, 1);
            else
                YModalAnswer::Key(VK_RETURN);
        }});
        EXPECT_EQ(RunHelpWindowWithGenerate(Text("Help"), nullptr, YString()), c.expected);
        // The checks inside the step count only if the step ran, so the number of steps is
        // verified too.
        EXPECT_EQ(answer.StepsTaken(), 1u);
    }
    EXPECT_EQ(gui.windows->windows.GetCount(), 0) << "the window is destroyed";
}

TEST_F(YHelpWindowTest, ThePlainWindowHasOnlyOkAndKeepsItsCaption)
{
    YModalAnswer answer({[&](YControl* help) {
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->caption, YString("About"));
        // Unlike RunHelpWindowWithGenerate, the plain call adds no "Generate" button; and a
        // caption that is given replaces the "Information" shown for an empty one.
        EXPECT_EQ(FindChild(help, "Generate"), nullptr);
        EXPECT_EQ(ShownText(help), "Plain");
        YModalAnswer::Key(VK_RETURN);
    }});
    RunHelpWindow(Text("Plain"), nullptr, YString("About"));
    EXPECT_EQ(answer.StepsTaken(), 1u);
}

TEST_F(YHelpWindowTest, AnExplicitRequestWithoutHelpShowsTheApology)
{
    auto* window = new YWindow(nullptr, YString("w"), YString("W"), 1);
    auto* label = new YStatic(window, YString("label"), Text("label"), false);
    std::string shown;
    YModalAnswer answer({[&](YControl* help) {
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(FindChild(help, "Generate"), nullptr);
        shown = ShownText(help);
        YModalAnswer::Key(VK_RETURN);
    }});
    // Neither the label nor its window has a help text. With 0 the call returns without opening a
    // window, so the waiting step stays unused; with 1 the same step answers the apology.
    label->ShowHelp(0, label);
    EXPECT_EQ(answer.StepsTaken(), 0u) << "F1 shows nothing";
    label->ShowHelp(1, label);
    EXPECT_EQ(answer.StepsTaken(), 1u);
    EXPECT_EQ(shown, "Sorry, no help is defined for this control.");
}

TEST_F(YHelpWindowTest, AltF1ReachesTheHelpThroughTheSystemKeyDown)
{
    auto* window = new YWindow(nullptr, YString("w"), YString("W"), 1);
    // With a help text of its own the window gets the help with the "Generate" button, not the
    // apology, which has none.
    window->SetHelpText(YString("<name>Window</name> help"));
    bool helpShown = false;
    // The steps follow the nesting of the modal runs. The first sends Alt+F1 to the window, the
    // second finds the help on top and closes it with Enter, and the third closes the window
    // itself, without which ShowModal would not return.
    YModalAnswer answer({[](YControl*) { YModalAnswer::Key(VK_F1, true); },
                         [&](YControl* help) {
                             ASSERT_NE(help, nullptr);
                             helpShown = help->GetName() == YString("help");
                             EXPECT_NE(FindChild(help, "Generate"), nullptr);
                             YModalAnswer::Key(VK_RETURN);
                         },
                         [](YControl* foreground) { foreground->Close(2); }});
    window->ShowModal(nullptr);
    EXPECT_EQ(answer.StepsTaken(), 3u);
    EXPECT_TRUE(helpShown);
}
