#pragma once
// The contents of one folder as a list: the files that pass a filter list and, when asked,
// the sub-folders, sorted files first and then by shown name without regard to case. The
// disk is read only by Fill.
#include "graphics/YBitmap.h"
#include "gui/lists/YFileIcons.h"
#include "gui/lists/YListBoxT.h"
#include "system/YFileFilterList.h"

#include <cstdint>

class YFileListBoxItem : public YItemFlagWord
{
public:
    static constexpr uint8_t KindFolder = 0x01;

    YFileListBoxItem(const YString& itemName, const YString& shownText, uint8_t itemKind)
        : name(itemName), displayText(shownText), kind(itemKind)
    {}
    YFileListBoxItem(const YFileListBoxItem&) = delete;
    YFileListBoxItem& operator=(const YFileListBoxItem&) = delete;

    // The name, which FindItem compares.
    YString GetText() const { return name; }
    YString GetName() const { return name; }
    bool IsFolder() const { return (kind & KindFolder) != 0; }
    // The shown text; beside it the item's icon, else the directory icon for a folder.
    YContentRef GetDisplayContent(YControl*, int32_t) const;
    // Files before folders, then by shown text without regard to case.
    int CompareForSort(const YFileListBoxItem& other) const;

    YString name;
    YString displayText;
    uint8_t kind = 0;
    YBitmap icon;
};

extern template class YListBoxT<YList<YFileListBoxItem, 2>>;

class YFileListBox : public YListBoxT<YList<YFileListBoxItem, 2>>
{
public:
    YFileListBox(YControl* parentControl, const YString& controlName, bool withFolders, bool withIcons);
    // The XML form: files only, with icons, empty until filled.
    static YFileListBox* CreateForXml(YControl* parentControl);

    // Lists the folder anew; the file system's failure to list it reaches the caller. The
    // filters are not owned and must outlive the list or the next fill.
    void Fill(const YString& path, const YFileFilterList* filterList);
    YString GetFolder() const { return folder; }
    // Empty for a folder entry or an empty list.
    YString GetSelectedFileName() const;
    YString GetSelectedDisplayName() const;
    // The selected file's full path; empty when GetSelectedFileName is.
    YString GetSelectedPath() const;
    // The name shown for an entry: a single filter type hides the files' extension.
    YString GetDisplayText(const YString& itemName, bool isFolder) const;
    void SortItems();

    // "rename" and "delete" buttons in the layout (null: a new bottom row of the list).
    void AddFileButtons(YLayout* layout, bool noBackground);
    // Both act on the selected entry, file or folder, and do nothing without one.
    void OnRename(YOnClickParams* params = nullptr);
    void OnDelete(YOnClickParams* params = nullptr);

    YString folder;
    bool showFolders = false;
    bool showIcons = false;
    const YFileFilterList* filters = nullptr;

private:
    bool IsSingleType() const { return filters != nullptr && filters->GetExtensionCount() == 1; }
    const YFileListBoxItem* Selected() const;
    // Each ".directoryicon" of a fill is decoded once.
    YDirectoryIconCache iconCache;
    // The selected entry's full path, folders too; empty without a selection.
    YString GetSelectedEntryPath() const;
};
