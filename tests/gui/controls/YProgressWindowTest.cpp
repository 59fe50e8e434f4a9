// The progress window: durations, nested bars, statistics, repaint pacing and the cancel.
#include "gui/controls/YProgressWindow.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/testing.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class YProgressWindowTest : public ::testing::Test
{
protected:
    YProgressWindowTest() { Win32Testing::SetTestClock(1000000); }
    ~YProgressWindowTest() override { Win32Testing::UseSteadyClock(); }

    YProgressWindow* Make(int32_t bars, bool cancel = true)
    {
        return new YProgressWindow(YContentRef(YString("Working"), 0), nullptr, 0, 10, 0, cancel, bars, YString());
    }
    int Updates()
    {
        const auto& calls = gui.TestSystem()->calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), std::string("update")));
    }
    static std::string Statistics(YProgressWindow* window)
    {
        return window->statistics->GetContent().GetText().ToStdString();
    }

    YGuiEnvironment gui;
};

} // namespace

TEST(YFormatDurationTest, PicksTheTwoLargestUnitsWithoutSingularForms)
{
    const struct
    {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "0 min, 0 sec"},      {59, "0 min, 59 sec"},       {61, "1 min, 1 sec"},       {3599, "59 min, 59 sec"},
        {3600, "1 hours, 0 min"}, {86399, "23 hours, 59 min"}, {90000, "1 days, 1 hours"}, {200000, "2 days, 7 hours"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds).ToStdString(), c.text) << c.seconds;
}

TEST_F(YProgressWindowTest, BuildsItsControlsAndClampsTheBarCount)
{
    YProgressWindow* window = Make(0, false);
    EXPECT_EQ(window->caption, YString("Wait please..."));
    EXPECT_FALSE(window->cancelButton->visible);
    EXPECT_FALSE(window->resizableX);
    EXPECT_FALSE(window->closeOnEscape);
    EXPECT_EQ(window->barCount, 1);
    EXPECT_EQ(window->statusLines[0]->GetContent().GetText(), YString("Working"));
    window->SetBarCount(9);
    EXPECT_EQ(window->barCount, 4);
    window->SetBarCount(2);
    EXPECT_TRUE(window->bars[1]->visible);
    EXPECT_FALSE(window->bars[2]->visible);
    EXPECT_FALSE(window->statusLines[2]->visible);
    delete window;
}

TEST_F(YProgressWindowTest, OuterBarsAdvanceWithTheInnerOnesAndResetThem)
{
    YProgressWindow* window = Make(2);
    window->SetProgress(5, 1);
    EXPECT_EQ(window->bars[1]->value, 5);
    EXPECT_DOUBLE_EQ(window->bars[0]->value, 0.5);
    window->SetProgress(3, 0);
    EXPECT_EQ(window->positions[1], 0);
    EXPECT_EQ(window->bars[1]->value, 0);
    EXPECT_EQ(window->bars[0]->value, 3);
    window->AdvanceProgress(2.5, 1);
    EXPECT_DOUBLE_EQ(window->bars[0]->value, 3.25);
    window->SetProgress(25, 0);
    EXPECT_EQ(window->bars[0]->value, 10);
    window->SetProgress(-4, 1);
    EXPECT_EQ(window->bars[1]->value, 0);
    delete window;
}

TEST_F(YProgressWindowTest, StatisticsEstimateFromTheFirstBarAndRestartAtItsMinimum)
{
    YProgressWindow* window = Make(1);
    window->SetProgress(0.0000000001, 0);
    EXPECT_EQ(Statistics(window), "Elapsed: 0 min, 0 sec\nEstimated: \nRemaining: ");
    Win32Testing::AdvanceTestClock(10000);
    window->SetProgress(5, 0);
    EXPECT_EQ(Statistics(window), "Elapsed: 0 min, 10 sec\nEstimated: 0 min, 20 sec\nRemaining: 0 min, 10 sec");
    Win32Testing::AdvanceTestClock(30000);
    window->SetProgress(0, 0);
    EXPECT_EQ(Statistics(window), "Elapsed: 0 min, 0 sec\nEstimated: \nRemaining: ");
    Win32Testing::AdvanceTestClock(4000);
    window->SetProgress(2, 0);
    EXPECT_EQ(Statistics(window), "Elapsed: 0 min, 4 sec\nEstimated: 0 min, 20 sec\nRemaining: 0 min, 16 sec");
    window->SetCustomStatistics(YString("Files: 3"));
    window->SetProgress(1, 0);
    EXPECT_EQ(window->customStatisticsStatic->GetContent().GetText(), YString("Files: 3"));
    delete window;
}

TEST_F(YProgressWindowTest, ProgressRepaintsAtMostEveryHundredMilliseconds)
{
    YProgressWindow* window = Make(1);
    window->Show();
    EXPECT_TRUE(window->IsWindowVisible());
    const int before = Updates();
    window->SetProgress(1, 0);
    window->SetProgress(2, 0);
    window->SetProgress(2, 0);
    EXPECT_EQ(Updates(), before + 1);
    Win32Testing::AdvanceTestClock(99);
    window->SetProgress(3, 0);
    EXPECT_EQ(Updates(), before + 1);
    Win32Testing::AdvanceTestClock(1);
    window->SetProgress(4, 0);
    EXPECT_EQ(Updates(), before + 2);
    // Status texts always repaint.
    window->SetStatusText(YContentRef(YString("Next"), 0), 0);
    EXPECT_EQ(Updates(), before + 3);
    delete window;
}

TEST(YProgressWindowCancelTest, AReportAfterAConfirmedCancelThrows)
{
    Win32Testing::SetTestClock(1000);
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    auto* window = new YProgressWindow(YContentRef(YString("Working"), 0), nullptr, 0, 10, 0, true, 2, YString());
    std::string asked;
    YControl* owner = nullptr;
    // Enter takes the default button, "No"; then "Yes" is clicked.
    YModalAnswer answer({[&](YControl* box) {
                             auto* dialog = dynamic_cast<YMessageDialogWindow*>(box);
                             ASSERT_NE(dialog, nullptr);
                             asked = dialog->textStatic->GetContent().GetText().ToStdString();
                             owner = dialog->owner;
                             YModalAnswer::Key(VK_RETURN);
                         },
                         [](YControl* box) {
                             auto* dialog = dynamic_cast<YMessageDialogWindow*>(box);
                             ASSERT_NE(dialog, nullptr);
                             dialog->buttons[0]->Click(0, 0);
                         }});
    window->OnCancelClicked(nullptr);
    EXPECT_EQ(asked, "Are you sure you want to cancel the operation?");
    EXPECT_EQ(owner, window);
    EXPECT_FALSE(window->cancelRequested);
    EXPECT_NO_THROW(window->SetProgress(1, 0));
    EXPECT_NO_THROW(window->SetStatusText(YContentRef(YString("x"), 0), 1));

    window->OnCancelClicked(nullptr);
    EXPECT_EQ(answer.StepsTaken(), 2u);
    EXPECT_TRUE(window->cancelRequested);
    const auto reportsThrow = [](auto report) {
        try {
            report();
        } catch (const YException& failure) {
            return failure.GetMessage() == YString("Processing has been cancelled.");
        }
        return false;
    };
    EXPECT_TRUE(reportsThrow([window] { window->SetProgress(2, 0); }));
    EXPECT_TRUE(reportsThrow([window] { window->AdvanceProgress(1, 1); }));
    EXPECT_TRUE(reportsThrow([window] { window->SetStatusText(YContentRef(YString("y"), 0), 0); }));
    // A caller's flag decides from then on.
    uint8_t callers = 0;
    window->SetCancelFlag(&callers);
    EXPECT_NO_THROW(window->SetProgress(2, 0));
    callers = 1;
    EXPECT_THROW(window->SetProgress(3, 0), YException);
    delete window;
    Win32Testing::UseSteadyClock();
}
