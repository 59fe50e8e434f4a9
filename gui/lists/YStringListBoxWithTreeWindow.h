#pragma once
// The selection window of a tree of folders and a list of items: each item has a text, a
// value and a path of folder names. So far its contents and selection; showing it modally
// belongs to the window system.
#include <cstdint>

#include "core/YList.h"
#include "core/YString.h"
#include "core/YStringList.h"
#include "gui/core/YControl.h"

class YStringListBoxWithTreeWindow : public YControl
{
public:
    struct Item
    {
        YString text;
        int32_t value = 0;
    };
    struct Folder
    {
        YString name;
        YList<Folder> folders; // in order of creation
        YArray<Item> items;    // in order of adding
    };

    YStringListBoxWithTreeWindow(const YString& windowName, const YString& windowCaption, const YString& rootText);

    // Adds the item to the folder of the path (empty: the root), creating missing folders.
    void AddItem(const YString& text, int32_t value, const YStringList& path);
    // Selects the first item with the value and its folder; throws "Unknown item to set."
    // when no item has it.
    void SelectValue(int32_t value);
    // The selected item's value; -1 while nothing is selected.
    int32_t GetSelectedValue() const { return selectedValue_; }
    // The folder path of the selected item (empty for the root or no selection).
    const YStringList& GetSelectedFolder() const { return selectedFolder_; }

    const YString& GetName() const { return name_; }
    const YString& GetCaption() const { return caption_; }
    const Folder& GetRoot() const { return root_; }

private:
    bool Select(const Folder& folder, int32_t value, YStringList& path);

    YString name_;
    YString caption_;
    Folder root_;
    int32_t selectedValue_ = -1;
    YStringList selectedFolder_;
};
