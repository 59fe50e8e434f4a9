// The preset window over a recording target, headless with the shipped style: its folder tree
// and list, the selection it keeps, its commands with their prompts and questions answered
// as a user would, and its replacement by the next window of the same manager.
#include "presets/YPresetWindowTestSupport.h"

namespace {
using Window = PresetWindowOfTest;
} // namespace

TEST_F(YPresetWindowTest, WithoutAPresetsFileOnlyTheRootShowsAndThePresetCommandsAreOff)
{
    ASSERT_TRUE(gui.loaded) << "the shipped style is built";
    Window* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rootFolder->children.GetCount(), 0);
    EXPECT_EQ(window->tree->GetFirstItem(), window->rootFolder);
    EXPECT_EQ(window->tree->GetNextVisibleItem(window->rootFolder), nullptr);
    EXPECT_EQ(YPresetFolder::GetFolderCaption(window->rootFolder)->GetText().ToStdString(), "Default");
    EXPECT_EQ(window->list->GetItemCount(), 0);
    for (YButton* button : {window->renameButton, window->deleteFolderButton, window->loadButton,
                            window->replaceButton, window->deletePresetButton})
        EXPECT_FALSE(button->enabled) << button->GetName().ToStdString();
    // Export and import stay on because they work on the shown folder, and the root counts as one;
    // the five buttons above need a folder that can be renamed or a selected preset.
    EXPECT_TRUE(window->exportButton->enabled);
    EXPECT_TRUE(window->importButton->enabled);
    EXPECT_FALSE(YFile::Exists(manager.GetPresetsFilePath())) << "opening writes nothing";
}

TEST_F(YPresetWindowTest, TheSelectedRowKeepsItsPositionAcrossFolders)
{
    YXmlItem root(RootName());
    // The sizes turn on row 3: "Five" has it, "Two" ends at row 1, and "Four" has it again as its
    // last row.
    const std::pair<const char*, int> folders[] = {{"Five", 5}, {"Two", 2}, {"Four", 4}};
    for (const auto& [name, count] : folders) {
        YXmlItem* made = AddFolder(root, name);
        for (int i = 0; i < count; ++i)
            AddPreset(*made, (std::string(name) + std::to_string(i)).c_str());
    }
    Save(root);
    // -1 names no preset, so no current preset decides what the window selects on opening.
    manager.CurrentPreset = -1;
    Window* window = Open();

    ShowFolder(window, Folder(window, "Five"));
    ASSERT_EQ(Rows(window).size(), 5u);
    window->list->SetSelectedIndex(3, true);
    Drain();
    ASSERT_EQ(window->SelectedPreset()->GetAttribute(YString("name")).ToStdString(), "Five3");

    ShowFolder(window, Folder(window, "Two"));
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"Two0", "Two1"}));
    // Position 3 is kept as a number though the list has 2 rows: it is not moved to the last row,
    // or "Four" below would come back with "Four1" instead of "Four3".
    EXPECT_EQ(window->SelectedPreset(), nullptr) << "no row is selected";
    EXPECT_FALSE(window->list->IsValidIndex(window->list->selectedIndex));
    // A re-arrangement of the list in between does not move the kept position.
    window->ArrangeWindow();
    Drain();
    EXPECT_EQ(window->SelectedPreset(), nullptr);

    ShowFolder(window, Folder(window, "Four"));
    ASSERT_NE(window->SelectedPreset(), nullptr);
    EXPECT_EQ(window->SelectedPreset()->GetAttribute(YString("name")).ToStdString(), "Four3");
    EXPECT_EQ(window->list->selectedIndex, 3);
    EXPECT_TRUE(window->renameButton->enabled);
    EXPECT_TRUE(window->loadButton->enabled);

    ShowFolder(window, window->rootFolder);
    EXPECT_FALSE(window->renameButton->enabled) << "the root has sub-folders, and still cannot be renamed";
    EXPECT_FALSE(window->deleteFolderButton->enabled);
    EXPECT_FALSE(window->loadButton->enabled);
}

TEST_F(YPresetWindowTest, TheCurrentPresetAfterPresetsWithoutRowsSelectsItsOwnRow)
{
    YXmlItem root(RootName());
    AddPreset(root, nullptr, "nameless"); // no "name": no row
    AddPreset(root, "A");
    AddPreset(root, "B");
    Save(root);
    // Flat index 2 counts the nameless preset, while the list starts at "A", so B is row 1. Taking
    // the flat index for a row would miss it, and taking row 1 for a flat index would give A.
    manager.CurrentPreset = 2; // B in the flat order
    Window* window = Open();

    EXPECT_EQ(Rows(window), (std::vector<std::string>{"A", "B"}));
    ASSERT_NE(window->SelectedPreset(), nullptr);
    EXPECT_EQ(window->SelectedPreset()->GetAttribute(YString("name")).ToStdString(), "B");
    EXPECT_EQ(window->list->selectedIndex, 1);

    window->OnLoadPreset();
    EXPECT_EQ(target.applied, (std::vector<std::string>{"B"}));
    EXPECT_EQ(target.controls.back(), window);
    // Loading row 1 leaves the current preset at flat index 2, so the row has to be turned back
    // into its place in the flat order.
    EXPECT_EQ(manager.CurrentPreset, 2);
}

TEST_F(YPresetWindowTest, AnUnreadablePresetsFileOpensEmptyAndIsNeverWrittenOver)
{
    const std::string damaged = "<?xml version=\"1.0\"?><Testpresets><preset name=\"A\"";
    WriteFile(PresetsPath(), damaged);
    Window* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rootFolder->children.GetCount(), 0);
    EXPECT_EQ(window->list->GetItemCount(), 0);
    ASSERT_FALSE(window->readError.IsEmpty());

    std::string shown;
    {
        // The answers are used in order: the name prompt comes first and the error box second,
        // since adding a folder asks before it reports that the file could not be read. The block
        // ends the script before the checks below.
        YModalAnswer answers({TypeName("Mine"), ExpectBox("Error", &shown)});
        window->OnAddFolder();
        EXPECT_EQ(answers.StepsTaken(), 2u);
    }
    EXPECT_EQ(shown, window->readError.ToStdString());
    EXPECT_EQ(PresetsText(), damaged) << "the file is byte-identical";
    EXPECT_EQ(window->rootFolder->children.GetCount(), 0);

    // The preset add stops before its prompt, with the same error.
    {
        // There is a single scripted step: had a name prompt come first, it would meet the step
        // meant for the error box.
        YModalAnswer answers({ExpectBox("Error", nullptr)});
        window->OnAddPreset();
    }
    EXPECT_EQ(PresetsText(), damaged);
}

TEST_F(YPresetWindowTest, ReplaceKeepsNameAndPlaceAndPacksTheExchangeIndexInside)
{
    YXmlItem root(RootName());
    AddPreset(root, "First");
    YXmlItem* old = AddPreset(root, "Old", "before");
    // This attribute and the sub-element below are settings of the old preset that the new one
    // does not have; both must be gone afterwards, so a replacement that merged into the old
    // element would be caught.
    old->SetAttribute(YString("stale"), YString("1"));
    old->AddSubItem(YString("settings"))->SetAttribute(YString("x"), YString("1"));
    AddPreset(root, "Last");
    PackPresets(root);
    // The exchange marks packed presets beside their name.
    old->SetAttribute(YString("ExchangeIndex"), YString("7"));
    // The mark was set after the packing, so it is saved as a plain attribute of the packed
    // element; set earlier, it would have been packed away inside.
    Save(root);
    manager.CurrentPreset = 1;
    Window* window = Open();
    ASSERT_EQ(window->SelectedPreset()->GetAttribute(YString("name")).ToStdString(), "Old");

    target.value = "after";
    {
        YModalAnswer answers({Confirm});
        window->OnReplacePreset();
        EXPECT_EQ(answers.StepsTaken(), 1u) << "one question";
    }
    EXPECT_EQ(window->modalResult, 2) << "the window closed after storing";
    EXPECT_EQ(manager.CurrentPreset, 1);

    YXmlItem saved;
    saved.LoadFromFile(manager.GetPresetsFilePath());
    ASSERT_EQ(saved.GetSubItemCount(), 3);
    YXmlItem* replaced = saved.GetSubItemAt(1);
    // Just the name and the packed flag remain outside: the mark has moved into the packed data,
    // where the unpacked element below shows it again with its 7.
    EXPECT_EQ(replaced->GetAttributeCount(), 2);
    EXPECT_EQ(replaced->GetAttribute(YString("name")).ToStdString(), "Old");
    EXPECT_EQ(replaced->GetAttribute(YString("compressed")).ToStdString(), "1");
    EXPECT_FALSE(replaced->HasAttribute(YString("ExchangeIndex")));
    EXPECT_EQ(replaced->GetSubItemCount(), 0);
    YXmlItem plain;
    YPresetManagerBase::UnpackPreset(*replaced, plain);
    EXPECT_EQ(plain.GetAttribute(YString("value")).ToStdString(), "after");
    EXPECT_EQ(plain.GetAttribute(YString("ExchangeIndex")).ToStdString(), "7");
    EXPECT_FALSE(plain.HasAttribute(YString("stale"))) << "no old setting survives";
    EXPECT_EQ(plain.GetSubItemCount(), 0);
}

TEST_F(YPresetWindowTest, ExportThenImportIntoAnEmptyFolderGivesTheSameContent)
{
    YXmlItem root(RootName());
    YXmlItem* source = AddFolder(root, "Source");
    AddPreset(*source, "packed");
    YXmlItem* marked = AddPreset(*source, "marked");
    // Set before PackPresets, unlike in the replacement test, so the mark goes into the packed
    // data and has to survive the trip there.
    marked->SetAttribute(YString("ExchangeIndex"), YString("4"));
    YXmlItem* sub = AddFolder(*source, "Sub");
    AddPreset(*sub, "inner")->Text = YString("some text");
    AddFolder(*sub, "Deeper");
    AddFolder(root, "Empty");
    PackPresets(root);
    Save(root);
    manager.CurrentPreset = -1;

    const std::string exported = folder.Posix() + "/folder.ypresets";
    // The chooser lambda below captures nothing, so it reaches these two through their static
    // storage. Statics keep their contents when the test is repeated in one run, hence the
    // explicit reset.
    static std::vector<std::string> requests;
    static std::string chosen;
    requests.clear();
    chosen = exported;
    YThePresetFileChooser() = [](const YPresetFileRequest& request, YControl*, YString& path) {
        requests.push_back(request.dialogName.ToStdString() + "|" + request.caption.ToStdString() + "|" +
                           request.extensions.ToStdString() + "|" + (request.save ? "save" : "open"));
        path = YString::CopyFromAnsi(chosen.c_str());
        return true;
    };
    Window* window = Open();
    ShowFolder(window, Folder(window, "Source"));
    window->OnExportFolder();
    ShowFolder(window, Folder(window, "Empty"));
    {
        YModalAnswer answers({Confirm});
        window->OnImportFolder();
    }
    // The hook is shared by the whole program, so the default goes back before the first ASSERT
    // below, which could leave the test early and keep the replacement in place for later tests.
    YThePresetFileChooser() = &YChoosePresetFile;
    EXPECT_EQ(requests, (std::vector<std::string>{"ExportPresets|Export preset directory|ypresets|save",
                                                  "ExportPresets|Import preset directory|ypresets|open"}));

    YXmlItem saved;
    saved.LoadFromFile(manager.GetPresetsFilePath());
    YXmlItem* again = YPresets::FindFolder(saved, YString("Source"));
    YXmlItem* imported = YPresets::FindFolder(saved, YString("Empty"));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(imported, nullptr);
    // Must hold before the loop, which indexes both folders by the count of one. The contents are
    // compared, not the folders themselves, as their names differ.
    ASSERT_EQ(imported->GetSubItemCount(), again->GetSubItemCount());
    for (int32_t i = 0; i < again->GetSubItemCount(); ++i)
        EXPECT_EQ(Compact(*imported->GetSubItemAt(i)), Compact(*again->GetSubItemAt(i))) << i;
    // The tree is built again, with the root selected and the copied folders shown.
    EXPECT_EQ(window->SelectedFolder(), window->rootFolder);
    // Folders stand in file order under the root, "Source" at 0 and "Empty" at 1. The node is
    // looked up after the import because a rebuilt tree does not keep the earlier ones.
    YPresetFolder* shownCopy = window->rootFolder->children[1];
    ASSERT_EQ(shownCopy->children.GetCount(), 1);
    EXPECT_EQ(shownCopy->children[0]->caption.ToStdString(), "Sub");
}

TEST_F(YPresetWindowTest, AnImportedFolderWithoutNameGetsAnEmptyOne)
{
    const std::string file = folder.Posix() + "/unnamed.ypresets";
    // The root element is named `x` and the preset is not packed: the import goes by the folder
    // inside and accepts both. The missing Name is the case under test.
    WriteFile(file, "<?xml version=\"1.0\"?><x><Directory><preset name=\"p\" value=\"v\"/></Directory></x>");
    static std::string chosen;
    chosen = file;
    YThePresetFileChooser() = [](const YPresetFileRequest&, YControl*, YString& path) {
        path = YString::CopyFromAnsi(chosen.c_str());
        return true;
    };
    Window* window = Open();
    {
        YModalAnswer answers({Confirm});
        window->OnImportFolder();
    }
    YThePresetFileChooser() = &YChoosePresetFile;
    ASSERT_EQ(window->rootFolder->children.GetCount(), 1);
    EXPECT_EQ(window->rootFolder->children[0]->caption.ToStdString(), "");
    YXmlItem saved;
    saved.LoadFromFile(manager.GetPresetsFilePath());
    ASSERT_EQ(saved.GetSubItemCount(), 1);
    EXPECT_TRUE(saved.GetSubItemAt(0)->HasAttribute(YString("Name")));
    // The file opens again in a new window.
    EXPECT_NE(Open(), nullptr);
}

TEST_F(YPresetWindowTest, FolderCommandsKeepTheTreeAndTheFileInStep)
{
    Window* window = Open();
    {
        // This step runs inside OnAddFolder, while the prompt waits; the Return key ends the
        // prompt and lets the command go on. Its ASSERT leaves just the lambda, not the test.
        YModalAnswer answers({[](YControl* shown) {
            auto* prompt = dynamic_cast<YEditTextDialog*>(shown);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->edit->GetText().ToStdString(), "New folder ");
            EXPECT_EQ(prompt->caption.ToStdString(), "Enter name of the new folder");
            prompt->edit->SetText(YString("Mine"));
            YModalAnswer::Key(VK_RETURN);
        }});
        window->OnAddFolder();
    }
    YPresetFolder* mine = Folder(window, "Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(window->SelectedFolder(), mine);
    EXPECT_TRUE(window->deleteFolderButton->enabled);
    {
        YModalAnswer answers({TypeName("Renamed")});
        window->OnRenameFolder();
    }
    // `mine` was fetched before the renaming and is still the live node: the caption changes in
    // place and the tree is not built again.
    EXPECT_EQ(mine->caption.ToStdString(), "Renamed");
    YXmlItem saved;
    saved.LoadFromFile(manager.GetPresetsFilePath());
    EXPECT_NE(YPresets::FindFolder(saved, YString("Renamed")), nullptr);

    {
        YModalAnswer answers({Confirm});
        window->OnDeleteFolder();
    }
    EXPECT_EQ(window->rootFolder->children.GetCount(), 0);
    EXPECT_EQ(window->SelectedFolder(), window->rootFolder);
    EXPECT_FALSE(window->deleteFolderButton->enabled);
    // Loading into the used item replaces its old content; if it added to it, the count could not
    // be 0.
    saved.LoadFromFile(manager.GetPresetsFilePath());
    EXPECT_EQ(saved.GetSubItemCount(), 0);
}

TEST_F(YPresetWindowTest, AddStoresANamedPresetAndDeleteRemovesIt)
{
    Window* window = Open();
    {
        YModalAnswer answers({TypeName("Fresh")});
        window->OnAddPreset();
    }
    EXPECT_EQ(window->modalResult, 2);
    // The sole preset has flat index 0, and the add makes it the current one. The next window
    // therefore opens with it selected, and the delete below needs no selection of its own.
    EXPECT_EQ(manager.CurrentPreset, 0);
    YXmlItem saved;
    saved.LoadFromFile(manager.GetPresetsFilePath());
    ASSERT_EQ(saved.GetSubItemCount(), 1);
    EXPECT_EQ(saved.GetSubItemAt(0)->GetAttribute(YString("compressed")).ToStdString(), "1");

    window = Open();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"Fresh"}));
    {
        YModalAnswer answers({Confirm});
        window->OnDeletePreset();
    }
    EXPECT_EQ(window->list->GetItemCount(), 0);
    EXPECT_FALSE(window->loadButton->enabled);
    saved.LoadFromFile(manager.GetPresetsFilePath());
    EXPECT_EQ(saved.GetSubItemCount(), 0);
}

TEST_F(YPresetWindowTest, ASecondOpeningReplacesTheFirstWindow)
{
    Window* first = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(gui.Holds(first));
    EXPECT_TRUE(first->IsWindowVisible());
    Window* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(gui.Holds(first)) << "the first window is deleted";
    EXPECT_TRUE(gui.Holds(second));
}

TEST_F(YPresetWindowTest, ASecondOpeningDuringTheFirstWindowsNamePromptWaitsForItsCommand)
{
    Window* first = Open();
    Window* second = nullptr;
    {
        // This step runs in the midst of first->OnAddPreset: the command is still on the call
        // stack and goes on to use its window after the prompt, so deleting the window here would
        // leave the command with a dead object.
        YModalAnswer answers({[&](YControl* shown) {
            auto* prompt = dynamic_cast<YEditTextDialog*>(shown);
            ASSERT_NE(prompt, nullptr);
            // The click on "Presets" while the prompt waits.
            manager.ShowPresetWindow(nullptr);
            second = manager.Window;
            EXPECT_TRUE(gui.Holds(first)) << "nothing is deleted while the prompt runs";
            // Marked for deletion, yet still held: the two checks together show that the deletion
            // is put off, not skipped.
            EXPECT_TRUE(YIsDeletionPending(first));
            // The new window took the activation, which ends a prompt that closes then.
            if (prompt->IsWindowVisible()) {
                // The name is typed just when the prompt is still visible after the change of
                // activation, so the test has two valid outcomes, and the checks at its end fit
                // whichever came about.
                prompt->edit->SetText(YString("During"));
                YModalAnswer::Key(VK_RETURN);
            }
        }});
        first->OnAddPreset();
        EXPECT_EQ(answers.StepsTaken(), 1u);
    }
    EXPECT_TRUE(gui.Holds(first)) << "kept until the next drain";
    EXPECT_NE(second, first);
    EXPECT_EQ(manager.Window, second);
    // The command ran to its end over its own window: a stored preset is in its document and
    // the file, a cancelled one in neither.
    const bool stored = YFile::Exists(manager.GetPresetsFilePath());
    EXPECT_EQ(first->document.GetSubItemCount(), stored ? 1 : 0);
    Drain();
    EXPECT_FALSE(gui.Holds(first));
    EXPECT_TRUE(gui.Holds(second));
}

TEST_F(YPresetWindowTest, TheStoredStateRestoresTheFolderAndTheCurrentPresetWinsOverIt)
{
    YXmlItem root(RootName());
    AddPreset(root, "R");
    YXmlItem* x = AddFolder(root, "X");
    AddPreset(*x, "x0");
    AddPreset(*x, "x1");
    Save(root);
    manager.CurrentPreset = -1;
    Window* first = Open();
    ShowFolder(first, Folder(first, "X"));
    first->list->SetSelectedIndex(1, true);
    Drain();
    // Hiding the window is what writes its state, so it has to come after the selection has been
    // made and drained.
    first->HideWindow();
    ASSERT_TRUE(YFile::Exists(first->GetStateFilePath()));

    Window* second = Open();
    // Tree nodes belong to one window, so "X" is looked up in the second window's own tree; the
    // first window's node would not compare equal.
    EXPECT_EQ(second->SelectedFolder(), Folder(second, "X"));
    ASSERT_NE(second->SelectedPreset(), nullptr);
    EXPECT_EQ(second->SelectedPreset()->GetAttribute(YString("name")).ToStdString(), "x1");

    // The stored state still says folder "X", row 1, and the current preset says "R", flat index
    // 0: the two disagree, so the result shows which one wins.
    manager.CurrentPreset = 0; // "R" in the root
    Window* third = Open();
    EXPECT_EQ(third->SelectedFolder(), third->rootFolder);
    ASSERT_NE(third->SelectedPreset(), nullptr);
    EXPECT_EQ(third->SelectedPreset()->GetAttribute(YString("name")).ToStdString(), "R");
    EXPECT_EQ(third->pendingPreset, nullptr) << "used once";
}

TEST_F(YPresetWindowTest, CommandsWithoutWhatTheyNeedAskNothingAndChangeNothing)
{
    YXmlItem root(RootName());
    AddFolder(root, "Empty");
    Save(root);
    const std::string before = PresetsText();
    Window* window = Open();
    ShowFolder(window, Folder(window, "Empty"));
    ShowFolder(window, window->rootFolder);
    {
        // The script is empty and the commands are called directly, past their disabled buttons,
        // so each has to check for itself that it has a preset or a folder other than the root.
        YModalAnswer none({});
        window->OnLoadPreset();
        window->OnReplacePreset();
        window->OnDeletePreset();
        window->OnRenameFolder(); // the root
        window->OnDeleteFolder();
        EXPECT_EQ(none.StepsTaken(), 0u);
    }
    // A file dialog closed with Cancel writes and reads nothing.
    {
        // The chooser is not replaced here, so the file dialogs themselves open, export first and
        // import second, and each step closes the one shown.
        YModalAnswer cancel({[](YControl* shown) {
                                 EXPECT_EQ(shown->caption.ToStdString(), "Export preset directory");
                                 shown->Close(2);
                             },
                             [](YControl* shown) {
                                 EXPECT_EQ(shown->caption.ToStdString(), "Import preset directory");
                                 shown->Close(2);
                             }});
        window->OnExportFolder();
        window->OnImportFolder();
        EXPECT_EQ(cancel.StepsTaken(), 2u);
    }
    EXPECT_TRUE(target.applied.empty());
    EXPECT_EQ(PresetsText(), before);
}

TEST_F(YPresetWindowTest, EnterAndADoubleClickInTheListLoadTheSelectedPreset)
{
    YXmlItem root(RootName());
    AddPreset(root, "A");
    AddPreset(root, "B");
    Save(root);
    manager.CurrentPreset = 1;
    Window* window = Open();
    // Posted to the queue, not called, so nothing is loaded until the drain. It loads "B", the row
    // that the current preset 1 selected on opening.
    window->list->onEnter.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, window->list});
    Drain();
    window->list->SetSelectedIndex(0, false);
    window->list->onLeftDoubleClick.PostClick(&YGlobalEventProcessor(), window->list, 0, 0);
    Drain();
    EXPECT_EQ(target.applied, (std::vector<std::string>{"B", "A"}));
    // Each load makes its preset the current one: after "B" at index 1 came "A" at index 0.
    EXPECT_EQ(manager.CurrentPreset, 0);
}
