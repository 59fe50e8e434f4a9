/*
 * Shows the folders and presets of one XML document in a window and carries out the commands that
 * load, add, replace, delete, export and import them. The document owns the elements, while tree
 * nodes and row data hold plain pointers into it, so a command that deletes elements must also
 * drop the nodes, rows and pendingPreset that refer to them. Commands that change the document
 * call CheckWritable first, edit it, then write the file through SavePresets. Actualise refills
 * the list from the selected folder, and DescribeRow, LoadRow and StoreRow handle a single preset.
 */
#include "presets/YPresetWindow.h"

#include <algorithm>

#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEditTextDialog.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YSplitter.h"
#include "gui/core/control/YDeferredDeletion.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/control/YStyle.h"
#include "gui/lists/YFileDialog.h"
#include "presets/YPresetManagerBase.h"
#include "presets/YPresetsFile.h"

template class YTreeControlT<YPresetFolder>;

namespace {

constexpr uint8_t kFolderTextFlags = 24;
constexpr int32_t kItalicFont = 2;
constexpr int32_t kCaptionTitle = 1;
// Added to the widest row: 120 makes a column of 130, and a list without rows one of 10.
constexpr int32_t kColumnPadding = 10;
constexpr int32_t kClosedAfterStore = 2;

YString Translated(const char* text)
{
    return YTranslate(YString::BorrowStatic(text));
}

bool Ask(const char* question, YControl* owner)
{
    return ShowQuestionMessage(YContentRef(Translated(question), YContentData::DefaultTextFlags), owner, true);
}

bool Prompt(const char* caption, YString& text, YControl* owner)
{
    return RunEditTextDialog(YContentRef(), text, true, owner, Translated(caption));
}

// The folders a file brought without "Name" get an empty one, so that the tree can show them.
void NameUnnamedFolders(YXmlItem& item)
{
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i) {
        YXmlItem* sub = item.GetSubItemAt(i);
        if (YPresets::IsNamed(*sub, YPresets::FolderElement)) {
            if (!sub->HasAttribute(YPresets::FolderName))
                sub->SetAttribute(YPresets::FolderName, YString());
            NameUnnamedFolders(*sub);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Folder nodes.

YContentRef YPresetFolder::GetFolderCaption(const YPresetFolder* item)
{
    // The root is the node without a parent. Its own caption is never set; it shows as "Default"
    // in italics.
    if (item->parent != nullptr)
        return YContentRef(item->caption, kFolderTextFlags);
    YContentRef content(Translated("Default"), kFolderTextFlags);
    content->fontIndex = kItalicFont;
    return content;
}

// Mirrors the folder elements below folder as nodes below node, in document order. If folder A
// holds a preset and folder B, node A gets the child B and the preset gets no node. The folder's
// name is read as a required attribute.
void YPresetFolder::BuildFolders(YPresetFolder* node, YXmlItem* folder)
{
    node->element = folder;
    for (int32_t i = 0; i < folder->GetSubItemCount(); ++i) {
        YXmlItem* sub = folder->GetSubItemAt(i);
        if (!YPresets::IsNamed(*sub, YPresets::FolderElement))
            continue;
        auto* child = new YPresetFolder;
        child->caption = sub->GetRequiredAttribute(YPresets::FolderName);
        YTreeControlT<YPresetFolder>::AppendChild(node, child);
        BuildFolders(child, sub);
    }
}

// Depth-first search by address, not by caption, so two folders of the same name stay distinct.
// Null when no node has the element.
YPresetFolder* YPresetFolder::FindByElement(YPresetFolder* node, const YXmlItem* folder)
{
    if (node == nullptr)
        return nullptr;
    if (node->element == folder)
        return node;
    for (int32_t i = 0; i < node->children.GetCount(); ++i)
        if (YPresetFolder* found = FindByElement(node->children[i], folder))
            return found;
    return nullptr;
}

bool YChoosePresetFile(const YPresetFileRequest& request, YControl* owner, YString& path)
{
    YFileFilterList filters;
    filters.Add(request.description, request.extensions);
    bool chosen = false;
    {
        // The dialog gets the address of filters, so its block ends before the list is cleared. On
        // cancel, path keeps its old value.
        YFileDialog dialog(request.dialogName, request.save, request.caption, &filters, YString(), 0);
        if (dialog.ShowModal(owner) == 1) {
            path = dialog.GetFileName();
            chosen = true;
        }
    }
    filters.Clear();
    return chosen;
}

YPresetFileChooser& YThePresetFileChooser()
{
    static YPresetFileChooser chooser = &YChoosePresetFile;
    return chooser;
}

// ---------------------------------------------------------------------------------------------
// Construction.

YPresetWindowBase::YPresetWindowBase(YPresetManagerBase* presetManager, YControl* ownerControl)
    : YWindow(ownerControl, presetManager->NamePrefix + YString("presets"), Translated("Presets"), 1),
      document(presetManager->NamePrefix + YString("presets")), manager(presetManager)
{
    path = manager->GetPresetsFilePath();
    ReadDocument();
    SetHelpText(Translated("<name>Preset management window</name> provides management for your presets."));
    // Given the document before any node exists, since nodes and rows keep pointers to its
    // elements.
    manager->ExchangeOnlineWhenDue(document, ownerControl);

    rootFolder = new YPresetFolder;
    try {
        // A throw from a constructor does not run this class's own destructor, and the tree does
        // not have the nodes yet, so the root is deleted here.
        YPresetFolder::BuildFolders(rootFolder, &document);
    } catch (...) {
        delete rootFolder;
        rootFolder = nullptr;
        throw;
    }

    splitter = new YSplitter(this, YString("splitter"), false);
    splitter->SetGridSize(2, 1);
    SetClientControl(splitter);

    tree = new FolderTree(splitter, YString("tree"));
    tree->SetCaption(Translated("Folders"), kCaptionTitle);
    tree->SetRootItem(rootFolder);
    tree->showRoot = true;
    tree->SetHelpText(Translated("<name>Folders tree</name> lets you organize your presets into any number of "
                                 "folders. Use the buttons in the bottom to create, rename or delete subfolders."));
    tree->onSelectionChange.Connect<&YPresetWindowBase::OnTreeSelection>(this);

    // Buttons along the bottom of their parent, left to right, out of the tab order.
    struct Spec
    {
        const char* name;
        const char* caption;
        const char* icon;
    };
    auto makeRow = [](YControl* parentControl, const Spec* specs, int32_t count, YButton** out) {
        auto* row = new YLayoutSide(parentControl, YLayoutSide::Bottom);
        for (int32_t i = 0; i < count; ++i) {
            const YContentRef content = YContentRef::WithStdIcon(
                Translated(specs[i].caption), YKeywordTable<YStdIcon>::Find(YString::BorrowStatic(specs[i].icon)),
                YContentImagePosition::Left);
            auto* button = new YButton(parentControl, YString::BorrowStatic(specs[i].name), content);
            button->tabStop = 0;
            row->AddControl(button);
            out[i] = button;
        }
    };

    // The order fixes both the place on screen and the index used below: "rename" is second, hence
    // folderButtons[1]. A moved entry needs its indices changed too.
    const Spec folderSpecs[] = {{"add", "Add", "add"},
                                {"rename", "Rename", "process"},
                                {"delete", "Delete", "delete"},
                                {"export", "Export", "save"},
                                {"import", "Import", "load"}};
    YButton* folderButtons[5];
    makeRow(tree, folderSpecs, 5, folderButtons);
    folderButtons[0]->onLeftClick.Connect<&YPresetWindowBase::OnAddFolder>(this);
    folderButtons[1]->onLeftClick.Connect<&YPresetWindowBase::OnRenameFolder>(this);
    folderButtons[2]->onLeftClick.Connect<&YPresetWindowBase::OnDeleteFolder>(this);
    folderButtons[3]->onLeftClick.Connect<&YPresetWindowBase::OnExportFolder>(this);
    folderButtons[4]->onLeftClick.Connect<&YPresetWindowBase::OnImportFolder>(this);
    renameButton = folderButtons[1];
    deleteFolderButton = folderButtons[2];
    exportButton = folderButtons[3];
    importButton = folderButtons[4];

    list = new YPresetList(splitter, YString("listbox"));
    list->SetCaption(Translated("Presets"), kCaptionTitle);
    list->SetItemHeight(0);
    list->EnsureItemList();
    list->minimalClientWidth = 150;
    list->minimalClientHeight = 300;
    list->SetHelpText(Translated(
        "<name>Presets list</name> contains all presets available in selected folder. <control>Double-click</control> "
        "or a preset or use <control>Load</control> button to load a preset. Use buttons in the bottom of the list to "
        "perform additional changes."));
    list->onLeftDoubleClick.Connect<&YPresetWindowBase::OnLoadPreset>(this);
    list->onEnter.Connect<&YPresetWindowBase::OnListEnter>(this);

    const Spec presetSpecs[] = {
        {"load", "Load", "load"}, {"add", "Add", "add"}, {"replace", "Replace", "process"}, {"delete", "Delete", "delete"}};
    YButton* presetButtons[4];
    makeRow(list, presetSpecs, 4, presetButtons);
    presetButtons[0]->onLeftClick.Connect<&YPresetWindowBase::OnLoadPreset>(this);
    presetButtons[1]->onLeftClick.Connect<&YPresetWindowBase::OnAddPreset>(this);
    presetButtons[2]->onLeftClick.Connect<&YPresetWindowBase::OnReplacePreset>(this);
    presetButtons[3]->onLeftClick.Connect<&YPresetWindowBase::OnDeletePreset>(this);
    // Actualise switches these three off when the list has no rows. Add needs no member, since it
    // stays usable in an empty folder.
    loadButton = presetButtons[0];
    replaceButton = presetButtons[2];
    deletePresetButton = presetButtons[3];
    list->SetFocus();

    splitter->SetCellControl(0, 0, tree);
    splitter->SetCellControl(1, 0, list);
}

// Selects the manager's current preset. CurrentPreset counts through the whole document as
// CollectPresets lists it, not within one folder: with 5 presets, 0 to 4 select one, while -1 or 5
// selects none. The element stays in pendingPreset, so that LoadState can select it again after a
// stored state has moved the selection.
void YPresetWindowBase::Finish()
{
    YArray<YXmlItem*> presets;
    CollectPresets(document, presets);
    if (manager->CurrentPreset >= 0 && manager->CurrentPreset < presets.GetCount()) {
        pendingPreset = presets[manager->CurrentPreset];
        if (pendingPreset != nullptr)
            SelectPreset(pendingPreset);
    }
    AddCloseButton(this);
}

YPresetWindowBase::~YPresetWindowBase() = default;

// Loads the document and writes it back when PackPresets returns more than 0. The flag loaded
// separates two failures. When loading throws, the message goes to readError and the window opens
// with an empty document. When packing or writing throws afterwards, the loaded document stays in
// use, readError stays empty and later commands may still save.
void YPresetWindowBase::ReadDocument()
{
    bool loaded = false;
    try {
        YPresets::LoadPresetsForChange(path, manager->NamePrefix, document);
        loaded = true;
        if (PackPresets(document) > 0)
            YPresets::WritePresetsFile(path, document);
    } catch (const YException& error) {
        if (!loaded) {
            // Kept, so that no command writes the empty document over the damaged file.
            readError = error.GetMessage();
            document.ClearSubItems();
            document.ClearAttributes();
            document.Text = YString();
            document.Name = manager->NamePrefix + YString("presets");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Refill and selection.

void YPresetList::Actualise()
{
    // Puts back a position that lies past the last row after the base class has run. With position
    // 3 and three rows left, 3 stays selected although it has no row, and SelectedPreset then
    // returns null. Other positions are left to YListBox.
    const int32_t kept = selectedIndex;
    YListBox::Actualise();
    if (kept >= 0 && kept >= GetItemCount())
        selectedIndex = anchorIndex = kept;
}

YPresetFolder* YPresetWindowBase::SelectedFolder() const
{
    return tree != nullptr ? tree->selectedItem : nullptr;
}

YXmlItem* YPresetWindowBase::SelectedPreset() const
{
    // Null when there is no list, when the position has no row, as YPresetList allows, or when the
    // row carries other data.
    if (list == nullptr || !list->IsValidIndex(list->selectedIndex))
        return nullptr;
    const YCallbackSlot& data = list->GetItem(list->selectedIndex)->userData;
    auto* row = data.IsSet() ? dynamic_cast<YPresetRowData*>(data.handler) : nullptr;
    return row != nullptr ? row->element : nullptr;
}

// Rebuilds the rows from the selected folder's direct presets; those in its sub-folders do not
// appear. It also fits the column to the widest row, restores the position and sets which buttons
// are enabled, so it has to run after the folder selection or the presets shown have changed.
void YPresetWindowBase::Actualise()
{
    InvalidateControl();
    if (tree == nullptr || list == nullptr || rootFolder == nullptr)
        return;
    // Deleting the rows keeps the selected position.
    const int32_t row = list->selectedIndex;
    list->Clear();
    list->EnsureItemList();

    YPresetFolder* folder = tree->selectedItem;
    if (folder == nullptr) {
        tree->SetSelectedItem(tree->root, false);
        folder = tree->root;
    }

    YStyle* current = GetStyle();
    YRenderer* renderer = current != nullptr ? current->GetRenderer(this) : nullptr;
    // Used for measuring alone. If it is null, widest stays 0 and the column is 10 wide.
    YDrawer* drawer = renderer != nullptr ? renderer->CreateDrawer(this) : nullptr;
    int32_t widest = 0;
    if (folder != nullptr && folder->element != nullptr) {
        YXmlItem* element = folder->element;
        for (int32_t i = 0; i < element->GetSubItemCount(); ++i) {
            YXmlItem* preset = element->GetSubItemAt(i);
            if (!YPresets::IsNamed(*preset, YPresets::PresetElement))
                continue;
            YContentRef content = YContentRef::MakeNew();
            // A preset may be refused, as YDescribeEnvelopePreset does for other ranges. Row 1 can
            // thus be the third preset of the folder, which is why a row carries its element
            // instead of being matched by number.
            if (!DescribeRow(*preset, content))
                continue;
            if (drawer != nullptr) {
                int32_t w = 0;
                int32_t h = 0;
                content->MeasureSize(drawer, w, h);
                widest = std::max(widest, w);
            }
            auto* item = new YListBoxItem(content);
            item->userData.Set(2, new YPresetRowData(preset));
            auto guard = LockExclusive();
            list->items->Add(item);
        }
    }
    {
        auto guard = LockExclusive();
        if (list->columnWidth != widest + kColumnPadding)
            list->SetColumnWidth(widest + kColumnPadding);
        list->SetComputeColumnCount(true);
    }
    if (renderer != nullptr)
        renderer->ReleaseDrawer(drawer);
    list->Actualise();
    list->selectedIndex = list->anchorIndex = row;
    list->InvalidateControl();

    // The root stands for the document itself, so it can be neither renamed nor deleted.
    const bool notRoot = folder != nullptr && folder != tree->root;
    renameButton->SetEnabled(notRoot);
    deleteFolderButton->SetEnabled(notRoot);
    const bool rows = list->GetItemCount() > 0;
    loadButton->SetEnabled(rows);
    replaceButton->SetEnabled(rows);
    deletePresetButton->SetEnabled(rows);
}

void YPresetWindowBase::Arrange()
{
    YWindow::Arrange();
    Actualise();
}

// Restores in two passes, because the list's rows depend on the folder selected in the tree. The
// first pass skips the list and restores the tree, Actualise fills the rows of that folder, and
// the second pass skips the tree and restores the list. With one pass, a stored position could
// meet the rows of the former folder.
void YPresetWindowBase::LoadState(YXmlItem* item)
{
    auto guard = LockExclusive();
    list->enableSaveState = 0;
    YWindow::LoadState(item);
    list->enableSaveState = 1;
    Actualise();
    tree->enableSaveState = 0;
    YWindow::LoadState(item);
    tree->enableSaveState = 1;
    // The manager's current preset wins over the stored selection, once: after that the pointer is
    // cleared.
    if (pendingPreset != nullptr) {
        SelectPreset(pendingPreset);
        pendingPreset = nullptr;
    }
}

// Shows the folder that holds the element and selects its row. The walk goes up past parents that
// are not folders until it meets a folder or the document; an element outside both falls back to
// the root.
void YPresetWindowBase::SelectPreset(YXmlItem* element)
{
    YXmlItem* folder = element->GetParent();
    while (folder != nullptr && folder != &document && !YPresets::IsNamed(*folder, YPresets::FolderElement))
        folder = folder->GetParent();
    if (folder == nullptr)
        folder = &document;
    YPresetFolder* node = YPresetFolder::FindByElement(rootFolder, folder);
    tree->SetSelectedItem(node, false);
    tree->EnsureVisible(node);
    // The rows must belong to the new folder before the search below. A preset that has no row
    // there is not selected.
    Actualise();
    // The row that shows the element: presets without a row are not counted.
    for (int32_t i = 0; i < list->GetItemCount(); ++i) {
        const YCallbackSlot& data = list->GetItem(i)->userData;
        auto* row = dynamic_cast<YPresetRowData*>(data.handler);
        if (row != nullptr && row->element == element) {
            list->SetSelectedIndex(i, false);
            break;
        }
    }
}

// Stores the element's position among all collected presets, the count that Finish reads back: the
// third one gives 2. An element that is not among them gives -1.
void YPresetWindowBase::SetCurrentPreset(YXmlItem* element)
{
    if (manager == nullptr)
        return;
    YArray<YXmlItem*> presets;
    CollectPresets(document, presets);
    manager->CurrentPreset = -1;
    for (int32_t i = 0; i < presets.GetCount(); ++i)
        if (presets[i] == element) {
            manager->CurrentPreset = i;
            break;
        }
}

// Throws the message kept by ReadDocument. Commands call it before they change the document, so
// after a failed read they end in ShowError with nothing changed or written.
void YPresetWindowBase::CheckWritable() const
{
    if (!readError.IsEmpty())
        throw YException(YString(), readError);
}

// Packs first, so that the file gets the packed form. If the write throws, the change stays in the
// document, the command's remaining steps are skipped and its catch shows the message.
void YPresetWindowBase::SavePresets()
{
    CheckWritable();
    PackPresets(document);
    YPresets::WritePresetsFile(path, document);
}

void YPresetWindowBase::OnTreeSelection(YOnNotifyParams*)
{
    Actualise();
}

void YPresetWindowBase::OnListEnter(YOnNotifyParams*)
{
    // This event brings notify parameters, not the click parameters of OnLoadPreset, so it is
    // called without any.
    OnLoadPreset();
}

void YPresetWindowBase::ShowError(const YException& error)
{
    ShowErrorMessage(YContentRef(error.GetMessage(), YContentData::DefaultTextFlags), this);
}

// Builds all nodes below the root anew. The root is selected first so that no removed node stays
// selected, and children go from the last to the first. The root node itself survives, but other
// YPresetFolder pointers taken before this call are stale.
void YPresetWindowBase::RebuildFolders()
{
    tree->SetSelectedItem(rootFolder, false);
    while (rootFolder->children.GetCount() > 0)
        tree->RemoveItem(rootFolder->children[rootFolder->children.GetCount() - 1], false);
    YPresetFolder::BuildFolders(rootFolder, &document);
    tree->Actualise();
    tree->InvalidateControl();
    Actualise();
}

// ---------------------------------------------------------------------------------------------
// Commands. Each keeps the window alive while its prompts run.

void YPresetWindowBase::OnLoadPreset(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YXmlItem* element = SelectedPreset();
        if (element == nullptr || manager == nullptr)
            return;
        // Loaded before it is recorded: if LoadRow throws, CurrentPreset keeps its old value.
        LoadRow(*element);
        SetCurrentPreset(element);
    } catch (const YException& error) {
        ShowError(error);
    }
}

void YPresetWindowBase::OnAddPreset(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YPresetFolder* folder = SelectedFolder();
        if (folder == nullptr || manager == nullptr)
            return;
        CheckWritable();
        // StoreRow fills an element that is already in the document, so a false result must take
        // it out again. The row count serves as the index: for three rows, AskPresetName would
        // offer "Preset 4". The manager is tested once more in case it went away while a prompt
        // ran.
        YXmlItem* element = folder->element->AddSubItem(YPresets::PresetElement);
        if (!StoreRow(*element, list->GetItemCount(), false) || manager == nullptr) {
            element->Delete();
            return;
        }
        SavePresets();
        // Counted after SavePresets, because packing runs there and the index has to fit the
        // packed document.
        SetCurrentPreset(element);
        Close(kClosedAfterStore);
    } catch (const YException& error) {
        ShowError(error);
    }
}

void YPresetWindowBase::OnReplacePreset(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YXmlItem* element = SelectedPreset();
        if (element == nullptr)
            return;
        if (!Ask("Are you sure you want to replace selected preset?", this) || manager == nullptr)
            return;
        CheckWritable();
        // Only the name and the exchange mark survive: a preset that stays plain would
        // otherwise mix old settings into the new ones.
        const bool named = element->HasAttribute(YPresets::PresetName);
        const YString presetName = element->GetAttribute(YPresets::PresetName);
        const bool marked = element->HasAttribute(YPresets::ExchangeIndex);
        const YString index = element->GetAttribute(YPresets::ExchangeIndex);
        element->ClearSubItems();
        element->ClearAttributes();
        element->Text = YString();
        if (named)
            element->SetAttribute(YPresets::PresetName, presetName);
        if (marked)
            element->SetAttribute(YPresets::ExchangeIndex, index);
        StoreRow(*element, list->GetItemCount(), true);
        SavePresets();
        SetCurrentPreset(element);
        Close(kClosedAfterStore);
    } catch (const YException& error) {
        ShowError(error);
    }
}

void YPresetWindowBase::OnDeletePreset(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YXmlItem* element = SelectedPreset();
        if (SelectedFolder() == nullptr || element == nullptr)
            return;
        if (!Ask("Are you sure you want to delete selected preset?", this))
            return;
        CheckWritable();
        // The row goes before its element, so that no row ever shows a deleted preset.
        const int32_t row = list->selectedIndex;
        // LoadState would otherwise select a deleted element.
        if (pendingPreset == element)
            pendingPreset = nullptr;
        list->RemoveItemAt(row);
        element->Delete();
        // Refreshed before saving, so the list matches the document even if the write throws.
        Actualise();
        SavePresets();
    } catch (const YException& error) {
        ShowError(error);
    }
}

void YPresetWindowBase::OnAddFolder(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YPresetFolder* folder = SelectedFolder();
        if (folder == nullptr)
            return;
        YString answer = Translated("New folder ");
        if (!Prompt("Enter name of the new folder", answer, this))
            return;
        CheckWritable();
        YXmlItem* element = folder->element->AddSubItem(YPresets::FolderElement);
        element->SetAttribute(YPresets::FolderName, answer);
        auto* node = new YPresetFolder;
        node->caption = answer;
        node->element = element;
        FolderTree::AppendChild(folder, node);
        SavePresets();
        tree->SetSelectedItem(node, false);
        tree->Actualise();
        tree->InvalidateControl();
        Actualise();
    } catch (const YException& error) {
        ShowError(error);
    }
}

void YPresetWindowBase::OnRenameFolder(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YPresetFolder* folder = SelectedFolder();
        if (folder == nullptr || folder == rootFolder)
            return;
        YString answer = folder->caption;
        if (!Prompt("Enter new name of the folder", answer, this))
            return;
        CheckWritable();
        folder->element->SetAttribute(YPresets::FolderName, answer);
        // The caption is kept apart from the attribute, so both have to change.
        folder->caption = answer;
        SavePresets();
        tree->Actualise();
        tree->InvalidateControl();
        Actualise();
    } catch (const YException& error) {
        ShowError(error);
    }
}

void YPresetWindowBase::OnDeleteFolder(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YPresetFolder* folder = SelectedFolder();
        if (folder == nullptr || folder == rootFolder)
            return;
        if (!Ask("Are you sure you want to delete selected folder including all presets and subfolders?", this))
            return;
        CheckWritable();
        // Read now, because the node is gone when the parent gets selected.
        YPresetFolder* parentFolder = folder->parent;
        if (pendingPreset != nullptr) {
            // Clears pendingPreset when it lies at any depth below the folder: with the preset in
            // B and B in A, deleting A meets A on the way up. The loop follows walk, so clearing
            // pendingPreset does not disturb it.
            for (YXmlItem* walk = pendingPreset; walk != nullptr; walk = walk->GetParent())
                if (walk == folder->element)
                    pendingPreset = nullptr;
        }
        folder->element->Delete();
        tree->RemoveItem(folder, false);
        SavePresets();
        tree->SetSelectedItem(parentFolder, false);
        tree->Actualise();
        tree->InvalidateControl();
        Actualise();
    } catch (const YException& error) {
        ShowError(error);
    }
}

bool YPresetWindowBase::ChooseFolderFile(const char* title, bool saving, YPresetFolder*& folder, YString& chosen)
{
    // Taken before the dialog opens, so the command works on the folder that was selected then.
    folder = SelectedFolder();
    const YPresetFileChooser choose = YThePresetFileChooser();
    if (folder == nullptr || choose == nullptr)
        return false;
    // Both share one dialog state.
    YPresetFileRequest request{YString("ExportPresets"), Translated(title), Translated("Preset directories"),
                               YString("ypresets"), saving};
    return choose(request, this, chosen);
}

void YPresetWindowBase::OnExportFolder(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YPresetFolder* folder = nullptr;
        YString chosen;
        if (!ChooseFolderFile("Export preset directory", true, folder, chosen))
            return;
        // Writes the folder's element with what is below it; at the root that is the whole
        // document. CheckWritable is not called, because the document does not change.
        folder->element->SaveToFile(chosen, false, YString("utf-8"));
    } catch (const YException& error) {
        ShowError(error);
    }
}

void YPresetWindowBase::OnImportFolder(YOnClickParams*)
{
    YBusyScope busy(this);
    try {
        YPresetFolder* folder = nullptr;
        YString chosen;
        if (!ChooseFolderFile("Import preset directory", false, folder, chosen))
            return;
        YXmlItem imported;
        // Read before the question, so a file that fails to load ends the command with an error
        // and nothing is asked or changed.
        imported.LoadFromFile(chosen);
        if (!Ask("This function will replace remove all presets in selected directory and replace them with "
                 "presets loaded from the file. Are you sure you want to continue?",
                 this))
            return;
        ImportFolder(folder, imported);
    } catch (const YException& error) {
        ShowError(error);
    }
}

// Replaces the contents of the folder's element with the sub-items of imported and keeps the
// element itself with its attributes. The whole tree is then built anew and the root is selected,
// whichever folder was the target.
void YPresetWindowBase::ImportFolder(YPresetFolder* folder, const YXmlItem& imported)
{
    CheckWritable();
    // Taken from the node first: unless it is the root, folder is among the nodes removed below
    // and must not be used after that.
    YXmlItem* element = folder->element;
    // May point into the elements about to be cleared.
    pendingPreset = nullptr;
    // The nodes of the old sub-folders go first: they point at the elements cleared next.
    tree->SetSelectedItem(rootFolder, false);
    while (rootFolder->children.GetCount() > 0)
        tree->RemoveItem(rootFolder->children[rootFolder->children.GetCount() - 1], false);
    element->ClearSubItems();
    element->CopySubItems(imported, element->GetParent(), element->GetLevel());
    // Must precede RebuildFolders, since BuildFolders reads the name as a required attribute and
    // an imported folder may lack it.
    NameUnnamedFolders(*element);
    RebuildFolders();
    SavePresets();
}
