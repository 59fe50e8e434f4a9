/*
 * Shows one folder's entries and lets the user rename or delete the selected one. Fill reads the
 * folder in one pass, makes an item with shown text and icon for each entry, and sorts at the end.
 * OnRename and OnDelete change the disk first and then adjust the one item concerned, without a
 * new listing. The shown text may lack the extension, so paths are built from the item's name and
 * the remembered folder.
 */
#include "gui/lists/YFileListBox.h"

#include "core/YPath.h"
#include "core/YStringList.h"
#include "gui/controls/YButton.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/lists/YFileActions.h"
#include "gui/lists/YListBoxItem.h"
#include "system/YFile.h"

// Matches the extern template declaration in the header: the members are compiled here once, and
// other files link to them.
template class YListBoxT<YList<YFileListBoxItem, 2>>;

namespace {

constexpr int32_t DirectoryIcon = 26;
constexpr int32_t IconRowHeight = 18;

} // namespace

YContentRef YFileListBoxItem::GetDisplayContent(YControl*, int32_t) const
{
    YContentRef content(displayText, YListItemContent::RowTextFlags);
    // Without a bitmap of its own a folder falls back to the standard icon, and a file shows text
    // only.
    if (icon.GetWidth() > 0 && icon.GetHeight() > 0)
        content->SetBitmap(const_cast<YBitmap*>(&icon));
    else if (IsFolder())
        content->SetStdIcon(DirectoryIcon);
    return content;
}

int YFileListBoxItem::CompareForSort(const YFileListBoxItem& other) const
{
    // The folder bit is 1, so a file against a folder gives 0 - 1 = -1 and sorts first. Names are
    // compared only when both are of the same kind.
    const int kindOrder = (kind & KindFolder) - (other.kind & KindFolder);
    return kindOrder != 0 ? kindOrder : YCompareNames(displayText, other.displayText);
}

YFileListBox::YFileListBox(YControl* parentControl, const YString& controlName, bool withFolders, bool withIcons)
    : YListBoxT(parentControl, controlName), showFolders(withFolders), showIcons(withIcons)
{
    EnsureItemList();
    SetListFlag(YListBoxDefs::OwnsItems, true);
    // Leaves room for the 16-pixel icons that Fill asks for, without shrinking rows that are
    // already taller.
    if (withIcons)
        SetItemHeight(std::max(itemHeight, IconRowHeight));
}

YFileListBox* YFileListBox::CreateForXml(YControl* parentControl)
{
    return new YFileListBox(parentControl, YString(), false, true);
}

YString YFileListBox::GetDisplayText(const YString& itemName, bool isFolder) const
{
    // With "txt" as the only extension, the file "notes.txt" is shown as "notes". A folder of that
    // name keeps its full text.
    return !isFolder && IsSingleType() ? YPath::StripExtension(itemName) : itemName;
}

void YFileListBox::SortItems()
{
    QuickSort(0, GetItemCount() - 1);
}

void YFileListBox::Fill(const YString& path, const YFileFilterList* filterList)
{
    auto guard = LockExclusive();
    folder = path;
    // Has to be set before the items are made, because GetDisplayText looks at it to decide
    // whether extensions are hidden.
    filters = filterList;
    DropEventsOf(0, GetItemCount() - 1);
    // The old items go before the listing starts. If the listing then throws, the list holds none
    // of the previous folder's entries, and the caller decides what to show.
    items->Clear(false);
    // Pictures may have changed on disk since the last fill, so none are carried over.
    iconCache.Clear();
    // One pass over the folder, in the order found: the items are sorted once at the end.
    YFileList listing(path, showFolders, true, filterList);
    YFileListEntry entry;
    while (listing.Next(entry)) {
        const bool isFolder = entry.IsFolder != 0;
        auto* item = isFolder ? new YFileListBoxItem(entry.Name, entry.Name, YFileListBoxItem::KindFolder)
                              : new YFileListBoxItem(entry.Name, GetDisplayText(entry.Name, false), 0);
        items->Add(item);
        // Folders get their icon even when showIcons is false. The kind from the listing is passed
        // on, which spares a disk query for each entry.
        if (isFolder || showIcons)
            LoadFileIcon(YPath::CombineRelative(path, entry.Name), isFolder, item->icon, 16, &iconCache);
    }
    SortItems();
    Actualise();
}

// Takes no lock itself; callers hold one for as long as they use the item.
const YFileListBoxItem* YFileListBox::Selected() const
{
    return IsValidIndex(selectedIndex) ? items->items[selectedIndex] : nullptr;
}

YString YFileListBox::GetSelectedFileName() const
{
    auto guard = LockShared();
    const YFileListBoxItem* item = Selected();
    return item != nullptr && !item->IsFolder() ? item->name : YString();
}

YString YFileListBox::GetSelectedDisplayName() const
{
    auto guard = LockShared();
    const YFileListBoxItem* item = Selected();
    return item != nullptr ? item->displayText : YString();
}

YString YFileListBox::GetSelectedPath() const
{
    auto guard = LockShared();
    // Folder entries come back empty here, so this gives no path for them; GetSelectedEntryPath
    // does.
    const YString fileName = GetSelectedFileName();
    return fileName.IsEmpty() ? YString() : YPath::CombineRelative(folder, fileName);
}

YString YFileListBox::GetSelectedEntryPath() const
{
    auto guard = LockShared();
    const YFileListBoxItem* item = Selected();
    return item != nullptr ? YPath::CombineRelative(folder, item->name) : YString();
}

void YFileListBox::AddFileButtons(YLayout* layout, bool noBackground)
{
    auto guard = LockExclusive();
    if (layout == nullptr)
        layout = new YLayoutBottom(this);
    YFileActions::AddButton(this, layout, "rename", "Rename", noBackground)
        ->onClick.Connect<&YFileListBox::OnRename>(this);
    YFileActions::AddButton(this, layout, "delete", "Delete", noBackground)
        ->onClick.Connect<&YFileListBox::OnDelete>(this);
}

void YFileListBox::OnRename(YOnClickParams*)
{
    const YString path = GetSelectedEntryPath();
    if (path.IsEmpty())
        return;
    const YString old = GetSelectedDisplayName();
    const bool isFolder = YFile::DirectoryExists(path);
    const YString prompt =
        YFileActions::FillEscaped(isFolder ? "Rename directory \"{0}\" to" : "Rename file \"{0}\" to", old);
    YString text = old;
    if (!YFileActions::EditText(prompt, text, this))
        return;
    text.Trim();
    if (text.IsEmpty() || !YFileActions::CheckEntryName(text, this))
        return;
    // The user edited the shown text, which has no extension for a single type. With "txt", an
    // entered "plan" becomes "plan.txt" on disk.
    if (!isFolder && IsSingleType())
        text += YString(".") + filters->GetFirstExtension();
    try {
        // The lock's scope is the try block, so it is released before the handler shows its
        // message.
        auto guard = LockExclusive();
        // Comes before the item is touched: if it throws, the item keeps its old name and still
        // matches the disk.
        YFile::Rename(path, YPath::CombineRelative(YPath::GetDirectoryPart(path), text));
        YFileListBoxItem* item = items->items[selectedIndex];
        item->name = text;
        item->displayText = GetDisplayText(text, item->IsFolder());
        SortItems();
        // Sorting may have moved the item, so the old index can point at another entry. FindItem
        // compares full names, and text has its extension back by now.
        const int32_t found = FindItem(text);
        if (found >= 0)
            SetSelectedIndex(found, false);
        Actualise();
    } catch (const YException& e) {
        YFileActions::ShowError(e.GetMessage(), this);
    }
}

void YFileListBox::OnDelete(YOnClickParams*)
{
    const YString path = GetSelectedEntryPath();
    if (path.IsEmpty())
        return;
    const bool isFolder = YFile::DirectoryExists(path);
    // Tested before the question, so a protected folder is never offered for deletion.
    if (isFolder && YFileActions::IsProtectedFolder(path))
        return;
    const YString question =
        YFileActions::FillEscaped(isFolder ? "Are you sure you want to delete directory \"{0}\" and all subdirectories?"
                                           : "Are you sure you want to delete file \"{0}\"?",
                                  GetSelectedDisplayName());
    if (!YFileActions::Ask(question, this))
        return;
    auto guard = LockExclusive();
    try {
        if (isFolder)
            YFile::DeleteTree(path, false);
        else
            YFile::Delete(path);
        // Reached only when the deletion did not throw; after a failure the entry stays in the
        // list.
        RemoveItemAt(selectedIndex);
    } catch (const YException& e) {
        YFileActions::ShowError(e.GetMessage(), this);
    }
    Actualise();
}
