#include "gui/lists/YStringListBoxWithTreeWindow.h"

#include "core/YObject.h"

YStringListBoxWithTreeWindow::YStringListBoxWithTreeWindow(const YString& name, const YString& caption,
                                                           const YString& rootText)
    : name_(name), caption_(caption)
{
    root_.name = rootText;
}

void YStringListBoxWithTreeWindow::AddItem(const YString& text, int32_t value, const YStringList& path)
{
    Folder* folder = &root_;
    for (int32_t i = 0; i < path.GetCount(); ++i) {
        Folder* next = nullptr;
        for (int32_t j = 0; j < folder->folders.GetCount() && next == nullptr; ++j)
            if (folder->folders[j]->name == path[i])
                next = folder->folders[j];
        if (next == nullptr) {
            next = new Folder;
            next->name = path[i];
            folder->folders.Add(next);
        }
        folder = next;
    }
    Item item;
    item.text = text;
    item.value = value;
    folder->items.Add(item);
}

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
    selectedValue_ = value;
    selectedFolder_ = path;
}
