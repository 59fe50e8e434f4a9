/*
 * Pairs a directory tree with the list of files in its selected folder. A new selection in the
 * tree runs Refresh, which refills the list, or empties and disables it when the folder cannot be
 * listed; the outside listeners hear of it afterwards. The tree holds the current folder, and the
 * path methods read it from there even when the tree is hidden. Clicks in the list are posted as
 * events, so listeners should check the selection again when they run.
 */
#include "gui/lists/YFileSelector.h"

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/controls/YSplitter.h"
#include "gui/lists/YDirectoryTree.h"
#include "gui/lists/YFileListBox.h"
#include "system/YFile.h"

namespace {

constexpr int32_t SmallCaption = 1;
constexpr int32_t MinimalRows = 4;

void ForwardTo(YEvent<YOnNotifyParams>& from, YEvent<YOnNotifyParams>& to)
{
    // The handler keeps a pointer to the target event, so that event must outlive the connection.
    // Here the targets belong to the selector and the sources to its child controls.
    from.Connect(YHandlerNoAdditionals{&to, 0, &YEvent<YOnNotifyParams>::Forward});
}

} // namespace

const char* const YFileSelectorDescription =
    "File selector contains a directory tree you use to move across the file system. In many cases the range is "
    "limited to a subtree to maintain better organisation. Next to the tree you can see list of files present in "
    "selected directory. There is a splitter between both of them you can use to change size of both of the lists.";

YFileSelector::YFileSelector(YControl* parentControl, const YString& controlName, const YString& rootPath,
                             const YFileFilterList* filterList, uint16_t flags)
    : YPanel(parentControl, controlName, false), filters(filterList)
{
    YControl* container = this;
    // With FilesOnly no splitter is made and both lists become direct children. The null splitter
    // then tells the code below which layout to use.
    if ((flags & FilesOnly) == 0) {
        splitter = new YSplitter(this, YString("splitter"), false);
        splitter->SetGridSize(2, 1);
        splitter->usesParentHelp = 1;
        SetClientControl(splitter);
        container = splitter;
    }

    tree =
        new YDirectoryTreeControl(container, YString("DirectoryTree"), rootPath, false, (flags & DirectoryIcons) != 0);
    if ((flags & ShowCaptions) != 0)
        tree->SetCaption(YTranslate(YString("Directory tree")), SmallCaption);
    tree->onSelectionChange.Connect<&YFileSelector::OnTreeSelectionChanged>(this);
    tree->usesParentHelp = 1;
    tree->minVisibleRows = MinimalRows;
    if ((flags & DirectoryButtons) != 0)
        tree->AddDirectoryButtons(nullptr, false);
    // After the refresh above, so that their handlers see the new folder listed.
    ForwardTo(tree->onSelectionChange, OnDirectoryChange);
    ForwardTo(tree->onSelectionChange, onChange);

    bool listIcons = (flags & FileIcons) != 0;
    // Decided once from the filters given here; a later SetFilters does not turn the icons on or
    // off.
    if (listIcons && (flags & NoIconsForSingleType) != 0 && filterList != nullptr &&
        filterList->GetExtensionCount() == 1)
        listIcons = false;
    // Made without folders, so moving between folders is normally the tree's job.
    list = new YFileListBox(container, YString("FileList"), false, listIcons);
    if ((flags & ShowCaptions) != 0)
        list->SetCaption(YTranslate(YString("Available files")), SmallCaption);
    list->usesParentHelp = 1;
    list->minVisibleRows = MinimalRows;
    list->onLeftDoubleClick.Connect<&YFileSelector::OnListActivated>(this);
    if ((flags & FileButtons) != 0)
        list->AddFileButtons(nullptr, false);
    ForwardTo(list->onSelectionChange, onChange);
    list->onLeftClick.Connect<&YFileSelector::OnListClicked>(this);

    if (splitter == nullptr) {
        // Hidden but still needed: GetPathText, GetRootPath and SetDirectory all work through the
        // tree.
        tree->visible = 0;
        SetClientControl(list);
    } else {
        splitter->SetCellControl(0, 0, tree);
        splitter->SetCellControl(1, 0, list);
    }

    try {
        // A root that cannot be created does not stop the construction. If the folder is not there
        // later, Refresh shows an empty, disabled list.
        YFile::CreatePath(rootPath);
    } catch (const YException&) {
    } catch (...) {
        YDebugReport(YFormatter(YString("SYSTEM EXCEPTION! {0}"))
                         .Arg(YString("YFileSelector::YFileSelector create root path ") + rootPath)
                         .ToString());
    }
}

YFileSelector* YFileSelector::CreateForXml(YControl* parentControl)
{
    return new YFileSelector(parentControl, YString(), YString(), nullptr, StandardFlags);
}

YFileSelector::~YFileSelector() = default;

void YFileSelector::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    item->SetAttribute(YString("controlname"), YTranslate(YString("File selector")));
    item->SetAttribute(YString("control"), YTranslate(YString::CopyFromAnsi(YFileSelectorDescription)));
}

YString YFileSelector::GetPathText() const
{
    auto guard = LockShared();
    return tree->GetItemPath(tree->selectedItem);
}

YString YFileSelector::GetRootPath() const
{
    return tree->GetRootPath();
}

YString YFileSelector::GetRelativeDirectory() const
{
    auto guard = LockShared();
    return tree->GetRelativePath(tree->selectedItem);
}

YString YFileSelector::GetSelectedFileName() const
{
    return list->GetSelectedFileName();
}

void YFileSelector::Refresh(const YString& nameToSelect)
{
    auto guard = LockExclusive();
    // Taken from the tree, so a caller that wants another folder must change the tree's selection
    // first, as SetDirectory does.
    const YString folder = GetPathText();
    if (YFile::DirectoryOnReadyVolume(folder)) {
        try {
            // An earlier failed refresh may have left the list disabled.
            list->SetEnabled(true);
            list->Fill(folder, filters);
            if (!nameToSelect.IsEmpty())
                SelectFile(nameToSelect);
            // Only a complete fill leaves here. A volume that is not ready and a listing that
            // throws both fall through to the disabled, empty list below.
            return;
        } catch (const YException&) {
            // A folder that vanished or cannot be listed is shown like one on an empty drive.
        }
    }
    list->SetEnabled(false);
    list->Clear();
}

void YFileSelector::SelectFile(const YString& fileName)
{
    auto guard = LockExclusive();
    // A name that is not listed gives a negative index, and the current selection stays.
    const int32_t index = list->FindItem(fileName);
    if (index >= 0)
        list->SetSelectedIndex(index, false);
}

void YFileSelector::SetDirectory(const YString& relativePath, const YString& nameToSelect)
{
    auto guard = LockExclusive();
    tree->SelectRelativePath(relativePath, false);
    // Called directly so that nameToSelect reaches the list; the refresh in OnTreeSelectionChanged
    // passes an empty name.
    Refresh(nameToSelect);
}

void YFileSelector::SetFilters(const YFileFilterList* filterList)
{
    auto guard = LockExclusive();
    // Only the pointer is kept, so the filters must stay alive until they are replaced. A caller
    // that changes their contents has to call this again to refill the list.
    filters = filterList;
    // The selected name is read before Refresh clears the list. The file is selected again if it
    // still passes the new filters.
    Refresh(GetSelectedFileName());
}

void YFileSelector::SetMinVisibleRows(int32_t rows)
{
    auto guard = LockExclusive();
    tree->minVisibleRows = rows;
    list->minVisibleRows = rows;
    tree->UpdateLayout();
    list->UpdateLayout();
}

void YFileSelector::OnTreeSelectionChanged(YOnNotifyParams*)
{
    Refresh(YString());
}

void YFileSelector::OnListActivated(YOnClickParams*)
{
    // The name is copied out so that the shared lock ends before SetDirectory takes the exclusive
    // one. The item itself would not survive the refill.
    YString folderName;
    {
        auto guard = LockShared();
        if (!list->IsValidIndex(list->selectedIndex))
            return;
        const YFileListBoxItem* item = list->GetItem(list->selectedIndex);
        if (!item->IsFolder()) {
            // Posted and not called directly, so listeners do not run inside this shared lock.
            OnFileActivate.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
            return;
        }
        folderName = item->name;
    }
    SetDirectory(YPath::CombineRelative(GetRelativeDirectory(), folderName), YString());
}

void YFileSelector::OnListClicked(YOnClickParams*)
{
    OnFileClick.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
}

void YFileSelector::LoadState(YXmlItem* item)
{
    auto guard = LockExclusive();
    // State is loaded in two passes, because the list can only restore its selection once it holds
    // the right files. This pass leaves the list out and restores the tree's folder.
    list->enableSaveState = 0;
    YControl::LoadState(item);
    list->enableSaveState = 1;
    // Fills the list for the folder just restored, which gives the second pass items to select
    // from.
    Refresh(YString());
    // The second pass leaves the tree out, so the folder is not selected again and the fresh list
    // stays in place. Both flags end at 1, whatever they were before.
    tree->enableSaveState = 0;
    YControl::LoadState(item);
    tree->enableSaveState = 1;
}
