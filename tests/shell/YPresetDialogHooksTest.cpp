// The preset code's dialogs as start-up connects them: the real text prompt and message boxes,
// answered through the modal-input hook.
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YEditTextDialog.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YProgressWindow.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "presets/YPresetDialogs.h"
#include "presets/YPresetNaming.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class YPresetDialogHooksTest : public ::testing::Test
{
protected:
    YPresetDialogHooksTest()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
    }
    ~YPresetDialogHooksTest() override { Win32Testing::UseSteadyClock(); }

    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
};

} // namespace

TEST_F(YPresetDialogHooksTest, APresetNameIsAskedInTheTextPromptUntilItIsNotEmpty)
{
    struct Seen
    {
        std::string caption;
        std::string offered;
        bool hasInfo = true;
    };
    std::vector<Seen> seen;
    auto look = [&](YControl* foreground) {
        auto* dialog = dynamic_cast<YEditTextDialog*>(foreground);
        ASSERT_NE(dialog, nullptr);
        seen.push_back(
            {dialog->caption.ToStdString(), dialog->edit->GetText().ToStdString(), dialog->promptStatic != nullptr});
    };
    YModalAnswer answer({[&](YControl* foreground) {
                             look(foreground);
                             YModalAnswer::Key(VK_DELETE); // the offered text is selected
                             YModalAnswer::Key(VK_RETURN);
                         },
                         [&](YControl* foreground) {
                             look(foreground);
                             YModalAnswer::Text(u"Warm pad");
                             YModalAnswer::Key(VK_RETURN);
                         }});
    YXmlItem element;
    ASSERT_TRUE(AskPresetName(element, 2, nullptr, false));
    EXPECT_EQ(answer.StepsTaken(), 2u);
    EXPECT_EQ(element.GetAttribute(YString("name")), YString("Warm pad"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Enter name of the new preset");
    EXPECT_EQ(seen[0].offered, "Preset 3");
    EXPECT_FALSE(seen[0].hasInfo);
    EXPECT_EQ(seen[1].offered, "") << "the empty answer is offered again";
}

TEST_F(YPresetDialogHooksTest, CancellingThePromptLeavesTheElement)
{
    YModalAnswer answer({[](YControl* foreground) {
        ASSERT_NE(dynamic_cast<YEditTextDialog*>(foreground), nullptr);
        YModalAnswer::Key(VK_ESCAPE);
    }});
    YXmlItem element;
    EXPECT_FALSE(AskPresetName(element, 0, nullptr, false));
    EXPECT_EQ(element.GetAttributeCount(), 0);
}

TEST_F(YPresetDialogHooksTest, InformationAndErrorsShowInTheMessageBoxes)
{
    std::vector<std::string> texts, captions;
    auto look = [&](YControl* foreground) {
        auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
        ASSERT_NE(box, nullptr);
        texts.push_back(box->textStatic->GetContent().GetText().ToStdString());
        captions.push_back(box->caption.ToStdString());
        YModalAnswer::Key(VK_ESCAPE);
    };
    YModalAnswer answer({look, look});
    YPresetDialog::ShowInformation(YString("3 presets have been added."), nullptr);
    YPresetDialog::ShowError(YString("No connection."), nullptr);
    EXPECT_EQ(texts, (std::vector<std::string>{"3 presets have been added.", "No connection."}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Information", "Error"}));
}

TEST_F(YPresetDialogHooksTest, TheProgressWindowShowsAtOnceAndAnAdvanceAfterAConfirmedCancelThrows)
{
    std::unique_ptr<YPresetProgress> progress = YPresetDialog::OpenProgress(YString("Searching"), nullptr, 5);
    ASSERT_NE(progress, nullptr);
    auto* window = dynamic_cast<YProgressWindow*>(gui.windowSystem->GetForegroundControl());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->statusLines[0]->GetContent().GetText(), YString("Searching"));
    EXPECT_EQ(window->bars[0]->maximum, 5.0);
    progress->Advance();
    progress->Advance();
    progress->SetText(YString("Sending"));
    EXPECT_EQ(window->bars[0]->value, 2.0);
    EXPECT_EQ(window->statusLines[0]->GetContent().GetText(), YString("Sending"));

    YModalAnswer answer({[](YControl* box) {
        auto* question = dynamic_cast<YMessageDialogWindow*>(box);
        ASSERT_NE(question, nullptr);
        question->buttons[0]->Click(0, 0); // "Yes"
    }});
    window->OnCancelClicked(nullptr);
    try {
        progress->Advance();
        ADD_FAILURE() << "the advance after the cancel went on";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Processing has been cancelled."));
    }
}
