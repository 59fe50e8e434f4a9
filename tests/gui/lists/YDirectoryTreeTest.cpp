// The directory tree: folders read at the first look and again after closing, sorted names
// with files after folders, ".dirsettings" fonts, paths and their selection, the button rows
// and the folders a delete never reaches.
#include "gui/lists/YDirectoryTree.h"

#include "core/YObject.h"
#include "core/YPath.h"
#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "gui/lists/YFileActions.h"
#include "support/YListTestKit.h"
#include "support/YScratchFolder.h"
#include "system/YFile.h"

#include "gui/controls/YButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace YListTest;
using Node = YDirectoryTreeDynamic;

YString W(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

// Lists the children in the node's own order without sorting, so comparing the result also checks
// the order the tree gave them.
std::vector<std::string> Names(Node* node)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < node->children.GetCount(); ++i)
        names.push_back(node->children[i]->name.ToStdString());
    return names;
}

// The prompt lambdas below capture nothing, so the scripted answer and the record of questions
// live in statics shared by all tests. The fixture clears the log, but the answer keeps its last
// value; a test that gets a text prompt has to set it first.
struct Asked
{
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    static std::string& Answer()
    {
        static std::string answer;
        return answer;
    }
};

class YDirectoryTreeTest : public ::testing::Test
{
protected:
    YDirectoryTreeTest()
    {
        // The folders are made out of order, so a sorted listing can't come from the order of
        // creation. Only "A" has a subfolder, which the expander tests rely on.
        for (const char* folder : {"b", "A/inner", "c"})
            std::filesystem::create_directories(scratch.Posix(folder));
        scratch.Write("z.txt", "x");
        Asked::Log().clear();
        // The real prompts are replaced for the length of a test, so nothing waits for a user. The
        // former set is kept and put back by the destructor.
        previous_ = YFileActions::SetPrompts(
            {[](const YString& prompt, YString& text, YControl*) {
                 Asked::Log().push_back(prompt.ToStdString());
                 // The scripted answer overwrites the proposed text, and true confirms it.
                 text = W(Asked::Answer());
                 return true;
             },
             [](const YString& question, YControl*) {
                 // Questions are answered yes, so a delete that gets as far as asking is carried
                 // out. An empty log therefore means it was refused before the question.
                 Asked::Log().push_back(question.ToStdString());
                 return true;
             },
             [](const YString& message, YControl*) { Asked::Log().push_back("error: " + message.ToStdString()); }});
    }
    ~YDirectoryTreeTest() override { YFileActions::SetPrompts(previous_); }

    // An empty root path makes a tree that starts at the drives; otherwise the given folder is the
    // root.
    YDirectoryTreeControl* Make(const std::string& rootPath, bool files = false, bool icons = false)
    {
        auto* tree = new YDirectoryTreeControl(env.window.get(), YString("tree"), W(rootPath), files, icons);
        Gui::Place(tree, 200, 200);
        return tree;
    }

    Gui env;
    YScratchFolder scratch;
    YFileActions::Prompts previous_;
};

TEST_F(YDirectoryTreeTest, FoldersAreReadSortedAtTheFirstLookWithFilesAfterThem)
{
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    Node* root = tree->root;
    EXPECT_EQ(root->GetFlags() & YItemFlags::Open, YItemFlags::Open);
    // "z.txt" is left out, since files are listed only on request.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(root->children[0]->GetFlags(), 0x24);
    EXPECT_EQ(root->children[0]->level, 1);
    // GetItemPath includes the root folder, while GetRelativePath starts below it: the same node
    // gives the full path here and plain "A" next.
    EXPECT_EQ(tree->GetItemPath(root->children[0]), W(scratch.Windows("A")));
    EXPECT_EQ(tree->GetRelativePath(root->children[0]), YString("A"));
    EXPECT_EQ(tree->GetRootPath(), W(scratch.Windows()));

    YDirectoryTreeControl* withFiles = Make(scratch.Windows(), true);
    EXPECT_EQ(Names(withFiles->root), (std::vector<std::string>{"A", "b", "c", "z.txt"}));
    EXPECT_NE(withFiles->root->children[3]->isFile, 0);
}

TEST_F(YDirectoryTreeTest, ExpandersComeFromTheDiskAndClosingReadsAgain)
{
    YDirectoryTreeControl* tree = Make(scratch.Windows(), true);
    Node* a = tree->root->children[0];
    Node* b = tree->root->children[1];
    // Files are listed in this tree, so index 3 after the three folders is "z.txt".
    Node* file = tree->root->children[3];
    EXPECT_FALSE(a->HasNoSubdirectories());
    // This first question is what caches the answer for "b", so it has to come before the new
    // subfolder is made.
    EXPECT_TRUE(b->HasNoSubdirectories());
    // Cached: a folder made later is not seen until the node is read.
    std::filesystem::create_directories(scratch.Posix("b/new"));
    EXPECT_TRUE(b->HasNoSubdirectories());
    // A file reports no lack of subfolders until it has been opened once, as the end of this test
    // shows.
    EXPECT_FALSE(file->HasNoSubdirectories());
    // Asking about subfolders did not load the children of "A".
    EXPECT_EQ(a->children.GetLoadedCount(), 0);

    tree->ToggleOpen(a);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"inner"}));
    std::filesystem::create_directories(scratch.Posix("A/later"));
    // An open folder keeps the list it read, so the new subfolder does not appear yet.
    EXPECT_EQ(Names(a), (std::vector<std::string>{"inner"}));
    // This toggle closes the folder and drops its children, and the next one opens it and reads
    // the disk again.
    tree->ToggleOpen(a);
    EXPECT_EQ(a->children.GetLoadedCount(), 0);
    tree->ToggleOpen(a);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"inner", "later"}));

    // A file opened once reads nothing and loses its expander.
    tree->ToggleOpen(file);
    EXPECT_TRUE(file->HasNoSubdirectories());
}

TEST_F(YDirectoryTreeTest, AFolderThatCannotBeListedCountsAsHavingSubfolders)
{
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    Node* c = tree->root->children[2];
    // The root was listed before the folder is removed, so its node remains although nothing is
    // left on disk to list.
    std::filesystem::remove_all(scratch.Posix("c"));
    EXPECT_FALSE(c->HasNoSubdirectories());
    // Loading the missing folder is no error: it simply yields no children.
    c->EnsureChildren();
    EXPECT_EQ(c->children.GetLoadedCount(), 0);
}

TEST_F(YDirectoryTreeTest, DirSettingsChooseTheFont)
{
    // Four cases: a known font, a known font under another root element name, broken XML, and a
    // file without a font attribute. The first two give fonts 1 and 6; the others leave -1,
    // meaning no font was chosen.
    scratch.Write("A/.dirsettings", "<settings font=\"bold\"/>");
    scratch.Write("b/.dirsettings", "<x font=\"large3\"/>");
    scratch.Write("c/.dirsettings", "<settings font=");
    std::filesystem::create_directories(scratch.Posix("d"));
    scratch.Write("d/.dirsettings", "<settings other=\"1\"/>");
    YDirectoryTreeControl* tree = Make(scratch.Windows(), false, true);
    EXPECT_GE(tree->itemHeight, 18);
    Node* root = tree->root;
    ASSERT_EQ(root->children.GetCount(), 4);
    EXPECT_EQ(root->children[0]->font, 1);
    EXPECT_EQ(root->children[1]->font, 6);
    EXPECT_EQ(root->children[2]->font, -1);
    EXPECT_EQ(root->children[3]->font, -1);
    // The chosen font must also reach the content the row shows, not only the node.
    EXPECT_EQ(root->children[0]->GetContent(tree, 0)->fontIndex, 1);

    // Without icons no settings are read.
    YDirectoryTreeControl* plain = Make(scratch.Windows());
    // The same "A" has font 1 in the tree with icons, so the -1 comes from the missing icons and
    // not from the file.
    EXPECT_EQ(plain->root->children[0]->font, -1);
}

TEST_F(YDirectoryTreeTest, SelectPathOpensTheWayAndStopsAtTheDeepestFolderThatExists)
{
    std::filesystem::create_directories(scratch.Posix("A/inner/deep"));
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    // The last two parts do not exist, so the selection ends at "deep".
    tree->SelectPath(W(scratch.Windows("A/inner/deep/missing/more")), false);
    ASSERT_NE(tree->selectedItem, nullptr);
    EXPECT_EQ(tree->GetItemPath(tree->selectedItem), W(scratch.Windows("A/inner/deep")));
    // The parent must be open, or the selected row would lie hidden in a closed folder.
    EXPECT_NE(tree->selectedItem->parent->GetFlags() & YItemFlags::Open, 0);
    // Unlike SelectPath, the plain search does not settle for an existing ancestor but gives null.
    EXPECT_EQ(tree->FindItemForPath(YString("A/none"), false), nullptr);

    // From the drives the path is absolute.
    YDirectoryTreeControl* drives = Make("");
    // The tests see a single drive, "Z:", and the scratch folder is reached through it.
    EXPECT_EQ(Names(drives->root), (std::vector<std::string>{"Z:"}));
    drives->SelectPath(W(scratch.Windows("A")), false);
    ASSERT_NE(drives->selectedItem, nullptr);
    EXPECT_EQ(drives->GetItemPath(drives->selectedItem), W(scratch.Windows("A")));
}

std::vector<std::string> ChildNames(YControl* control)
{
    std::vector<std::string> names;
    for (YControl* child : control->children)
        names.push_back(child->GetName().ToStdString());
    return names;
}

TEST_F(YDirectoryTreeTest, TheButtonRowsDependOnTheRootPath)
{
    YDirectoryTreeControl* drives = Make("");
    // With an empty root path the row also gets the place buttons "0" to "3" and "Drives". A tree
    // rooted at a folder gets only the three actions.
    drives->AddDirectoryButtons(nullptr, false);
    EXPECT_EQ(ChildNames(drives),
              (std::vector<std::string>{"VScrollBar", "create", "rename", "delete", "0", "1", "2", "3", "Drives"}));
    YDirectoryTreeControl* rooted = Make(scratch.Windows());
    rooted->AddDirectoryButtons(nullptr, false);
    EXPECT_EQ(ChildNames(rooted), (std::vector<std::string>{"VScrollBar", "create", "rename", "delete"}));
    // The buttons show their texts.
    std::vector<std::string> shown;
    // Starts at 1 to skip the scroll bar. The reference cast throws if any other child is not a
    // button, which fails the test.
    for (int32_t i = 1; i < rooted->children.GetCount(); ++i)
        shown.push_back(dynamic_cast<YButton&>(*rooted->children[i]).GetContent().GetText().ToStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"Create", "Rename", "Delete"}));

    // A place button re-roots the tree at its folder kind.
    YScopedDataRoot data(scratch.Posix("home"));
    // Counting from the scroll bar at 0, child 5 is the button "1", which leads to the documents.
    // Child 4 is the button "0", which leads back to the drives with an empty root path.
    YControl* documents = drives->children[5];
    YOnClickParams click{nullptr, documents, 0, 0};
    // The handler is called directly and learns the place from the sender in the parameters.
    drives->OnPlaceButton(&click);
    EXPECT_EQ(drives->GetRootPath(), YFile::GetSystemPath(YFile::UserDocuments));
    // The buttons are children of the control and not tree nodes, so they are still there after
    // the tree was re-rooted.
    YOnClickParams rootClick{nullptr, drives->children[4], 0, 0};
    drives->OnPlaceButton(&rootClick);
    EXPECT_EQ(drives->GetRootPath(), YString());
}

TEST_F(YDirectoryTreeTest, CreateRenameAndDeleteActOnTheCurrentFolder)
{
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    tree->SetSelectedItem(tree->root->children[1], false);
    // The surrounding spaces must be trimmed: the folder made is "New".
    Asked::Answer() = "  New  ";
    tree->OnCreateDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Posix("b/New")));
    ASSERT_NE(tree->selectedItem, nullptr);
    // The selection moves to the new folder, which is why the rename and the delete below act on
    // it and not on "b".
    EXPECT_EQ(tree->selectedItem->name, YString("New"));

    Asked::Answer() = "Renamed";
    tree->OnRenameDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Posix("b/Renamed")));
    EXPECT_EQ(tree->selectedItem->name, YString("Renamed"));

    // Drops the earlier prompts, so the log holds just the question of the delete.
    Asked::Log().clear();
    tree->OnDeleteDirectory();
    EXPECT_EQ(Asked::Log(), (std::vector<std::string>{
                                "Are you sure you want to delete directory \"Renamed\" and all subdirectories?"}));
    EXPECT_FALSE(std::filesystem::exists(scratch.Posix("b/Renamed")));
    ASSERT_NE(tree->selectedItem, nullptr);
    // With its node gone, the selection falls back to the parent folder.
    EXPECT_EQ(tree->selectedItem->name, YString("b"));
}

TEST_F(YDirectoryTreeTest, DeleteRefusesTheRootDrivesAndTheHomeFolder)
{
    YScopedDataRoot data(scratch.Posix("home"));
    const YString home = YFile::GetSystemPath(YFile::User);
    // Creating the subfolder also makes the home folder itself, so the tree can find both.
    YFile::CreatePath(YPath::CombineRelative(home, YString("keep")));
    YDirectoryTreeControl* drives = Make("");
    // No current node, the root, the drive.
    drives->OnDeleteDirectory();
    drives->SetSelectedItem(drives->root, false);
    drives->OnDeleteDirectory();
    drives->SetSelectedItem(drives->root->children[0], false);
    drives->OnDeleteDirectory();
    // The home folder and the folder that holds it.
    drives->SelectPath(home, false);
    // SelectPath may stop at an ancestor, so this makes sure the home folder itself is selected
    // before the delete is tried.
    ASSERT_EQ(drives->GetItemPath(drives->selectedItem), home);
    drives->OnDeleteDirectory();
    drives->SetSelectedItem(drives->selectedItem->parent, false);
    drives->OnDeleteDirectory();
    // None of the five attempts reached a prompt, so each refusal came before the question.
    EXPECT_TRUE(Asked::Log().empty());
    EXPECT_TRUE(YFile::DirectoryExists(YPath::CombineRelative(home, YString("keep"))));

    // After the root is removed there is no current node.
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    // Removing the root leaves nothing selected, and the delete must then do nothing.
    tree->RemoveItem(tree->root, false);
    tree->OnDeleteDirectory();
    EXPECT_TRUE(Asked::Log().empty());
}

TEST_F(YDirectoryTreeTest, TheDrivesMenuReRootsTheTreeAtTheChosenDrive)
{
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    tree->ShowDrivesMenu();
    ASSERT_NE(tree->drivesMenu, nullptr);
    ASSERT_EQ(tree->drivesMenu->GetItemCount(), 1);
    // The paths are kept beside the menu, with the first path belonging to the first entry.
    EXPECT_EQ(tree->drivePaths[0], YString("Z:"));
    // A second showing replaces the menu.
    tree->ShowDrivesMenu();
    ASSERT_NE(tree->drivesMenu, nullptr);
    // The entry has to come from the second menu, since the first one was replaced. The handler
    // turns it back into a drive path.
    YOnNotifyParams chosen{nullptr, tree->drivesMenu->GetItem(0)};
    tree->OnDriveChosen(&chosen);
    EXPECT_EQ(tree->GetRootPath(), YString("Z:"));
    EXPECT_EQ(Names(tree->root).empty(), false);
}

TEST_F(YDirectoryTreeTest, TheXmlElementShowsTheDrivesWithIcons)
{
    std::unique_ptr<YXmlItem> document;
    std::unique_ptr<YPanel> panel;
    // The document and the panel are handed to variables of the test, so they remain while the
    // tree is being checked.
    auto* tree = LoadSingleChild<YDirectoryTreeControl>(env.window.get(), "<directorytree itemheight=\"12\"/>",
                                                        document, panel, &YRegisterControlCreators);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetRootPath(), YString());
    // The given height wins, although a tree made with icons otherwise has rows of at least 18.
    EXPECT_EQ(tree->itemHeight, 12);
}

} // namespace

TEST_F(YDirectoryTreeTest, LoadingAStateReadsOnlyTheFoldersItOpens)
{
    std::filesystem::create_directories(scratch.Posix("A/inner/deep"));
    // Gives "c" something to read, so that its unread state at the end means something.
    std::filesystem::create_directories(scratch.Posix("c/other"));
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    // Selecting "A/inner" opens "A", so the saved state has one open folder below the root.
    tree->SelectRelativePath(YString("A/inner"), false);
    YXmlItem state(YString("tree"));
    tree->SaveState(&state);

    // A second tree starts with nothing but the root read, so whatever else is loaded comes from
    // the state.
    YDirectoryTreeControl* restored = Make(scratch.Windows());
    restored->LoadState(&state);
    ASSERT_NE(restored->selectedItem, nullptr);
    EXPECT_EQ(restored->GetItemPath(restored->selectedItem), W(scratch.Windows("A/inner")));
    // Finding "c" needs only the list of the root, so the search does not load the children of "c"
    // and spoil the check.
    YDirectoryTreeDynamic* c = restored->FindItemForPath(YString("c"), false);
    ASSERT_NE(c, nullptr);
    // Reading every folder would read the whole disk from the drives, and never end at a
    // link back up.
    EXPECT_EQ(c->loadFlags & YDirectoryTreeDynamic::LoadedChildren, 0) << "c was never opened";
}

TEST_F(YDirectoryTreeTest, CreatingUnderAFolderWhoseChildIsTheTopRowMovesTheViewOffTheDroppedNodes)
{
    // The numbers run from 101 to 112, so that sorting as text agrees with counting; with 1 to 12,
    // "sub10" would come before "sub2".
    for (int i = 1; i <= 12; ++i)
        std::filesystem::create_directories(scratch.Posix("A/sub" + std::to_string(100 + i)));
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    // Only five rows fit, far fewer than the children of "A", so the view has to scroll to show
    // the new folder.
    Gui::Place(tree, 200, 5 * TreeRowHeight);
    Node* a = tree->FindItemForPath(YString("A"), false);
    ASSERT_NE(a, nullptr);
    tree->SetSelectedItem(a, false);
    tree->ToggleOpen(a);
    // Creating a folder reads "A" again and drops this node, so the top row would be left pointing
    // at a deleted one.
    tree->SetFirstVisibleItem(a->children[5]);
    ASSERT_EQ(tree->firstVisibleItem, a->children[5]);

    Asked::Answer() = "New";
    tree->OnCreateDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Posix("A/New")));
    ASSERT_NE(tree->selectedItem, nullptr);
    EXPECT_EQ(tree->GetRelativePath(tree->selectedItem), YString("A/New"));
    // The view shows the new folder: it lies between the top row and the last one.
    const int32_t row = tree->GetVisibleRow(tree->selectedItem);
    EXPECT_GE(row, 0);
    EXPECT_LT(row, tree->visibleRowCount);
}

// Every way of closing a folder forgets its children, so that opening it again reads the
// disk; the selection and the top row inside it move off the dropped nodes first.
TEST_F(YDirectoryTreeTest, EveryWayOfClosingAFolderReadsItAgainWhenReopened)
{
    struct Way
    {
        const char* what;
        void (*close)(YDirectoryTreeControl* tree, Node* a);
    };
    const Way ways[] = {
        {"a loaded closed state",
         [](YDirectoryTreeControl* tree, Node* a) {
             // An item without any attributes has no open mark, so loading it closes the folder.
             YXmlItem closed(YString("item"));
             tree->LoadItemState(a, &closed);
         }},
        {"closing the ancestors",
         [](YDirectoryTreeControl* tree, Node* a) { tree->SetExpandedRecursive(a->children[0], false); }},
        {"clearing the item states", [](YDirectoryTreeControl* tree, Node* a) { tree->ClearItemStates(a); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The round before made this folder. It has to go before the new tree reads "A", or the
        // first list would already contain it.
        std::filesystem::remove_all(scratch.Posix("A/later"));
        YDirectoryTreeControl* tree = Make(scratch.Windows());
        Gui::Place(tree, 200, 2 * TreeRowHeight);
        // Puts the selection inside "A", and the top row is set there next, so both have to leave
        // before the children are dropped.
        tree->SelectRelativePath(YString("A/inner"), false);
        Node* a = tree->FindItemForPath(YString("A"), false);
        ASSERT_NE(a, nullptr);
        tree->SetFirstVisibleItem(a->children[0]);
        ASSERT_EQ(Names(a), (std::vector<std::string>{"inner"}));
        // Made after "A" was read, so it can appear later only if the disk is read again.
        std::filesystem::create_directories(scratch.Posix("A/later"));

        way.close(tree, a);
        // Closing the ancestors closes the root too, and takes the folder with it.
        if (tree->root->children.GetLoadedCount() == 0)
            tree->ToggleOpen(tree->root);
        // The node is looked up anew, because the old pointer is dead if the root was closed and
        // its children dropped.
        a = tree->FindItemForPath(YString("A"), false);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetFlags() & YItemFlags::Open, 0);
        ASSERT_NE(tree->selectedItem, nullptr);
        // The selection must now be "A" itself or a folder above it, depending on how far up the
        // closing went.
        EXPECT_TRUE(YTreeControlT<Node>::IsAtOrBelow(a, tree->selectedItem));
        tree->ToggleOpen(a);
        EXPECT_EQ(Names(a), (std::vector<std::string>{"inner", "later"}));
        tree->UpdateRows();
    }
}

// Typed names stay inside the folder: a path separator or a dot name is refused with a
// message and nothing is made or moved.
TEST_F(YDirectoryTreeTest, CreateAndRenameRefuseNamesThatLeaveTheFolder)
{
    YDirectoryTreeControl* tree = Make(scratch.Windows());
    Node* b = tree->FindItemForPath(YString("b"), false);
    ASSERT_NE(b, nullptr);
    // Both kinds of separator and both dot names are tried. The last one becomes a dot name only
    // after its spaces are trimmed.
    for (const char* name : {"../escaped", "drums/inside", "x\\y", ".", "..", " .. "}) {
        SCOPED_TRACE(name);
        Asked::Log().clear();
        Asked::Answer() = name;
        // Each name starts from "b" again, whatever the round before selected.
        tree->SetSelectedItem(b, false);
        tree->OnCreateDirectory();
        tree->OnRenameDirectory();
        // Create and rename each leave a question and then an error, so the errors stand at 1 and
        // 3.
        ASSERT_EQ(Asked::Log().size(), 4u);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(Asked::Log()[1].rfind("error: ", 0), 0u) << Asked::Log()[1];
        EXPECT_EQ(Asked::Log()[3], Asked::Log()[1]);
        EXPECT_EQ(tree->selectedItem, b);
        EXPECT_EQ(b->name, YString("b"));
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Posix()))
        left.push_back(std::filesystem::relative(entry.path(), scratch.Posix()).generic_string());
    // Directory iteration has no fixed order, so the list is sorted before it is compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"A", "A/inner", "b", "c", "z.txt"}));
    // Creating "../escaped" in "b" would land inside the scratch folder, where the listing shows
    // it. Renaming "b" to it would land one level higher, so that place is checked separately.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(scratch.Posix()).parent_path() / "escaped"));
}

namespace {

// Reads the item it is handed, as a handler would.
class ItemReader : public YEventTarget
{
public:
    // Reads the name through the node pointer, so an event that outlived its node would touch
    // freed memory here. The name is copied, because the node may be gone when the lists are
    // compared.
    void OnItem(YOnItemParams<Node*>* params) { texts.push_back(params->item->name.ToStdString()); }

    std::vector<std::string> texts;
};

} // namespace

// Open and check events wait in the queue with their node; a node dropped meanwhile takes its
// events with it, while the events of the nodes that stay arrive in order.
TEST_F(YDirectoryTreeTest, EventsOfDroppedNodesLeaveTheQueueWithThem)
{
    std::filesystem::create_directories(scratch.Posix("A/inner/deep"));
    struct Way
    {
        const char* what;
        void (*drop)(YDirectoryTreeControl* tree, Node* a);
        // The names expected after the drop. Closing by toggle also gives "A", queued by the
        // toggle itself after the check of "b". The ways that drop everything below the root
        // deliver nothing, since "b" goes too.
        std::vector<std::string> delivered;
    };
    const Way ways[] = {
        {"closing the folder", [](YDirectoryTreeControl* tree, Node* a) { tree->ToggleOpen(a); }, {"b", "A"}},
        // The root closes too.
        {"closing the ancestors",
         [](YDirectoryTreeControl* tree, Node* a) { tree->SetExpandedRecursive(a->children[0], false); },
         {}},
        {"re-reading the folder", [](YDirectoryTreeControl* tree, Node* a) { tree->ClearItemStates(a); }, {"b"}},
        {"a loaded closed state",
         [](YDirectoryTreeControl* tree, Node* a) {
             // With no open mark in it, this state closes "A" and drops what is below.
             YXmlItem closed(YString("item"));
             tree->LoadItemState(a, &closed);
         },
         {"b"}},
        {"dropping the children", [](YDirectoryTreeControl* tree, Node* a) { tree->DropChildren(a); }, {"b"}},
        {"removing the folder", [](YDirectoryTreeControl* tree, Node* a) { tree->RemoveItem(a, false); }, {"b"}},
        {"a new root path",
         [](YDirectoryTreeControl* tree, Node*) { tree->SetRootPath(tree->GetRootPath(), false); },
         {}},
        {"replacing the root",
         [](YDirectoryTreeControl* tree, Node*) {
             // The path is unchanged, so the events disappear because the nodes are replaced and
             // not because the place differs.
             tree->SetRootItem(new Node(tree->GetRootPath(), 0, &tree->iconCache));
         },
         {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        YDirectoryTreeControl* tree = Make(scratch.Windows());
        ItemReader reader;
        tree->onItemOpen.Connect<&ItemReader::OnItem>(&reader);
        tree->onItemCheck.Connect<&ItemReader::OnItem>(&reader);
        tree->SelectRelativePath(YString("A/inner"), false);
        Node* a = tree->FindItemForPath(YString("A"), false);
        Node* b = tree->FindItemForPath(YString("b"), false);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        Node* inner = a->children[0];
        // From here four events are queued: the opening of "inner", then the checks of "inner",
        // "deep" and "b". The first three belong to nodes below "A" and must go with them.
        tree->ToggleOpen(inner);
        tree->ToggleCheck(inner);
        // Makes sure "deep" was read, since it is used by index next.
        ASSERT_EQ(inner->children.GetCount(), 1);
        tree->ToggleCheck(inner->children[0]);
        tree->ToggleCheck(b);

        way.drop(tree, a);
        // The queue is emptied only after the drop, so the events were still waiting when their
        // nodes went.
        Drain();
        EXPECT_EQ(reader.texts, way.delivered);
        // The tree goes while its reader still exists, and the next round starts with a fresh
        // tree.
        delete tree;
    }
}
