// The file dialog run modally in the layer's window system, answered with clicks and keys:
// OK without a file, the save name and its single extension, the rewrite question, the
// filter button, and the state it keeps between runs (not after Cancel).
#include "gui/lists/YFileDialog.h"

#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/lists/YDirectoryTree.h"
#include "gui/lists/YFileListBox.h"
#include "gui/lists/YFileSelector.h"
#include "gui/lists/YMenu.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YScratchFolder.h"
#include "support/YSyntheticFont.h"
#include "system/YModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

YString Y(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

// Looks through direct children, not deeper ones, and takes the first match. The result is null
// when no child has the name.
YControl* Child(YControl* parent, const char* name)
{
    for (YControl* child : parent->children)
        if (child->GetName() == YString::CopyFromAnsi(name))
            return child;
    return nullptr;
}

// A press and release of the left button over the middle of the control, well after the
// last one, so that two clicks never make a double click.
void Click(YControl* control)
{
    // The clock moves before the press, so a click is at least 1000 ticks of test time later than
    // whatever came before it.
    Win32Testing::AdvanceTestClock(1000);
    YControl* window = control->topWindow;
    // The control's offset is relative to its top window, so the window's own position is added to
    // get a screen point. With a window at x 100, an offset of 20 and a width of 60, the click
    // lands at x 130 + 20 = 150 - 0, the control's middle.
    const POINT at{window->x + control->windowX + control->width / 2,
                   window->y + control->windowY + control->height / 2};
    Win32Presenting::FeedButton(at, VK_LBUTTON, true);
    Win32Presenting::FeedButton(at, VK_LBUTTON, false);
}

// Click moves the clock first, which keeps this pair apart from an earlier click. The second press
// then follows at the same point and the same test time, which is what joins the two into a double
// click.
void DoubleClick(YControl* control)
{
    Click(control);
    YControl* window = control->topWindow;
    const POINT at{window->x + control->windowX + control->width / 2,
                   window->y + control->windowY + control->height / 2};
    Win32Presenting::FeedButton(at, VK_LBUTTON, true);
    Win32Presenting::FeedButton(at, VK_LBUTTON, false);
}

// The text of a message box in the foreground; empty for anything else.
std::string BoxText(YControl* foreground)
{
    // A failed cast gives an empty text, so a test whose message box did not appear fails in its
    // text comparison.
    auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
    return box != nullptr ? box->textStatic->GetContent().GetText().ToStdString() : std::string();
}

// Each test gets its own scratch folder, data root, module and window system. The member order
// matters: members are built from top to bottom and destroyed in reverse.
class YFileDialogTest : public ::testing::Test
{
protected:
    YFileDialogTest() : dataRoot(scratch.Posix("root"))
    {
        // A fixed start makes click times repeatable: the first Click of a test happens at 2000.
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        module.Name = YString("FileDialogTest");
        // The old module pointer is kept so that the destructor can put it back.
        previousModule = YTheModule.exchange(&module);
        // One file passes the "ypresets" filter and one does not, so a filtered list of this
        // folder holds a single item.
        scratch.Write("files/a.ypresets", "a");
        scratch.Write("files/notes.txt", "n");
        std::filesystem::create_directories(scratch.Posix("files/empty"));
    }
    // Runs after a failed assertion too, so the global module pointer and the clock do not leak
    // into the next test. The pointer is restored here, before the module member it refers to is
    // destroyed.
    ~YFileDialogTest() override
    {
        YTheModule.store(previousModule);
        Win32Testing::UseSteadyClock();
    }

    // Gives the Windows form of a path below the "files" folder. Without an argument it is the
    // folder itself, and "b.ypresets" becomes "files/b.ypresets" inside the scratch folder.
    YString Files(const std::string& relative = "") const
    {
        return Y(scratch.Windows(relative.empty() ? "files" : "files/" + relative));
    }
    // Null for other windows, which is how the steps tell the dialog from a message box in front
    // of it.
    static YFileDialog* Dialog(YControl* foreground) { return dynamic_cast<YFileDialog*>(foreground); }
    // A dialog with the one filter "Presets" (ypresets) in the files folder.
    std::unique_ptr<YFileDialog> MakePresetDialog(const char* name, bool save)
    {
        // Adds to the fixture's list, so a second call in one test would put the same filter in
        // twice. The list is a member, and so outlives the dialogs that are given its address.
        presets.Add(YString("Presets"), YString("ypresets"));
        auto dialog = std::make_unique<YFileDialog>(Y(name), save, YString("Choose"), &presets, YString(),
                                                    YFileSelector::StandardFlags);
        dialog->SetPath(Files(), true);
        return dialog;
    }
    // Where the dialog's state file lies (POSIX path).
    static std::string StateFile(YFileDialog& dialog)
    {
        const std::string path = dialog.GetStateFilePath().ToStdString();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. "Z:/tmp/state" becomes "/tmp/state", which std::filesystem can open, and a path
        // without the drive is returned unchanged.
        return path.rfind("Z:", 0) == 0 ? path.substr(2) : path;
    }

    // Declared before the data root, whose folder lies inside it and whose constructor argument
    // comes from it.
    YScratchFolder scratch;
    YScopedDataRoot dataRoot;
    YModule module;
    YModule* previousModule = nullptr;
    // Declared before the GUI environment, whose style points at it, so the font is still there
    // while the environment is torn down.
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YFileFilterList presets;
};

} // namespace

TEST_F(YFileDialogTest, OkInAnOpenDialogWithNothingSelectedAsksForAFile)
{
    YFileDialog dialog(YString("OpenNothing"), false, YString("Open"), nullptr, YString(),
                       YFileSelector::StandardFlags);
    // The folder has no files, so OK has nothing it could take.
    dialog.SetPath(Files("empty"), true);
    std::string shown;
    bool stillOpen = false;
    // The answers have to be in place before ShowModal, which does not return until the dialog has
    // ended. Each step receives the window that is in the foreground when its turn comes.
    YModalAnswer answer({[](YControl* foreground) {
                             ASSERT_NE(Dialog(foreground), nullptr);
                             Click(Child(foreground, "ok"));
                         },
                         [&](YControl* foreground) {
                             shown = BoxText(foreground);
                             // Closes the message box, so that the next step finds the file dialog
                             // in front again.
                             YModalAnswer::Key(VK_RETURN);
                         },
                         [&](YControl* foreground) {
                             stillOpen = Dialog(foreground) != nullptr;
                             YModalAnswer::Key(VK_ESCAPE);
                         }});
    // ShowModal gives 2 when the dialog is left with Escape and 1 when it is accepted.
    EXPECT_EQ(dialog.ShowModal(nullptr), 2);
    EXPECT_EQ(shown, "You have to select a file.");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer.StepsTaken(), 3u);
}

TEST_F(YFileDialogTest, ATypedNameWithTheFiltersSingleExtensionGetsItOnlyOnce)
{
    auto dialog = MakePresetDialog("SaveTyped", true);
    YModalAnswer answer({[](YControl* foreground) {
        YFileDialog* shown = Dialog(foreground);
        ASSERT_NE(shown, nullptr);
        // The text below is typed without clicking into the edit first, so it arrives there only
        // if the name edit has the focus from the start.
        ASSERT_TRUE(shown->fileNameEdit->IsFocusControl());
        YModalAnswer::Text(u"b.ypresets");
        Click(Child(foreground, "ok"));
    }});
    ASSERT_EQ(dialog->ShowModal(nullptr), 1);
    // The full path ends in "b.ypresets", not "b.ypresets.ypresets".
    EXPECT_EQ(dialog->GetFileName(), Files("b.ypresets"));
}

TEST_F(YFileDialogTest, TheSaveNameGetsTheSingleExtensionUnlessItEndsWithIt)
{
    // Two extensions leave no single one to append, so names typed in this dialog are expected
    // back unchanged.
    YFileFilterList audio;
    audio.Add(YString("Audio"), YString("wav;aif"));
    auto single = MakePresetDialog("SaveNames", true);
    YFileDialog several(YString("SaveNamesAudio"), true, YString("Save"), &audio, YString(),
                        YFileSelector::StandardFlags);
    struct Case
    {
        YFileDialog* dialog;
        const char* typed;
        const char* expected;
    };
    // The ending is compared without regard to case, and the typed spelling survives: "b.YPresets"
    // stays as it is. A different extension counts as part of the name, so "b.txt" turns into
    // "b.txt.ypresets".
    const Case cases[] = {
        {single.get(), "b", "b.ypresets"},
        {single.get(), "b.YPresets", "b.YPresets"},
        {single.get(), "b.txt", "b.txt.ypresets"},
        // An empty name stays empty: OK then refuses the folder itself.
        {single.get(), "", ""},
        {&several, "take", "take"},
        {&several, "take.wav", "take.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Neither dialog is shown here; the text is set directly and read back through the rule
        // that completes it.
        c.dialog->fileNameEdit->SetText(Y(c.typed));
        EXPECT_EQ(c.dialog->GetFileNameText().ToStdString(), c.expected);
    }
}

TEST_F(YFileDialogTest, ClickingAFileTakesItsNameAndSavingOverItAsksFirst)
{
    auto dialog = MakePresetDialog("SaveOver", true);
    YFileListBox* list = dialog->selector->GetList();
    std::string nameAfterClick;
    std::vector<std::string> questions;
    bool openAfterNo = false;
    YModalAnswer answer({[&](YControl* foreground) {
                             ASSERT_NE(Dialog(foreground), nullptr);
                             // Only a.ypresets passes the filter, so the click has one file it can
                             // take.
                             ASSERT_EQ(list->GetItemCount(), 1);
                             Click(list);
                         },
                         [&](YControl* foreground) {
                             // The edit shows "a" without the extension. OK adds it again, which
                             // leads to the existing a.ypresets and so to the question.
                             nameAfterClick = Dialog(foreground)->fileNameEdit->GetText().ToStdString();
                             Click(Child(foreground, "ok"));
                         },
                         [&](YControl* foreground) {
                             questions.push_back(BoxText(foreground));
                             auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
                             ASSERT_NE(box, nullptr);
                             ASSERT_EQ(box->buttons.GetCount(), 2);
                             Click(box->buttons[1]); // "No"
                         },
                         [&](YControl* foreground) {
                             // "No" returns to the dialog with the name still in place, so
                             // pressing OK again needs no new typing.
                             openAfterNo = Dialog(foreground) != nullptr;
                             Click(Child(foreground, "ok"));
                         },
                         [&](YControl* foreground) {
                             questions.push_back(BoxText(foreground));
                             YModalAnswer::Key(VK_RETURN); // "Yes"
                         }});
    EXPECT_EQ(dialog->ShowModal(nullptr), 1);
    EXPECT_EQ(nameAfterClick, "a");
    EXPECT_TRUE(openAfterNo);
    const std::string question = "Are you sure you want to rewrite file \"" + Files("a.ypresets").ToStdString() + "\"?";
    // The same question twice shows that answering "No" is not remembered for the second attempt.
    EXPECT_EQ(questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(dialog->GetFileName(), Files("a.ypresets"));
}

TEST_F(YFileDialogTest, OneFilterGivesADisabledButtonAndStoresNoFilterIndex)
{
    YFileFilterList one;
    one.Add(YString("Preset directories"), YString("ypresets"));
    YFileDialog dialog(YString("OneFilter"), false, YString("Import"), &one, YString(), YFileSelector::StandardFlags);
    ASSERT_NE(dialog.filterButton, nullptr);
    EXPECT_EQ(dialog.filterButton->GetContent().GetText(), YString("Preset directories (ypresets)"));
    EXPECT_FALSE(dialog.filterButton->enabled);
    YXmlItem state(YString("ControlState"));
    dialog.SaveState(&state);
    // With a single filter there is nothing to choose between, so the state carries no index at
    // all.
    EXPECT_FALSE(state.HasAttribute(YString("filterindex")));

    // A null filter list gives no button, unlike a list of one, which gives a disabled one.
    YFileDialog none(YString("NoFilter"), false, YString("Import"), nullptr, YString(), YFileSelector::StandardFlags);
    EXPECT_EQ(none.filterButton, nullptr);
}

TEST_F(YFileDialogTest, AStoredFilterIndexChoosesTheFilterUnlessItIsOutsideTheList)
{
    scratch.Write("files/take.wav", "w");
    YFileFilterList two;
    two.Add(YString("Presets"), YString("ypresets"));
    two.Add(YString("Audio"), YString("wav;aif"));
    YFileDialog dialog(YString("TwoFilters"), false, YString("Open"), &two, YString(), YFileSelector::StandardFlags);
    dialog.SetPath(Files(), true);
    EXPECT_TRUE(dialog.filterButton->enabled);
    // The label lists the extensions in sorted order: "wav;aif" is shown as "aif;wav".
    EXPECT_EQ(dialog.GetFilterText(1), YString("Audio (aif;wav)"));
    // The valid indexes are 0 and 1; the one past the end gives an empty text.
    EXPECT_EQ(dialog.GetFilterText(2), YString());

    // The order matters. "1" selects Audio, and the others must then leave that choice alone: "2"
    // is past the end, "-1" is below the start and "x" is no number. Were "x" read as 0, the
    // filter would jump back to Presets and the check would fail.
    for (const char* stored : {"1", "2", "-1", "x"}) {
        SCOPED_TRACE(stored);
        YXmlItem state(YString("ControlState"));
        state.SetAttribute(YString("filterindex"), Y(stored));
        dialog.LoadState(&state);
        EXPECT_EQ(dialog.filterIndex, 1) << "only 1 is a filter of the list";
        EXPECT_EQ(dialog.filterButton->GetContent().GetText(), YString("Audio (aif;wav)"));
        YFileListBox* list = dialog.selector->GetList();
        ASSERT_EQ(list->GetItemCount(), 1);
        // The name is checked as well as the count, because Presets would also show exactly one
        // file, a.ypresets.
        EXPECT_EQ(list->GetItem(0)->name, YString("take.wav"));
    }
    YXmlItem saved(YString("ControlState"));
    dialog.SaveState(&saved);
    EXPECT_EQ(saved.GetAttribute(YString("filterindex")), YString("1"));
}

TEST_F(YFileDialogTest, CancelLeavesTheStoredStateAndOkStoresNameAndPathForTheNextRun)
{
    {
        auto dialog = MakePresetDialog("Remembered", true);
        YModalAnswer answer({[](YControl* foreground) {
            YModalAnswer::Text(u"song");
            Click(Child(foreground, "ok"));
        }});
        ASSERT_EQ(dialog->ShowModal(nullptr), 1);
    }
    // Never shown. It has the same dialog name as the first run, so it leads to the same state
    // file.
    YFileDialog probe(YString("Remembered"), true, YString("Save"), nullptr, YString(), YFileSelector::StandardFlags);
    const std::string stateFile = StateFile(probe);
    ASSERT_TRUE(std::filesystem::exists(stateFile));
    const std::string before = YScratchFolder::ReadPath(stateFile);

    // The next run starts where the last one ended, with the name restored.
    presets.Clear();
    // MakePresetDialog had already added this filter, so the list is emptied first to hold it
    // once.
    presets.Add(YString("Presets"), YString("ypresets"));
    // No SetPath here: the folder read in the step below can come only from the stored state.
    YFileDialog again(YString("Remembered"), true, YString("Save"), &presets, YString(), YFileSelector::StandardFlags);
    std::string restoredName, restoredPath;
    YModalAnswer answer({[&](YControl* foreground) {
        YFileDialog* shown = Dialog(foreground);
        ASSERT_NE(shown, nullptr);
        restoredName = shown->fileNameEdit->GetText().ToStdString();
        restoredPath = shown->selector->GetPathText().ToStdString();
        // Changes the name before Escape, so that a state stored on Cancel would differ from the
        // copy taken earlier.
        YModalAnswer::Text(u"other");
        YModalAnswer::Key(VK_ESCAPE);
    }});
    EXPECT_EQ(again.ShowModal(nullptr), 2);
    // The name is restored as it was typed, without the extension that OK adds.
    EXPECT_EQ(restoredName, "song");
    EXPECT_EQ(restoredPath, Files().ToStdString());
    EXPECT_EQ(YScratchFolder::ReadPath(stateFile), before);
}

TEST_F(YFileDialogTest, AnInaccessiblePathIsRefusedWithAMessageAndChangesNothing)
{
    auto dialog = MakePresetDialog("BadPath", false);
    std::string shown;
    YModalAnswer answer({[](YControl* foreground) {
                             YFileDialog* open = Dialog(foreground);
                             ASSERT_NE(open, nullptr);
                             // Return has to reach the path edit, so the edit gets the focus
                             // before the key is sent.
                             open->pathEdit->SetFocus();
                             open->pathEdit->SetText(YString("Z:/no/such/folder"));
                             YModalAnswer::Key(VK_RETURN);
                         },
                         [&](YControl* foreground) {
                             shown = BoxText(foreground);
                             YModalAnswer::Key(VK_RETURN);
                         },
                         [](YControl*) { YModalAnswer::Key(VK_ESCAPE); }});
    EXPECT_EQ(dialog->ShowModal(nullptr), 2);
    EXPECT_EQ(shown, "Sorry, this directory is not accessible.");
    // The selector still has the old folder, although the path edit was given another one.
    EXPECT_EQ(dialog->selector->GetPathText(), Files());
}

TEST_F(YFileDialogTest, TheWindowHelpHoldsTheSelectorsDescription)
{
    YFileDialog dialog(YString("Help"), false, YString("Open"), nullptr, YString(), YFileSelector::StandardFlags);
    const std::string help = dialog.helpText.ToStdString();
    // Position 0 means that the help begins with this sentence; the next check wants the
    // selector's description right before a closing paragraph tag.
    EXPECT_EQ(help.rfind("<p><name>File selection window</name> serves to select a file", 0), 0u);
    EXPECT_NE(help.find(std::string(YFileSelectorDescription) + "</p>"), std::string::npos);
    EXPECT_EQ(dialog.captionOptions & 8, 0);
}

TEST_F(YFileDialogTest, DoubleClickingAFileEndsTheDialogAsOkWould)
{
    auto dialog = MakePresetDialog("OpenDouble", false);
    YModalAnswer answer({[](YControl* foreground) {
        YFileDialog* shown = Dialog(foreground);
        ASSERT_NE(shown, nullptr);
        DoubleClick(shown->selector->GetList());
    }});
    // The result is 1, the same as for OK, though no button was pressed.
    ASSERT_EQ(dialog->ShowModal(nullptr), 1);
    EXPECT_EQ(dialog->GetFileName(), Files("a.ypresets"));
}

TEST_F(YFileDialogTest, TheFilterMenuOffersEveryFilterAndAChoiceAppliesIt)
{
    scratch.Write("files/take.wav", "w");
    YFileFilterList two;
    two.Add(YString("Presets"), YString("ypresets"));
    two.Add(YString("Audio"), YString("wav;aif"));
    YFileDialog dialog(YString("FilterMenu"), true, YString("Save"), &two, YString(), YFileSelector::StandardFlags);
    dialog.SetPath(Files(), true);
    // The menu is opened directly, without running the dialog modally, so the test can inspect its
    // items and choose one itself.
    dialog.ShowFilterMenu(nullptr);
    ASSERT_NE(dialog.filterMenu, nullptr);
    ASSERT_EQ(dialog.filterMenu->GetItemCount(), 2);
    EXPECT_EQ(dialog.filterMenu->GetItem(0)->GetText(), YString("Presets (ypresets)"));
    YMenuItem* audio = dialog.filterMenu->GetItem(1);
    EXPECT_EQ(audio->GetText(), YString("Audio (aif;wav)"));
    // The choice is posted as an event, and the queue is processed before the checks so that the
    // handler has run by then.
    audio->onChoose.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, audio});
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(dialog.filterIndex, 1);
    EXPECT_EQ(dialog.filterButton->GetContent().GetText(), YString("Audio (aif;wav)"));
    // The one file left is take.wav, which shows that the choice also reached the file list and
    // not just the button.
    EXPECT_EQ(dialog.selector->GetList()->GetItemCount(), 1);
    // Two extensions: the typed name is kept as it is.
    dialog.fileNameEdit->SetText(YString("take"));
    EXPECT_EQ(dialog.GetFileName(), Files("take"));
    // The menu is closed while the dialog it belongs to still exists.
    dialog.filterMenu->Close(0);
}
