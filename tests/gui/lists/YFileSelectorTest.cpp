// The file selector: the list follows the tree's folder and the filters, keeps a selected
// file across a filter change while it still passes, goes dark on a drive without a medium,
// restores folder before file, and its XML element and help description.
#include "gui/lists/YFileSelector.h"

#include "core/YXmlItem.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YStatics.h"
#include "gui/lists/YDirectoryTree.h"
#include "gui/lists/YFileListBox.h"
#include "platform/win32/testing.h"
#include "support/YListTestKit.h"
#include "support/YScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace YListTest;

YString Y(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

// Uses name rather than the shown text, so the endings are present even when a single-type filter
// hides them in the rows.
std::vector<std::string> Names(YFileListBox* list)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        names.push_back(list->GetItem(i)->name.ToStdString());
    return names;
}

// Counts the selector's three events and its change event.
class SelectorLog : public YEventTarget
{
public:
    void Directory(YOnNotifyParams*) { names.push_back("directory"); }
    void Click(YOnNotifyParams*) { names.push_back("click"); }
    void Activate(YOnNotifyParams*) { names.push_back("activate"); }
    void Change(YOnNotifyParams*) { names.push_back("change"); }
    // The tests call this after Make, so their expected events begin with what they do themselves
    // and hold nothing from the move to the music folder.
    void Watch(YFileSelector* selector)
    {
        selector->OnDirectoryChange.Connect<&SelectorLog::Directory>(this);
        selector->OnFileClick.Connect<&SelectorLog::Click>(this);
        selector->OnFileActivate.Connect<&SelectorLog::Activate>(this);
        selector->onChange.Connect<&SelectorLog::Change>(this);
    }
    std::vector<std::string> Take()
    {
        // The events are queued, so they have to be delivered before the names are taken. The swap
        // then leaves names empty, and the next call reports only what came later.
        Drain();
        std::vector<std::string> taken;
        taken.swap(names);
        return taken;
    }
    std::vector<std::string> names;
};

class YFileSelectorTest : public ::testing::Test
{
protected:
    // The subfolder and the file inside it act as a trap: a list that showed folders or looked
    // into them would have more than the three names that the tests expect.
    YFileSelectorTest()
    {
        for (const char* name : {"a.aif", "b.wav", "c.wav"})
            scratch.Write(std::string("music/") + name, "x");
        scratch.Write("music/Kits/kick.wav", "k");
    }
    // The drive state belongs to the test platform and not to this fixture. Resetting it here
    // covers a test that an ASSERT ends before its own reset, so the next test starts with its
    // drives ready.
    ~YFileSelectorTest() override { Win32Testing::SetDriveNotReady(0); }

    // A selector over the drives, gone to the music folder.
    YFileSelector* Make(uint16_t flags = YFileSelector::StandardFlags, const YFileFilterList* filters = nullptr)
    {
        auto* selector = new YFileSelector(env.window.get(), YString("selector"), YString(), filters, flags);
        Gui::Place(selector, 400, 300);
        // The empty second argument means that no file is asked for; only the folder is set.
        // Passing a name selects that file once the folder is listed.
        selector->SetDirectory(Music(), YString());
        return selector;
    }
    YString Music() const { return Y(scratch.Windows("music")); }

    Gui env;
    YScratchFolder scratch;
};

} // namespace

TEST_F(YFileSelectorTest, TheListShowsTheTreesFolderThroughTheFilters)
{
    YFileSelector* selector = Make();
    EXPECT_EQ(selector->GetRootPath(), YString());
    EXPECT_EQ(selector->GetPathText(), Music());
    // With an empty root the relative folder is the full path.
    EXPECT_EQ(selector->GetRelativeDirectory(), Music());
    // The list shows files only.
    EXPECT_EQ(Names(selector->list), (std::vector<std::string>{"a.aif", "b.wav", "c.wav"}));
    EXPECT_TRUE(selector->list->enabled);

    YFileFilterList wav;
    wav.Add(YString("Wave"), YString("wav"));
    // No Refresh follows: setting the filters has to refill the list by itself.
    selector->SetFilters(&wav);
    EXPECT_EQ(Names(selector->list), (std::vector<std::string>{"b.wav", "c.wav"}));
}

TEST_F(YFileSelectorTest, AFilterChangeKeepsTheSelectedFileWhileItPassesAndDropsItOtherwise)
{
    YFileSelector* selector = Make();
    selector->SelectFile(YString("b.wav"));
    ASSERT_EQ(selector->GetSelectedFileName(), YString("b.wav"));
    // Row 1 of a.aif, b.wav, c.wav. With the Wave filter the rows become b.wav, c.wav, so a
    // selection kept by index would slip to c.wav. The name has to be looked up again, which gives
    // row 0.
    ASSERT_EQ(selector->list->selectedIndex, 1);

    // b.wav moves to the top row and stays the selected file.
    YFileFilterList wav;
    wav.Add(YString("Wave"), YString("wav"));
    selector->SetFilters(&wav);
    EXPECT_EQ(selector->GetSelectedFileName(), YString("b.wav"));
    EXPECT_EQ(selector->list->selectedIndex, 0);

    // b.wav no longer passes: the selection leaves it.
    YFileFilterList aif;
    aif.Add(YString("AIFF"), YString("aif"));
    selector->SetFilters(&aif);
    EXPECT_EQ(Names(selector->list), (std::vector<std::string>{"a.aif"}));
    EXPECT_NE(selector->GetSelectedFileName(), YString("b.wav"));
}

TEST_F(YFileSelectorTest, SelectingAFileMatchesTheExactNameOnly)
{
    YFileSelector* selector = Make();
    selector->SelectFile(YString("c.wav"));
    // A name that matches no row leaves the selection where it was. The differing case is enough
    // for that, so c.wav stays selected instead of b.wav.
    selector->SelectFile(YString("B.WAV"));
    EXPECT_EQ(selector->GetSelectedFileName(), YString("c.wav"));
}

TEST_F(YFileSelectorTest, SelectingADriveWithoutADiscDisablesAndEmptiesTheList)
{
    YFileSelector* selector = Make();
    SelectorLog log;
    log.Watch(selector);
    // Makes sure there is something to lose; the check for an empty list further down would prove
    // nothing if the list had been empty from the start.
    ASSERT_GT(selector->list->GetItemCount(), 0);

    YDirectoryTreeControl* tree = selector->tree;
    YDirectoryTreeDynamic* drive = tree->FindItemForPath(YString("Z:"), false);
    ASSERT_NE(drive, nullptr);
    // Set after the drive's tree item has been found and before it is selected, so it is the
    // selection that meets the drive without a medium.
    Win32Testing::SetDriveNotReady(u'Z');
    tree->SetSelectedItem(drive, true);
    // The move counts as a change of folder even though the drive can't be read: each of the two
    // events arrives once.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"directory", "change"}));
    EXPECT_FALSE(selector->list->enabled);
    EXPECT_EQ(selector->list->GetItemCount(), 0);

    // The medium is back: going to a folder lists it again.
    Win32Testing::SetDriveNotReady(0);
    // One call has to undo both effects of the failed drive, enabling the list and filling it,
    // before c.wav can be selected in it.
    selector->SetDirectory(Music(), YString("c.wav"));
    EXPECT_TRUE(selector->list->enabled);
    EXPECT_EQ(selector->GetSelectedFileName(), YString("c.wav"));
}

TEST_F(YFileSelectorTest, AFolderThatIsGoneLeavesTheListDisabledAndEmpty)
{
    YFileSelector* selector = Make();
    // The folder vanishes without the selector being told, so the tree still points at it. Refresh
    // has to notice, and the requested b.wav must not survive as a stale row.
    std::filesystem::remove_all(scratch.Posix("music"));
    selector->Refresh(YString("b.wav"));
    EXPECT_FALSE(selector->list->enabled);
    EXPECT_EQ(selector->list->GetItemCount(), 0);
}

TEST_F(YFileSelectorTest, DoubleClickingAFilePostsActivationAndStaysInTheFolder)
{
    YFileSelector* selector = Make();
    SelectorLog log;
    log.Watch(selector);
    selector->SelectFile(YString("b.wav"));
    // Both clicks are posted to the event queue and are delivered by the Drain inside Take.
    // SelectFile ran after Watch as well, yet the expected events show that selecting from code
    // reports nothing.
    selector->list->onLeftClick.PostClick(&YGlobalEventProcessor(), selector->list, 5, 5);
    selector->list->onLeftDoubleClick.PostClick(&YGlobalEventProcessor(), selector->list, 5, 5);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"click", "activate"}));
    EXPECT_EQ(selector->GetPathText(), Music());
}

TEST_F(YFileSelectorTest, FlagsChooseCaptionsButtonsIconsAndTheSplitter)
{
    YFileFilterList one;
    one.Add(YString("Presets"), YString("ypresets"));
    YFileFilterList two;
    two.Add(YString("Audio"), YString("wav;aif"));
    struct Case
    {
        uint16_t flags;
        const YFileFilterList* filters;
        bool listIcons;
        bool splitter;
    };
    // With the standard flags, icons depend on the filter: a single extension hides them, while
    // two extensions or no filter show them. FileIcons shows them even for the single extension,
    // and FilesOnly does away with the splitter.
    const Case cases[] = {
        {YFileSelector::StandardFlags, &one, false, true},
        {YFileSelector::StandardFlags, &two, true, true},
        {YFileSelector::StandardFlags, nullptr, true, true},
        {YFileSelector::FileIcons | YFileSelector::FilesOnly, &one, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto selector = std::make_unique<YFileSelector>(env.window.get(), YString("s"), YString(), c.filters, c.flags);
        EXPECT_EQ(selector->list->showIcons, c.listIcons);
        EXPECT_EQ(selector->GetSplitter() != nullptr, c.splitter);
        // The tree object exists in every case. FilesOnly merely hides it, so code may go on using
        // selector->tree without the splitter being there.
        EXPECT_EQ(selector->tree->visible != 0, c.splitter);
        // The client area belongs to the splitter, which holds tree and list in its cells, or
        // directly to the list when there is no splitter.
        EXPECT_EQ(selector->clientControl,
                  c.splitter ? static_cast<YControl*>(selector->GetSplitter()) : selector->list);
        if (c.splitter) {
            EXPECT_EQ(selector->GetSplitter()->GetCell(0, 0).control, selector->tree);
            EXPECT_EQ(selector->GetSplitter()->GetCell(1, 0).control, selector->list);
        }
    }

    YFileSelector captioned(env.window.get(), YString("c"), YString(), nullptr, YFileSelector::ShowCaptions);
    EXPECT_EQ(captioned.tree->caption, YString("Directory tree"));
    EXPECT_EQ(captioned.list->caption, YString("Available files"));
    EXPECT_EQ(captioned.tree->captionType, 1);
    EXPECT_EQ(captioned.list->captionType, 1);
    EXPECT_EQ(captioned.tree->minVisibleRows, 4);
    EXPECT_EQ(captioned.list->minVisibleRows, 4);
}

TEST_F(YFileSelectorTest, TheXmlElementListsTheDrivesAndShowsBothButtonRows)
{
    std::unique_ptr<YXmlItem> document;
    std::unique_ptr<YPanel> panel;
    auto* selector = LoadSingleChild<YFileSelector>(env.window.get(), "<fileselector id=\"files\"/>", document, panel,
                                                    &YRegisterControlCreators);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetName(), YString("files"));
    EXPECT_EQ(selector->GetRootPath(), YString());
    EXPECT_EQ(selector->tree->FindChildByText(selector->tree->root, YString("Z:")) >= 0, true);
    // Looks at direct children only, so a button must hang on the tree or the list itself to be
    // found.
    const auto hasChild = [](YControl* control, const char* name) {
        for (YControl* child : control->children)
            if (child->GetName() == YString::CopyFromAnsi(name))
                return true;
        return false;
    };
    // The tree's row of folder buttons with its places row, the list's rename and delete.
    EXPECT_TRUE(hasChild(selector->tree, "create"));
    EXPECT_TRUE(hasChild(selector->tree, "Drives"));
    EXPECT_TRUE(hasChild(selector->list, "rename"));
    EXPECT_TRUE(hasChild(selector->list, "delete"));
    EXPECT_TRUE(selector->list->showIcons);
}

TEST_F(YFileSelectorTest, LoadingAStateRestoresTheFolderFirstAndThenTheSelectedFile)
{
    YXmlItem state(YString("state"));
    {
        YFileSelector* selector = Make();
        selector->SelectFile(YString("c.wav"));
        selector->SaveState(&state);
        // The first selector is gone before the second one is made, so the folder and file checked
        // below can come only from the saved state.
        delete selector;
    }
    auto* restored =
        new YFileSelector(env.window.get(), YString("selector"), YString(), nullptr, YFileSelector::StandardFlags);
    Gui::Place(restored, 400, 300);
    // The folder has to be restored before the file, because the list is filled from the folder.
    // Looked up earlier, c.wav would match no row and the selection would be lost.
    restored->LoadState(&state);
    Drain();
    EXPECT_EQ(restored->GetPathText(), Music());
    EXPECT_EQ(restored->GetSelectedFileName(), YString("c.wav"));
}

TEST_F(YFileSelectorTest, TheHelpDescribesTheKind)
{
    YFileSelector* selector = Make();
    YXmlItem help(YString("help"));
    selector->WriteHelp(&help);
    EXPECT_EQ(help.GetAttribute(YString("controlname")), YString("File selector"));
    const YString description = help.GetAttribute(YString("control"));
    // An edit that changes the length of the help text fails here. The 79 characters compared next
    // are its whole first sentence, full stop included.
    EXPECT_EQ(description.GetLength(), 324);
    EXPECT_EQ(description.Mid(0, 79),
              YString("File selector contains a directory tree you use to move across the file system."));
}
