/*
 * Shows folders as a tree that reads the disk on demand: asking a node for its child count or for
 * a child runs LoadChildren once, which lists the sub-folders and, if wanted, the files. Nodes
 * below the root hold just a name, so full paths are rebuilt by walking up to the root, which
 * holds the path. The control swaps the root to show another place and selects by walking the
 * parts of a path down through the children. The create, rename and delete handlers ask first,
 * then lock, change the disk and update the tree last.
 */
#include "gui/lists/YDirectoryTree.h"

#include "core/YKeywordTable.h"
#include "core/YObject.h"
#include "core/YPath.h"
#include "core/YStringList.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/lists/YFileActions.h"
#include "gui/lists/YListBoxItem.h"
#include "system/YFile.h"

template class YTreeControlT<YDirectoryTreeDynamic>;

namespace {

constexpr int32_t IconRowHeight = 18;
constexpr int32_t RootFont = 2;

YContentRef RootContent()
{
    YContentRef content(YTranslate(YString("Root")), YListItemContent::RowTextFlags);
    content->fontIndex = RootFont;
    return content;
}

// Sorted names of one kind of entry of the folder (the drives for an empty path).
void ListNames(const YString& folder, bool folders, YStringList& names)
{
    YFileList list(folder, folders, !folders, nullptr);
    YFileListEntry entry;
    while (list.Next(entry))
        if ((entry.IsFolder != 0) == folders)
            names.Add(entry.Name);
    // With no names the upper bound is -1, which makes an empty range.
    names.QuickSort(0, names.GetCount() - 1);
}

} // namespace

// Children.

int32_t YDirectoryChildren::GetCount() const
{
    // Although the method is const, this may read the disk and fill list_. Code that must not
    // cause a read uses GetLoadedCount.
    owner_->EnsureChildren();
    return list_.count;
}

YDirectoryTreeDynamic* YDirectoryChildren::operator[](int32_t index) const
{
    owner_->EnsureChildren();
    return list_[index];
}

// Nodes.

YDirectoryTreeDynamic::YDirectoryTreeDynamic(const YString& rootPath, uint8_t nodeOptions, YDirectoryIconCache* cache)
    : YItemFlagWord(YItemFlags::NewListItem | YItemFlags::Open), name(rootPath), path(rootPath), options(nodeOptions),
      iconCache(cache)
{}

// The parent's path serves here just to find the icon and settings and is not stored. The two
// flags become the child's own options, so its children are listed in the same way.
YDirectoryTreeDynamic::YDirectoryTreeDynamic(const YString& parentPath, bool showIcons, const YString& nodeName,
                                             bool file, bool showFiles, YDirectoryIconCache* cache)
    : YItemFlagWord(YItemFlags::NewListItem), name(nodeName), isFile(file ? 1 : 0),
      options(static_cast<uint8_t>((showFiles ? OptionFiles : 0) | (showIcons ? OptionIcons : 0))), iconCache(cache)
{
    // Without icons the settings are not read either, so font stays -1.
    if (!showIcons)
        return;
    const YString full = YPath::CombineRelative(parentPath, nodeName);
    LoadFileIcon(full, icon, 16, iconCache);
    ReadSettings(full);
}

void YDirectoryTreeDynamic::ReadSettings(const YString& full)
{
    try {
        if (!YFile::DirectoryOnReadyVolume(full))
            return;
        const YString settings = YPath::CombineRelative(full, YString(".dirsettings"));
        if (!YFile::Exists(settings))
            return;
        YXmlItem document;
        if (!document.LoadFromFile(settings) || !document.HasAttribute(YString("font")))
            return;
        // A font name that Find answers with a negative number gives font 0, not the -1 of a node
        // without settings.
        font = std::max(0, YKeywordTable<YStdFont>::Find(document.GetAttribute(YString("font"))));
    } catch (const YException&) {
        // A broken settings file leaves the normal font.
        font = -1;
    }
}

// Content set on the root replaces its name and icon; without it the root is shown like other
// nodes.
YContentRef YDirectoryTreeDynamic::GetContent(const YControl*, int32_t) const
{
    if (parent == nullptr && rootContent)
        return rootContent;
    YContentRef content(name, YListItemContent::RowTextFlags);
    if (icon.GetWidth() > 0 && icon.GetHeight() > 0)
        content->SetBitmap(const_cast<YBitmap*>(&icon));
    content->fontIndex = font;
    return content;
}

void YDirectoryTreeDynamic::LoadChildren()
{
    // The bit stays set even if reading fails below, so an unreadable folder is not tried again at
    // each look, but only after DeleteChildren.
    loadFlags |= LoadedChildren;
    if (isFile != 0)
        return;
    const YString full = GetPath();
    const bool showIcons = (options & OptionIcons) != 0;
    const bool showFiles = (options & OptionFiles) != 0;
    // A folder that cannot be read keeps what was read before the failure.
    try {
        // Pass 0 adds folders and pass 1 files, each sorted by itself, so folders come first:
        // folders "b" and "d" with file "a" give b, d, a.
        for (int pass = 0; pass < (showFiles ? 2 : 1); ++pass) {
            YStringList names;
            ListNames(full, pass == 0, names);
            for (int32_t i = 0; i < names.GetCount(); ++i) {
                auto* child = new YDirectoryTreeDynamic(full, showIcons, names[i], pass == 1, showFiles, iconCache);
                child->level = level + 1;
                YTreeControlT<YDirectoryTreeDynamic>::AppendChild(this, child);
            }
        }
    } catch (const YException&) {
    }
}

void YDirectoryTreeDynamic::DeleteChildren()
{
    children.Clear();
    // The cached answer of HasNoSubdirectories goes too, as the folder may have changed on disk by
    // the next look.
    loadFlags &= static_cast<uint8_t>(~(LoadedChildren | CachedAnswer | NoSubdirectories));
}

// Answers without creating nodes: loaded children are counted, otherwise a cached answer is used,
// otherwise the folder is scanned as far as its first sub-folder.
bool YDirectoryTreeDynamic::HasNoSubdirectories()
{
    if ((loadFlags & LoadedChildren) != 0)
        return children.GetLoadedCount() == 0;
    if ((loadFlags & CachedAnswer) != 0)
        return (loadFlags & NoSubdirectories) != 0;
    if (isFile != 0)
        return false;
    bool none = false;
    try {
        YFileList list(GetPath(), true, false, nullptr);
        YFileListEntry entry;
        // Set only once the listing has been opened. For a file followed by a folder it stays true
        // after the first entry, turns false at the second and ends the loop.
        none = true;
        while (none && list.Next(entry))
            none = entry.IsFolder == 0;
    } catch (const YException&) {
        // A folder that cannot be read is reported as possibly having sub-folders, and that answer
        // is cached as well.
        none = false;
    }
    // One bit says that the answer is known, the other holds it: 0x02 alone means sub-folders may
    // exist, 0x06 means there are none.
    loadFlags |= CachedAnswer;
    if (none)
        loadFlags |= NoSubdirectories;
    return none;
}

const YDirectoryTreeDynamic* YDirectoryTreeDynamic::GetRoot() const
{
    const YDirectoryTreeDynamic* node = this;
    while (node->parent != nullptr)
        node = node->parent;
    return node;
}

// Recurses up to the root, which adds nothing: node "b" in "a" below the root gives "a/b". The
// root's name is its whole path and must not appear here.
YString YDirectoryTreeDynamic::GetRelativePath() const
{
    if (parent == nullptr)
        return YString();
    return YPath::CombineRelative(parent->GetRelativePath(), name);
}

// Built anew at each call from the current names, so renaming a node also changes the paths of all
// nodes below it.
YString YDirectoryTreeDynamic::GetPath() const
{
    return YPath::CombineRelative(GetRoot()->path, GetRelativePath());
}

// The tree.

YDirectoryTreeControl::YDirectoryTreeControl(YControl* parentControl, const YString& controlName,
                                             const YString& rootPath, bool listFiles, bool showIcons)
    : YTreeControlT(parentControl, controlName),
      nodeOptions_(static_cast<uint8_t>((listFiles ? YDirectoryTreeDynamic::OptionFiles : 0) |
                                        (showIcons ? YDirectoryTreeDynamic::OptionIcons : 0)))
{
    if (showIcons)
        SetItemHeight(std::max(itemHeight, IconRowHeight));
    // Must come before MakeRoot, which hands this content to the new node.
    rootContent = RootContent();
    MakeRoot(rootPath, nodeOptions_);
}

YDirectoryTreeControl* YDirectoryTreeControl::CreateForXml(YControl* parentControl)
{
    return new YDirectoryTreeControl(parentControl, YString(), YString(), false, true);
}

void YDirectoryTreeControl::MakeRoot(const YString& rootPath, uint8_t options)
{
    // The node keeps a pointer to the control's own cache and passes it on to its children.
    auto* node = new YDirectoryTreeDynamic(rootPath, options, &iconCache);
    node->rootContent = rootContent;
    SetRootItem(node);
}

void YDirectoryTreeControl::SetRootContent(const YContentRef& content)
{
    auto guard = LockExclusive();
    // Kept in the control as well as in the node, because MakeRoot gives it to the next root.
    rootContent = content;
    if (root != nullptr)
        root->rootContent = content;
}

void YDirectoryTreeControl::SetRootPath(const YString& rootPath, bool notify)
{
    auto guard = LockExclusive();
    // The old nodes go before the cache they point to is emptied, and the new root is made after
    // that, so its icons are read afresh.
    DeleteRoot();
    iconCache.Clear();
    MakeRoot(rootPath, nodeOptions_);
    // Puts the standard label back, replacing content set earlier by SetRootContent. That method
    // locks again inside this lock, so the lock must allow nesting in one thread.
    SetRootContent(RootContent());
    Actualise();
    if (notify) {
        NotifyChange();
        PostNotify(onSelectionChange);
    }
}

// Walks down one name at a time, reading folders as it reaches them. If "a/b" exists but "a/b/c"
// does not, the path "a/b/c" gives node "b" with nearest set and null without it. An empty path
// gives the root.
YDirectoryTreeDynamic* YDirectoryTreeControl::FindItemForPath(const YString& relativePath, bool nearest)
{
    auto guard = LockExclusive();
    YDirectoryTreeDynamic* node = root;
    YArray<YString> parts;
    relativePath.Split(u'/', parts);
    for (int32_t p = 0; p < parts.GetCount() && node != nullptr; ++p) {
        // Leading, trailing and doubled slashes yield empty parts, which are skipped.
        if (parts[p].IsEmpty())
            continue;
        const int32_t index = FindChildByText(node, parts[p]);
        if (index < 0)
            return nearest ? node : nullptr;
        node = node->children[index];
    }
    return node;
}

void YDirectoryTreeControl::SelectRelativePath(const YString& relativePath, bool notify)
{
    auto guard = LockExclusive();
    // With nearest set, a path that is partly gone still selects the deepest node found, at worst
    // the root; null comes back only when there is no root.
    YDirectoryTreeDynamic* node = FindItemForPath(relativePath, true);
    if (node == nullptr)
        return;
    SetExpandedRecursive(node, true);
    Actualise();
    EnsureVisible(node);
    SetSelectedItem(node, notify);
}

void YDirectoryTreeControl::SelectPath(const YString& fullPath, bool notify)
{
    // Both paths are normalised so that RelativeTo compares them in the same form.
    SelectRelativePath(YPath::RelativeTo(YPath::Normalize(fullPath), YPath::Normalize(GetRootPath())), notify);
}

YString YDirectoryTreeControl::GetRootPath() const
{
    auto guard = LockShared();
    return root != nullptr ? root->GetPath() : YString();
}

YString YDirectoryTreeControl::GetItemPath(const YDirectoryTreeDynamic* node) const
{
    auto guard = LockShared();
    // No node stands for the root here, and likewise in GetRelativePath, where it gives the empty
    // path.
    return node != nullptr ? node->GetPath() : GetRootPath();
}

YString YDirectoryTreeControl::GetRelativePath(const YDirectoryTreeDynamic* node) const
{
    return node != nullptr ? node->GetRelativePath() : YString();
}

// Buttons.

void YDirectoryTreeControl::AddDirectoryButtons(YLayout* layout, bool noBackground)
{
    auto guard = LockExclusive();
    if (layout == nullptr)
        layout = new YLayoutBottom(this);
    using YFileActions::AddButton;
    AddButton(this, layout, "create", "Create", noBackground)
        ->onClick.Connect<&YDirectoryTreeControl::OnCreateDirectory>(this);
    AddButton(this, layout, "rename", "Rename", noBackground)
        ->onClick.Connect<&YDirectoryTreeControl::OnRenameDirectory>(this);
    AddButton(this, layout, "delete", "Delete", noBackground)
        ->onClick.Connect<&YDirectoryTreeControl::OnDeleteDirectory>(this);
    // Decided once, at this call: a later change of the root path neither adds nor removes the
    // second row.
    if (root == nullptr || !root->path.IsEmpty())
        return;
    auto* places = new YLayoutBottom(this);
    static const char* const Names[] = {"0", "1", "2", "3"};
    static const char* const Texts[] = {"Root", "Documents", "Home", "Desktop"};
    // Runs parallel to Names and Texts, so the three arrays must keep the same order and length.
    static const intptr_t Kinds[] = {-1, YFile::UserDocuments, YFile::User, YFile::UserDesktop};
    for (int i = 0; i < 4; ++i) {
        YButton* button = AddButton(this, places, Names[i], Texts[i], noBackground);
        // The number itself travels in the tag's pointer, which therefore must never be
        // dereferenced; OnPlaceButton casts it back.
        button->AttachTag(0, 1, reinterpret_cast<void*>(Kinds[i]));
        button->onClick.Connect<&YDirectoryTreeControl::OnPlaceButton>(this);
    }
    AddButton(this, places, "Drives", "Drives", noBackground)
        ->onClick.Connect<&YDirectoryTreeControl::ShowDrivesMenu>(this);
}

void YDirectoryTreeControl::OnPlaceButton(YOnClickParams* params)
{
    auto* button = params != nullptr ? dynamic_cast<YControl*>(params->sender) : nullptr;
    YTaggedSlot* tag = button != nullptr ? button->FindTag(0) : nullptr;
    // A missing sender or tag counts as -1 and leads to the drives.
    const intptr_t kind = tag != nullptr ? reinterpret_cast<intptr_t>(tag->pointer) : -1;
    try {
        // The system path is fetched before SetRootPath begins, so if that fails the tree keeps
        // its present root and the message is shown.
        SetRootPath(kind < 0 ? YString() : YFile::GetSystemPath(static_cast<YFile::SystemPath>(kind)), true);
    } catch (const YException& e) {
        YFileActions::ShowError(e.GetMessage(), this);
    }
}

YDirectoryTreeControl::~YDirectoryTreeControl()
{
    // Deleted here, while driveIcons still exists: members are destroyed only after this body, and
    // the menu's entries were given those icons.
    delete drivesMenu;
}

void YDirectoryTreeControl::ShowDrivesMenu(YOnClickParams*)
{
    auto guard = LockExclusive();
    // The old menu goes before the paths and icons its entries refer to. The pointer is cleared at
    // once because YReplaceHeldMenu is handed it below.
    delete drivesMenu;
    drivesMenu = nullptr;
    drivePaths.SetCount(0);
    driveIcons.Clear();
    YFile::ListDrives(drivePaths);
    YMenu* menu = YReplaceHeldMenu(drivesMenu, this, YString("drives"));
    for (int32_t i = 0; i < drivePaths.GetCount(); ++i) {
        auto* icon = new YBitmap;
        driveIcons.Add(icon);
        LoadFileIcon(drivePaths[i], true, *icon, 16, &iconCache);
        // The entry text is markup, so the path is escaped. The value i is the index into
        // drivePaths, so the third drive has the value 2.
        auto* entry = new YMenuItem(YXmlEscapeEntities(YXmlEntityTable(), drivePaths[i]), icon, i);
        entry->onChoose.Connect<&YDirectoryTreeControl::OnDriveChosen>(this);
        menu->AddItem(entry);
    }
    // The choice arrives later in OnDriveChosen, so drivePaths must stay unchanged until then.
    menu->ShowModeless(this);
}

void YDirectoryTreeControl::OnDriveChosen(YOnNotifyParams* params)
{
    const auto* entry = params != nullptr ? dynamic_cast<const YMenuItem*>(params->sender) : nullptr;
    if (entry == nullptr || entry->value < 0 || entry->value >= drivePaths.GetCount())
        return;
    SetRootPath(drivePaths[entry->value], true);
}

void YDirectoryTreeControl::OnCreateDirectory(YOnClickParams*)
{
    YString text;
    if (!YFileActions::EditText(YTranslate(YString("Enter new directory name")), text, this))
        return;
    // Locked only after the prompt has closed; the selection is read after that, since it may have
    // moved while the prompt was open.
    auto guard = LockExclusive();
    text.Trim();
    if (text.IsEmpty() || selectedItem == nullptr || !YFileActions::CheckEntryName(text, this))
        return;
    YDirectoryTreeDynamic* current = selectedItem;
    try {
        // The disk comes first: if this throws, the tree is left as it was.
        YFile::CreatePath(YPath::CombineRelative(current->GetPath(), text));
        // Forces the folder to be read again, so that the selection below finds the new entry. The
        // current node itself survives.
        DropChildren(current);
        SelectRelativePath(YPath::CombineRelative(current->GetRelativePath(), text), true);
        InvalidateControl();
    } catch (const YException& e) {
        YFileActions::ShowError(e.GetMessage(), this);
    }
}

void YDirectoryTreeControl::OnRenameDirectory(YOnClickParams*)
{
    YDirectoryTreeDynamic* current = selectedItem;
    // The root has no parent and is not renamed.
    if (current == nullptr || current->parent == nullptr)
        return;
    YString text = current->name;
    if (!YFileActions::EditText(YFileActions::FillEscaped("Rename directory \"{0}\" to", current->name), text, this))
        return;
    auto guard = LockExclusive();
    text.Trim();
    // If the selection moved during the prompt, the typed name was meant for another node and is
    // dropped.
    if (text.IsEmpty() || selectedItem != current || !YFileActions::CheckEntryName(text, this))
        return;
    try {
        const YString old = current->GetPath();
        // The new name replaces the last part: "/a/b" renamed to "c" becomes "/a/c".
        YFile::Rename(old, YPath::CombineRelative(YPath::GetDirectoryPart(old), text));
        // Set only after the disk rename succeeded. The node keeps its place among its siblings
        // until the parent is read again.
        current->name = text;
        RepaintItem(current);
    } catch (const YException& e) {
        YFileActions::ShowError(e.GetMessage(), this);
    }
}

void YDirectoryTreeControl::OnDeleteDirectory(YOnClickParams*)
{
    YDirectoryTreeDynamic* current = selectedItem;
    if (current == nullptr || current->parent == nullptr)
        return;
    // Taken before the question, so the path checked for protection is the very one deleted later.
    const YString full = current->GetPath();
    if (YFileActions::IsProtectedFolder(full))
        return;
    if (!YFileActions::Ask(
            YFileActions::FillEscaped("Are you sure you want to delete directory \"{0}\" and all subdirectories?",
                                      current->name),
            this))
        return;
    auto guard = LockExclusive();
    // The question ran a loop: act only on the node asked about.
    if (selectedItem != current)
        return;
    try {
        // If this throws, RemoveItem is skipped and the node stays in the tree.
        YFile::DeleteTree(full, false);
        RemoveItem(current, false);
        InvalidateControl();
        PostNotify(onSelectionChange);
    } catch (const YException& e) {
        YFileActions::ShowError(e.GetMessage(), this);
    }
}
