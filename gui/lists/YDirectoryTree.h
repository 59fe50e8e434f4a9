#pragma once
// The folders of the file system as a tree whose nodes read the disk only when first needed:
// a node lists its sub-folders (and, when asked, its files) at the first look at its
// children, and closing it drops them so that opening reads the disk again. Each folder may
// carry ".dirsettings" (its "font") and ".directoryicon" (its picture and its sub-folders').
#include "graphics/YBitmap.h"
#include "gui/lists/YFileIcons.h"
#include "gui/lists/YMenu.h"
#include "gui/lists/YTreeControlT.h"

#include <cstdint>

class YDirectoryTreeDynamic;

// A node's children, read from the disk at the first look (count or element).
class YDirectoryChildren
{
public:
    explicit YDirectoryChildren(YDirectoryTreeDynamic* node) : owner_(node) {}

    int32_t GetCount() const;
    YDirectoryTreeDynamic* operator[](int32_t index) const;
    void Add(YDirectoryTreeDynamic* child) { list_.Add(child); }
    void RemoveAt(int32_t index, bool keep) { list_.RemoveAt(index, keep); }
    // Deletes every child without reading anything.
    void Clear() { list_.Clear(); }
    // The children read so far, without reading.
    int32_t GetLoadedCount() const { return list_.count; }

private:
    YDirectoryTreeDynamic* owner_;
    YList<YDirectoryTreeDynamic, 2> list_;
};

class YDirectoryTreeDynamic : public YItemFlagWord
{
public:
    static constexpr uint8_t LoadedChildren = 0x01;
    static constexpr uint8_t CachedAnswer = 0x02;
    static constexpr uint8_t NoSubdirectories = 0x04;
    static constexpr uint8_t OptionFiles = 0x01;
    static constexpr uint8_t OptionIcons = 0x02;

    // A root for the path (empty: the drives).
    YDirectoryTreeDynamic(const YString& rootPath, uint8_t nodeOptions, YDirectoryIconCache* cache);
    // A child of the parent's path: its icon and ".dirsettings" when icons are shown.
    YDirectoryTreeDynamic(const YString& parentPath, bool showIcons, const YString& nodeName, bool file, bool showFiles,
                          YDirectoryIconCache* cache);
    YDirectoryTreeDynamic(const YDirectoryTreeDynamic&) = delete;
    YDirectoryTreeDynamic& operator=(const YDirectoryTreeDynamic&) = delete;

    YString GetText(const YControl*) const { return name; }
    YContentRef GetContent(const YControl* control, int32_t rowFlags) const;

    // Reads the children once (the loaded bit is set first, so a look inside sees them).
    void LoadChildren();
    void EnsureChildren()
    {
        if ((loadFlags & LoadedChildren) == 0)
            LoadChildren();
    }
    bool HasNoSubdirectories();
    // Names below the root joined with "/"; empty for the root.
    YString GetRelativePath() const;
    // The root's path combined with the relative path.
    YString GetPath() const;
    const YDirectoryTreeDynamic* GetRoot() const;

    YString name;
    uint8_t isFile = 0;
    YDirectoryTreeDynamic* parent = nullptr;
    YDirectoryTreeDynamic* next = nullptr;
    YDirectoryTreeDynamic* previous = nullptr;
    int32_t level = 0;
    uint8_t loadFlags = 0;
    YDirectoryChildren children{this};
    YString path;
    uint8_t options = 0;
    YBitmap icon;
    int32_t font = -1;
    // Shared by every node of one tree; not owned.
    YDirectoryIconCache* iconCache = nullptr;
    // The root's row content, set by the tree.
    YContentRef rootContent;

private:
    // Drops the children; the next look reads them again. Only the tree drops them, as it
    // moves its selection and top row off them first.
    friend class YTreeControlT<YDirectoryTreeDynamic>;
    void DeleteChildren();
    void ReadSettings(const YString& full);
};

extern template class YTreeControlT<YDirectoryTreeDynamic>;

class YDirectoryTreeControl : public YTreeControlT<YDirectoryTreeDynamic>
{
public:
    YDirectoryTreeControl(YControl* parentControl, const YString& controlName, const YString& rootPath, bool listFiles,
                          bool showIcons);
    // The drives, without files, with icons.
    static YDirectoryTreeControl* CreateForXml(YControl* parentControl);

    void SetRootContent(const YContentRef& content);
    void SetRootPath(const YString& rootPath, bool notify);
    YDirectoryTreeDynamic* FindItemForPath(const YString& relativePath, bool nearest);
    void SelectRelativePath(const YString& relativePath, bool notify);
    void SelectPath(const YString& fullPath, bool notify);
    YString GetRootPath() const;
    YString GetItemPath(const YDirectoryTreeDynamic* node) const;
    YString GetRelativePath(const YDirectoryTreeDynamic* node) const;

    // "Create", "Rename" and "Delete" in the layout (null: a new bottom row); with an empty
    // root path a second row of place buttons and "Drives".
    void AddDirectoryButtons(YLayout* layout, bool noBackground);
    void OnCreateDirectory(YOnClickParams* params = nullptr);
    void OnRenameDirectory(YOnClickParams* params = nullptr);
    // Asks nothing and deletes nothing without a current node, on the root, on a drive or
    // the file system's root, on the home folder or a folder that holds it.
    void OnDeleteDirectory(YOnClickParams* params = nullptr);
    // The button's tag 0 holds a folder kind; a negative kind is the drives.
    void OnPlaceButton(YOnClickParams* params);
    // The drives, each with its icon, in a menu that re-roots the tree at the chosen one.
    void ShowDrivesMenu(YOnClickParams* params = nullptr);
    // An entry of the drives menu was chosen: its value indexes the drive paths.
    void OnDriveChosen(YOnNotifyParams* params);
    ~YDirectoryTreeControl() override;

    YContentRef rootContent;
    YDirectoryIconCache iconCache;
    // The menu last shown by the drives button (owned), its drives and their icons.
    YMenu* drivesMenu = nullptr;
    YStringList drivePaths;
    YList<YBitmap> driveIcons;

private:
    void MakeRoot(const YString& rootPath, uint8_t nodeOptions);
    uint8_t nodeOptions_ = 0;
};
