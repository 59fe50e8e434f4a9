#pragma once
// A directory tree beside a file list, split by a movable bar: the tree chooses the folder,
// the list shows that folder's files that pass the filters. Used by the file dialog and
// placeable alone from XML ("fileselector").
#include "gui/controls/YStatics.h"
#include "gui/core/events/YEvent.h"
#include "system/YFileFilterList.h"

#include <cstdint>

class YDirectoryTreeControl;
class YFileListBox;
class YSplitter;

// The selector's description in the help, which the file dialog's window help repeats.
extern const char* const YFileSelectorDescription;

class YFileSelector : public YPanel
{
public:
    // Option bits; every caller of the system passes 118 (0x76).
    enum Flags : uint16_t
    {
        ShowCaptions = 0x01,
        DirectoryButtons = 0x02,
        FileButtons = 0x04,
        DirectoryIcons = 0x10,
        FileIcons = 0x20,
        // With FileIcons: no list icons when the filters hold exactly one extension in all.
        NoIconsForSingleType = 0x40,
        // No splitter: the tree is hidden and the list fills the selector.
        FilesOnly = 0x80,
    };
    static constexpr uint16_t StandardFlags = 118;

    // The filters are not owned and must outlive the selector or the next SetFilters.
    YFileSelector(YControl* parentControl, const YString& controlName, const YString& rootPath,
                  const YFileFilterList* filterList, uint16_t flags);
    // The drives at the root, no filters, the standard flags.
    static YFileSelector* CreateForXml(YControl* parentControl);
    ~YFileSelector() override;

    // Title "File selector" and the description of the kind.
    void WriteHelp(YXmlItem* item) override;
    // The tree's (and splitter's) state first, then the list refilled, then the list's
    // state, so that a restored selection finds its file.
    void LoadState(YXmlItem* item) override;

    // The full path of the tree's current folder.
    YString GetPathText() const;
    YString GetRootPath() const;
    // The current folder below the root; empty for the root or without a current node.
    YString GetRelativeDirectory() const;
    // Empty for a folder entry or an empty list.
    YString GetSelectedFileName() const;
    // Lists the current folder anew and selects the name when given; a folder that cannot
    // be read leaves the list disabled and empty.
    void Refresh(const YString& nameToSelect);
    // Selects the entry of exactly that file name, without an event.
    void SelectFile(const YString& fileName);
    // Goes to the folder given relative to the root (loading the tree on the way).
    void SetDirectory(const YString& relativePath, const YString& nameToSelect);
    // Keeps the selected name across the change when its file still passes.
    void SetFilters(const YFileFilterList* filterList);
    void SetMinVisibleRows(int32_t rows);

    void OnTreeSelectionChanged(YOnNotifyParams* params);
    // A double click: enters a folder entry, posts OnFileActivate for a file.
    void OnListActivated(YOnClickParams* params);
    void OnListClicked(YOnClickParams* params);

    YDirectoryTreeControl* GetTree() const { return tree; }
    YFileListBox* GetList() const { return list; }
    YSplitter* GetSplitter() const { return splitter; }

    const YFileFilterList* filters = nullptr;
    YDirectoryTreeControl* tree = nullptr;
    YFileListBox* list = nullptr;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnDirectoryChange;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnFileClick;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnFileActivate;

private:
    YSplitter* splitter = nullptr;
};
