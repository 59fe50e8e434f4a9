/*
 * Keeps items in a tree of named folders in memory and remembers which value is selected and where
 * it lies. AddItem walks or creates the folders of a path, and SelectValue searches the same tree
 * for a value and records its path.
 */
#include "gui/lists/YStringListBoxWithTreeWindow.h"

#include "core/YObject.h"

YStringListBoxWithTreeWindow::YStringListBoxWithTreeWindow(const YString& windowName, const YString& windowCaption,
                                                           const YString& rootText)
    : YControl(nullptr, windowName), name_(windowName), caption_(windowCaption)
{
    root_.name = rootText;
}

void YStringListBoxWithTreeWindow::AddItem(const YString& text, int32_t value, const YStringList& path)
{
    Folder* folder = &root_;
    for (int32_t i = 0; i < path.GetCount(); ++i) {
        Folder* found = nullptr;
        // Names are compared exactly among the direct subfolders only, so the same name may occur
        // again under another folder.
        for (int32_t j = 0; j < folder->folders.GetCount() && found == nullptr; ++j)
            if (folder->folders[j]->name == path[i])
                found = folder->folders[j];
        if (found == nullptr) {
            found = new Folder;
            found->name = path[i];
            folder->folders.Add(found);
        }
        folder = found;
    }
    Item item;
    item.text = text;
    item.value = value;
    folder->items.Add(item);
}

// Searches depth first, a folder's own items before its subfolders. On success path holds the
// folder names down to the item; on failure each added name is taken off again, so path ends as it
// began.
bool YStringListBoxWithTreeWindow::Select(const Folder& folder, int32_t value, YStringList& path)
{
    for (int32_t i = 0; i < folder.items.GetCount(); ++i)
        if (folder.items[i].value == value)
            return true;
    for (int32_t j = 0; j < folder.folders.GetCount(); ++j) {
        path.Add(folder.folders[j]->name);
        if (Select(*folder.folders[j], value, path))
            return true;
        path.SetCount(path.GetCount() - 1);
    }
    return false;
}

void YStringListBoxWithTreeWindow::SelectValue(int32_t value)
{
    YStringList path;
    if (!Select(root_, value, path))
        throw YException(YString(), YString("Unknown item to set."));
    // Assigned only after the search succeeded, so an unknown value leaves the earlier selection
    // as it was.
    selectedValue_ = value;
    selectedFolder_ = path;
}
