// The message boxes run modally in the layer's window system; the tests answer them with keys.
#include "gui/controls/YMessageBox.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YControlServices.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

namespace {

class YMessageBoxTest : public ::testing::Test
{
protected:
    YMessageBoxTest()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
    }
    ~YMessageBoxTest() override { Win32Testing::UseSteadyClock(); }

    // Borrows the characters without owning them, which suits the literals passed here.
    static YContentRef Text(const char* text) { return YContentRef(YString::BorrowStatic(text), 8); }

    // Declared before gui so that it outlives the style that points to it.
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
};

} // namespace

TEST_F(YMessageBoxTest, EmptyCaptionsGiveTheDefaultAndOthersStayAsGiven)
{
    // The kind selects the function under test: 0 for information, 1 for error and 2 for question.
    struct Case
    {
        int kind;
        const char* caption;
        const char* shown;
    };
    const Case cases[] = {{0, "", "Information"}, {1, "", "Error"},    {2, "", "Question"},
                          {0, "Note", "Note"},    {1, "Oops", "Oops"}, {2, "Sure?", "Sure?"}};
    for (const Case& c : cases) {
        YString seen;
        // The caption is copied while the box is open, because the box no longer exists when the
        // call returns.
        YModalAnswer answer({[&](YControl* box) {
            ASSERT_NE(box, nullptr);
            seen = box->caption;
            YModalAnswer::Key(VK_RETURN);
        }});
        const YString caption = YString::BorrowStatic(c.caption);
        if (c.kind == 0)
            ShowInformationMessage(Text("text"), nullptr, caption);
        else if (c.kind == 1)
            ShowErrorMessage(Text("text"), nullptr, caption);
        else
            ShowQuestionMessage(Text("text"), nullptr, true, caption);
        EXPECT_EQ(seen.ToStdString(), c.shown);
        EXPECT_EQ(answer.StepsTaken(), 1u);
    }
    // Six boxes have been opened and closed by now, and none may remain registered with the window
    // list.
    EXPECT_EQ(gui.windows->windows.GetCount(), 0) << "every box is destroyed";
}

TEST_F(YMessageBoxTest, EscapeInAQuestionDoesNothingAndAltF4AnswersNo)
{
    bool stillOpen = false;
    // The second step meets the same box, as Escape leaves a question open. Yes is the default
    // here, so the false result comes from Alt+F4 and not from the default button.
    YModalAnswer answer({[](YControl*) { YModalAnswer::Key(VK_ESCAPE); },
                         [&](YControl* box) {
                             // Null is tested first, since no box would be in front if Escape had
                             // closed it.
                             stillOpen = box != nullptr && box->IsWindowVisible();
                             YModalAnswer::Key(VK_F4, true);
                         }});
    EXPECT_FALSE(ShowQuestionMessage(Text("Sure?"), nullptr, true));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer.StepsTaken(), 2u);
}

TEST_F(YMessageBoxTest, EscapeClosesInformationAndErrorBoxes)
{
    // One step per box. Both calls return only after their Escape, so two steps taken means that
    // each box was closed by its own key.
    YModalAnswer answer(
        {[](YControl*) { YModalAnswer::Key(VK_ESCAPE); }, [](YControl*) { YModalAnswer::Key(VK_ESCAPE); }});
    ShowInformationMessage(Text("done"), nullptr);
    ShowErrorMessage(Text("failed"), nullptr);
    EXPECT_EQ(answer.StepsTaken(), 2u);
}

TEST_F(YMessageBoxTest, EnterAnswersTheDefaultButtonWhichIsFocusedAndBold)
{
    // Both defaults are tried, so an Enter that answered the same button regardless of the
    // argument would fail in one of the passes.
    for (const bool yesIsDefault : {true, false}) {
        YString focused;
        bool defaultFlag = false;
        YModalAnswer answer({[&](YControl* box) {
            ASSERT_NE(box, nullptr);
            auto* dialog = dynamic_cast<YMessageDialogWindow*>(box);
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->buttons.GetCount(), 2);
            // The order of the buttons is fixed, Yes at 0 and No at 1; only the default moves
            // between them.
            YButton* expected = dialog->buttons[yesIsDefault ? 0 : 1];
            // An expected button without the focus leaves the string empty, which then matches
            // neither "Yes" nor "No".
            focused = expected->IsFocusControl() ? expected->caption : YString();
            defaultFlag = expected->defaultControl != 0;
            YModalAnswer::Key(VK_RETURN);
        }});
        EXPECT_EQ(ShowQuestionMessage(Text("Sure?"), nullptr, yesIsDefault), yesIsDefault);
        EXPECT_EQ(focused.ToStdString(), yesIsDefault ? "Yes" : "No");
        EXPECT_TRUE(defaultFlag);
    }
}

TEST_F(YMessageBoxTest, TheBoxesCarryTheirButtonsTextAndImage)
{
    // What one box showed, copied out while it was open so that it can be compared after the box
    // is gone.
    struct Seen
    {
        std::vector<std::string> captions;
        std::vector<int32_t> modalValues;
        std::vector<intptr_t> icons;
        std::string text;
        bool multiLine = false;
        bool hasImage = false;
    };
    // Builds a step that fills the given record. The inner capture refers to the caller's Seen
    // object and not to the parameter, so it stays valid after this lambda has returned, as long
    // as the record lives.
    auto look = [](Seen& seen) {
        return [&seen](YControl* box) {
            auto* dialog = dynamic_cast<YMessageDialogWindow*>(box);
            ASSERT_NE(dialog, nullptr);
            for (int32_t i = 0; i < dialog->buttons.GetCount(); ++i) {
                // What the button shows: its content's text and standard icon.
                const YContentRef shown = dialog->buttons[i]->GetContent();
                seen.captions.push_back(shown.GetText().ToStdString());
                // A button without a standard icon is recorded as -1, so it cannot be mistaken for
                // one of the expected icons.
                seen.icons.push_back(shown->imageKind == YContentImageKind::StdIcon ? shown->imageValue : -1);
                seen.modalValues.push_back(dialog->buttons[i]->modalValue);
            }
            seen.text = dialog->textStatic->GetContent().GetText().ToStdString();
            // Bit 16 of the flags marks a single line, so the text may wrap over several lines
            // when the bit is clear.
            seen.multiLine = (dialog->textStatic->GetContent()->textFlags & 16) == 0;
            seen.hasImage = dialog->imageStatic != nullptr && dialog->imageStatic->GetName() == YString("Image");
            // Closes the information and the error box, but not the question, which needs one more
            // step.
            YModalAnswer::Key(VK_ESCAPE);
        };
    };
    Seen information, error, question;
    // Four steps for three boxes: the last one closes the question with Alt+F4, after its own step
    // has recorded it and sent an Escape without effect.
    YModalAnswer answer(
        {look(information), look(error), look(question), [](YControl*) { YModalAnswer::Key(VK_F4, true); }});
    // Passed with 24, which is 16 + 8, while the box is expected to show its text with bit 16
    // clear.
    ShowInformationMessage(YContentRef(YString("one line"), 24), nullptr);
    ShowErrorMessage(Text("broken"), nullptr);
    ShowQuestionMessage(Text("Sure?"), nullptr, true);
    EXPECT_EQ(information.captions, std::vector<std::string>{""}); // the icon alone
    EXPECT_EQ(information.icons, std::vector<intptr_t>{29}); // "ok"
    EXPECT_EQ(information.modalValues, std::vector<int32_t>{1});
    EXPECT_EQ(information.text, "one line");
    EXPECT_TRUE(information.multiLine);
    EXPECT_TRUE(information.hasImage);
    EXPECT_EQ(error.captions, std::vector<std::string>{"Close"});
    EXPECT_EQ(error.icons, std::vector<intptr_t>{16}); // "close"
    EXPECT_EQ(error.text, "broken");
    EXPECT_EQ(question.captions, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(question.icons, (std::vector<intptr_t>{29, 16}));
    // Yes and No carry values of their own, 3 and 4, distinct from the 1 of the information box's
    // button.
    EXPECT_EQ(question.modalValues, (std::vector<int32_t>{3, 4}));
}

TEST_F(YMessageBoxTest, AForcedBusyCursorIsOffWhileTheBoxIsShownAndBackAfterwards)
{
    gui.windows->forcedCursor = 5;
    int32_t during = 0;
    // Starts from 0, which is neither the forced 5 nor the expected -1, so a step that never ran
    // would be noticed.
    YModalAnswer answer({[&](YControl*) {
        during = gui.windows->forcedCursor;
        YModalAnswer::Key(VK_RETURN);
    }});
    ShowErrorMessage(Text("failed"), nullptr);
    EXPECT_EQ(during, -1);
    EXPECT_EQ(gui.windows->forcedCursor, 5);
}

TEST_F(YMessageBoxTest, AWindowThatConfirmsItsClosingAsksThroughTheQuestionBox)
{
    // Must come before Install, so that it exists before the services are replaced for this test.
    YRestoredServices<YGuiServices> restored;
    YGuiServices::Install(&YControlsGuiServices::Get());
    YControl window(nullptr, YString("main"));
    window.InitializeWindow(nullptr, YString("Main"), 1, {10, 10}, {200, 100}, 0);
    // Nothing has asked for a confirmation yet, so this returns true without a box; no answer has
    // been set up for one.
    EXPECT_TRUE(window.CanClose());
    window.confirmClose = 1;
    std::string asked;
    YControl* owner = nullptr;
    // One step for each of the two CanClose calls below: Enter takes the default answer and allows
    // the closing, Alt+F4 answers no and refuses it.
    YModalAnswer answer({[&](YControl* box) {
                             auto* dialog = dynamic_cast<YMessageDialogWindow*>(box);
                             ASSERT_NE(dialog, nullptr);
                             asked = dialog->textStatic->GetContent().GetText().ToStdString();
                             owner = dialog->owner;
                             YModalAnswer::Key(VK_RETURN);
                         },
                         [](YControl*) { YModalAnswer::Key(VK_F4, true); }});
    EXPECT_TRUE(window.CanClose());
    EXPECT_EQ(asked, "Are you sure you want to close the application?");
    // The box belongs to the window that is about to close, not to the desktop or another window.
    EXPECT_EQ(owner, &window);
    EXPECT_FALSE(window.CanClose());
}
