/*
 * Shows strings grouped in folders by keeping one flat list of entries, each with a text, a value
 * and a pointer to its tree folder, and deriving the visible rows from it. AddString fills the
 * entries and the folder tree only. Arrange then chooses between the splitter and the single list,
 * and has Actualise rebuild the rows of the selected folder. Both lists point at the same rows, so
 * one rebuild serves whichever is shown. A row carries the index of its entry, which is how
 * GetSelectedValue finds the value again.
 */
#include "gui/lists/YStringListBoxWithTree.h"

#include "core/YObject.h"
#include "gui/core/layout/YLayouts.h"

namespace {

constexpr uint8_t FolderFlags = YItemFlags::NewTreeItem;

YContentRef FolderContent(const YString& text)
{
    return YContentRef(text, YListItemContent::RowTextFlags | YListItemContent::SingleLine);
}

YStringListBox* MakeList(YControl* parent, const char* name, int32_t minimalWidth, YStringItemList* shown)
{
    auto* made = new YStringListBox(parent, YString::CopyFromAnsi(name));
    // Two lists share these rows, so a list that deleted them would leave the other one with freed
    // rows.
    made->SetListFlag(YListBoxDefs::OwnsItems, false);
    made->items = shown;
    made->minimalClientWidth = minimalWidth;
    made->minimalClientHeight = 200;
    return made;
}

} // namespace

YStringListBoxWithTree::YStringListBoxWithTree(YControl* parentControl, const YString& controlName,
                                               const YString& rootCaption)
    : YContainer(parentControl, controlName)
{
    splitter = new YSplitter(this, YString("splitter"), false);
    splitter->SetGridSize(2, 1);
    SetClientControl(splitter);
    tree = new YTreeControl(splitter, YString("tree"));
    tree->CreateRoot();
    tree->root->content = FolderContent(rootCaption);
    tree->showRoot = true;
    tree->minimalClientWidth = 200;
    tree->minimalClientHeight = 200;
    // Actualise filters by the selected folder, so the root is selected from the start; without it
    // no entry would match.
    tree->SetSelectedItem(tree->root, false);
    tree->onSelectionChange.Connect(YHandlerNoAdditionals{this, 0, &InvalidateTargetHandler});
    list = MakeList(splitter, "list", 200, &rows);
    singleList = MakeList(this, "listsingle", 300, &rows);
    splitter->SetCellControl(0, 0, tree);
    splitter->SetCellControl(1, 0, list);
}

YStringListBoxWithTree::~YStringListBoxWithTree()
{
    // The lists delete their item containers; the rows are ours.
    list->items = nullptr;
    singleList->items = nullptr;
}

YTreeControlItem* YStringListBoxWithTree::FindFolder(const YString& key) const
{
    // The sorted search depends on InsertFolder having kept the table in name order.
    const int32_t index = YList<Folder>::FindSorted(0, folderTable.count - 1, &folderTable, key,
                                                    [](const Folder& folder) -> const YString& { return folder.key; });
    return index >= 0 ? folderTable[index]->item : nullptr;
}

void YStringListBoxWithTree::InsertFolder(const YString& key, YTreeControlItem* item)
{
    int32_t at = 0;
    // Stops at the first key that is not below the new one: with A and C in the table, B goes in
    // at position 1.
    while (at < folderTable.count && YCompareNames(folderTable[at]->key, key) < 0)
        ++at;
    auto* folder = new Folder;
    folder->key = key;
    folder->item = item;
    folderTable.Insert(at, folder);
}

void YStringListBoxWithTree::AddString(YStringList components, int32_t value)
{
    const int32_t n = components.GetCount();
    if (n == 0)
        return;
    auto guard = LockExclusive();
    const YString text = components[n - 1];
    // The components are this method's own copy, so cutting off the text leaves just the folder
    // names.
    components.SetCount(n - 1);
    YTreeControlItem* current = tree->root;
    const YString key = components.Join(YString("#"));
    // An empty key means there is no folder to look up, and the entry goes directly under the
    // root.
    if (!key.IsEmpty()) {
        // A known full path skips the walk. Otherwise each prefix is looked up in turn: for A, B,
        // x with only A known, the key A#B misses, the prefix A is found, and B is created below
        // it and entered as A#B.
        if (YTreeControlItem* known = FindFolder(key)) {
            current = known;
        } else {
            YString partial;
            for (int32_t i = 0; i < components.GetCount(); ++i) {
                if (i > 0)
                    partial += YString("#");
                partial += components[i];
                if (YTreeControlItem* folder = FindFolder(partial)) {
                    current = folder;
                    continue;
                }
                auto* folder = new YTreeControlItem;
                folder->flags = FolderFlags;
                folder->content = FolderContent(components[i]);
                YTreeControl::AppendChild(current, folder);
                InsertFolder(partial, folder);
                current = folder;
            }
        }
    }
    auto* entry = new Entry;
    entry->folder = current;
    entry->text = text;
    entry->value = value;
    entries.Add(entry);
}

void YStringListBoxWithTree::Actualise()
{
    auto guard = LockExclusive();
    // Queued list events can refer to the rows that are deleted next, so they are dropped before
    // the rows go.
    list->DropEventsOf(0, list->GetItemCount() - 1);
    singleList->DropEventsOf(0, singleList->GetItemCount() - 1);
    rows.Clear(false);
    for (int32_t i = 0; i < entries.count; ++i) {
        const Entry* entry = entries[i];
        // Folders are compared by pointer, so strings in subfolders of the selected folder do not
        // appear.
        if (entry->folder != tree->selectedItem)
            continue;
        auto* row = new YStringListBoxItem(entry->text);
        row->flags = YItemFlags::NewListItem;
        // The entry's index, not its address, travels in the pointer-sized slot; GetSelectedValue
        // converts it back.
        row->userData.Set(1, reinterpret_cast<YObject*>(static_cast<intptr_t>(i)));
        rows.Add(row);
    }
    list->Actualise();
    singleList->Actualise();
}

void YStringListBoxWithTree::Arrange()
{
    {
        // The lock covers the choice and the rebuild, and is released before the base class
        // arranges the chosen control.
        auto guard = LockExclusive();
        const bool folders = tree->root != nullptr && tree->root->children.count > 0;
        splitter->visible = folders ? 1 : 0;
        singleList->visible = folders ? 0 : 1;
        SetClientControl(folders ? static_cast<YControl*>(splitter) : singleList);
        Actualise();
    }
    YContainer::Arrange();
}

void YStringListBoxWithTree::SelectValue(int32_t value)
{
    auto guard = LockExclusive();
    const Entry* found = nullptr;
    for (int32_t i = 0; i < entries.count && found == nullptr; ++i)
        if (entries[i]->value == value)
            found = entries[i];
    if (found == nullptr)
        throw YException(YString(), YString("Unknown item to set."));
    // The selection changes without a notification, so the rows are rebuilt here directly; the
    // text can be looked up only once they show the right folder.
    tree->SetSelectedItem(found->folder, false);
    Actualise();
    const int32_t row = rows.FindByText(found->text);
    // Both lists take the index because either may be the visible one.
    list->SetSelectedIndex(row, false);
    singleList->SetSelectedIndex(row, false);
}

YStringListBox* YStringListBoxWithTree::GetVisibleList()
{
    return singleList->visible != 0 ? singleList : list;
}

int32_t YStringListBoxWithTree::GetSelectedValue()
{
    auto guard = LockShared();
    YStringListBox* shown = GetVisibleList();
    const int32_t index = shown->selectedIndex;
    if (!shown->IsValidIndex(index))
        return -1;
    const intptr_t entry = reinterpret_cast<intptr_t>(shown->GetItem(index)->userData.handler);
    // The index is checked against the entries before use, and one outside them gives -1 like a
    // missing selection.
    return entry >= 0 && entry < entries.count ? entries[static_cast<int32_t>(entry)]->value : -1;
}

YStringListBoxWithTreeWindow::YStringListBoxWithTreeWindow(const YString& windowName, const YString& windowCaption,
                                                           const YString& rootCaption)
    : YStringListBoxWithTree(nullptr, windowName, rootCaption)
{
    InitializeWindow(nullptr, windowCaption, 0, {0, 0}, {1, 1}, 0);
    saveSubControlState = 0;
    // Clears a single option bit and keeps the others as they were.
    SetCaptionOptions(static_cast<uint8_t>(captionOptions & ~8u));
    list->onLeftDoubleClick.Connect<&YStringListBoxWithTreeWindow::OnListDoubleClick>(this);
    singleList->onLeftDoubleClick.Connect<&YStringListBoxWithTreeWindow::OnListDoubleClick>(this);
    YWindow::AddOkCancelButtons(this, true);
}

void YStringListBoxWithTreeWindow::OnListDoubleClick(YOnClickParams*)
{
    YStringListBox* shown = GetVisibleList();
    // A double click without a valid selected row leaves the window open.
    if (shown->IsValidIndex(shown->selectedIndex) && shown->GetItemCount() > 0)
        Close(1);
}
