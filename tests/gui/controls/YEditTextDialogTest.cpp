// The text prompt, modal and modeless, answered with the layer's keys.
#include "gui/controls/YEditTextDialog.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

namespace {

// Stands in as the owner of the modeless prompt's handler and keeps the delivered texts in their
// order, so a test can check both what arrived and that nothing else did.
class TextLog : public YEventTarget
{
public:
    void OnText(YOnStringParams* params) { texts.push_back(params->text.ToStdString()); }
    std::vector<std::string> texts;
};

// Adapts the plain function pointer of the handler to OnText. Both casts are unchecked, so it may
// only be paired with a TextLog as target and an event that passes YOnStringParams.
void LogText(YEventTarget* target, intptr_t, void* params)
{
    static_cast<TextLog*>(target)->OnText(static_cast<YOnStringParams*>(params));
}

class YEditTextDialogTest : public ::testing::Test
{
protected:
    YEditTextDialogTest()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
    }
    ~YEditTextDialogTest() override { Win32Testing::UseSteadyClock(); }

    // Gives null for a null foreground as well as for another kind of window, so each step tests
    // the result before using it.
    static YEditTextDialog* Dialog(YControl* foreground) { return dynamic_cast<YEditTextDialog*>(foreground); }

    // Declared before gui and therefore destroyed after it, because the style in gui holds a
    // pointer to this font.
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
};

} // namespace

TEST_F(YEditTextDialogTest, APasswordShowsCirclesAndAnswersTheClearText)
{
    YString text("old");
    std::u16string shown;
    bool selectedAll = false;
    // The step has to be in place before RunEditTextDialog is called, since that call returns only
    // once the dialog has been answered. What the step sees is copied to locals and checked
    // afterwards.
    YModalAnswer answer({[&](YControl* foreground) {
        YEditTextDialog* dialog = Dialog(foreground);
        ASSERT_NE(dialog, nullptr);
        int32_t first = 0, last = -1;
        // The last index is inclusive: "old" has the characters 0 to 2, so a full selection reads
        // 0 and 2.
        selectedAll = dialog->edit->GetSelectionRange(first, last) && first == 0 && last == 2;
        YModalAnswer::Text(u"new");
        // The typed characters must have been handled before the display text is read; otherwise
        // it would still show the initial text.
        Win32Presenting::PumpThreadMessages(100);
        shown = dialog->edit->GetDisplayText().ToStdU16();
        YModalAnswer::Key(VK_RETURN);
    }});
    EXPECT_TRUE(RunEditTextDialog(YContentRef(), text, true, nullptr, YString("Password"),
                                  &YCharFilter::AllFilter::Instance, true));
    EXPECT_TRUE(selectedAll) << "typing replaces the initial text";
    // One circle for each of the three characters of "new", while the caller's string receives the
    // characters themselves.
    EXPECT_EQ(shown, u"\u25CF\u25CF\u25CF");
    EXPECT_EQ(text, YString("new"));
}

TEST_F(YEditTextDialogTest, CancelOrEscapeLeaveTheTextAndWithoutCancelOnlyOkIsOffered)
{
    YString text("keep");
    bool hasCancel = true, hasPrompt = true;
    int32_t captionType = -1;
    // One step for each of the two runs below: the first without a cancel button, the second with
    // one.
    YModalAnswer answer({[&](YControl* foreground) {
                             YEditTextDialog* dialog = Dialog(foreground);
                             ASSERT_NE(dialog, nullptr);
                             hasCancel = dialog->cancelButton != nullptr;
                             // "Ok" shows the standard icon "ok".
                             const YContentRef ok = dialog->okButton->GetContent();
                             EXPECT_EQ(ok->imageKind, YContentImageKind::StdIcon);
                             EXPECT_EQ(ok->imageValue, kIconOk);
                             hasPrompt = dialog->promptStatic != nullptr;
                             captionType = dialog->captionType;
                             // Typing first makes the edit differ from "keep", so the final check
                             // shows that a cancelled run does not copy the edit's text back.
                             YModalAnswer::Text(u"x");
                             YModalAnswer::Key(VK_ESCAPE);
                         },
                         [&](YControl* foreground) {
                             YEditTextDialog* dialog = Dialog(foreground);
                             ASSERT_NE(dialog, nullptr);
                             ASSERT_NE(dialog->cancelButton, nullptr);
                             EXPECT_EQ(dialog->cancelButton->GetContent()->imageValue, kIconCancel);
                             YModalAnswer::Text(u"y");
                             YModalAnswer::Key(VK_ESCAPE);
                         }});
    // An empty content gives no prompt static and an empty caption no caption bar. Escape still
    // ends the run with false, although there is no cancel button.
    EXPECT_FALSE(RunEditTextDialog(YContentRef(), text, false, nullptr, YString()));
    EXPECT_FALSE(hasCancel);
    EXPECT_FALSE(hasPrompt);
    EXPECT_EQ(captionType, 0) << "no caption bar";
    EXPECT_FALSE(RunEditTextDialog(YContentRef(YString("Name"), 8), text, true, nullptr, YString("Rename")));
    EXPECT_EQ(text, YString("keep"));
}

TEST_F(YEditTextDialogTest, TheModelessPromptHandsOnlyConfirmedTextsToItsHandler)
{
    TextLog log;
    YEditTextDialog* dialog =
        RunEditTextDialogModeless(YContentRef(YString("Name"), 8), YString("a"),
                                  YHandlerNoAdditionals{&log, 0, &LogText}, true, nullptr, YString("Prompt"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->promptStatic, nullptr);
    dialog->edit->SetText(YString("first"));
    // Result 1 confirms and hands "first" to the handler. Result 2 below closes without a call, so
    // "second" is missing from the log, as is the initial "a".
    dialog->Close(1);
    dialog->ShowModeless(nullptr);
    dialog->edit->SetText(YString("second"));
    dialog->Close(2);
    EXPECT_EQ(log.texts, std::vector<std::string>{"first"});
    // Closing does not destroy the modeless dialog: it was shown a second time after its first
    // close, and the test deletes it.
    delete dialog;
}
