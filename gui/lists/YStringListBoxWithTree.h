#pragma once
// Picking one of many strings sorted into folders: a folder tree on the left and the strings
// of the selected folder on the right; every string carries the value the caller gets back.
// Without folders a single list takes the whole control. The window form runs it modally with
// OK and Cancel.
#include "core/YList.h"
#include "core/YString.h"
#include "core/YStringList.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YStatics.h"
#include "gui/lists/YListBox.h"
#include "gui/lists/YTreeControl.h"

#include <cstdint>

class YStringListBoxWithTree : public YContainer
{
public:
    struct Entry
    {
        YTreeControlItem* folder = nullptr;
        YString text;
        int32_t value = 0;
    };

    YStringListBoxWithTree(YControl* parentControl, const YString& controlName, const YString& rootCaption);
    ~YStringListBoxWithTree() override;

    void Arrange() override;
    // Rebuilds the rows for the tree's selected folder (every selection change lands here).
    void Actualise() override;
    void Refresh() { Actualise(); }

    // The last component is the text, the others its folders from the outermost inward; an
    // empty list adds nothing. Neither refreshes nor re-arranges: add everything first.
    void AddString(YStringList components, int32_t value);
    // Throws "Unknown item to set." for a value that no string has.
    void SelectValue(int32_t value);
    // The selected row's value in the visible list; -1 without a selected row.
    int32_t GetSelectedValue();
    // The list the user sees: the single list while there are no folders.
    YStringListBox* GetVisibleList();

    YSplitter* splitter = nullptr;
    YTreeControl* tree = nullptr;
    YStringListBox* list = nullptr;
    YStringListBox* singleList = nullptr;
    // The rows both lists show; neither list owns them.
    YStringItemList rows;
    YList<Entry> entries;
    // Folder path keys ("A#B") to their tree items, sorted by name order, so keys that differ
    // only in case name one folder.
    struct Folder
    {
        YString key;
        YTreeControlItem* item = nullptr;
    };
    YList<Folder> folderTable;

private:
    YTreeControlItem* FindFolder(const YString& key) const;
    void InsertFolder(const YString& key, YTreeControlItem* item);
};

class YStringListBoxWithTreeWindow : public YStringListBoxWithTree
{
public:
    YStringListBoxWithTreeWindow(const YString& windowName, const YString& windowCaption, const YString& rootCaption);

    // A double click confirms the selected row.
    void OnListDoubleClick(YOnClickParams* params);
};
