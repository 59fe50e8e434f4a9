#include "gui/lists/YFileListBox.h"

#include "core/YPath.h"
#include "core/YStringList.h"
#include "gui/lists/YListBoxItem.h"
#include "system/YFile.h"

template class YListBoxT<YList<YFileListBoxItem, 2>>;

namespace {

constexpr int32_t DirectoryIcon = 26;
constexpr int32_t IconRowHeight = 18;

} // namespace

YContentRef YFileListBoxItem::GetDisplayContent(YControl*, int32_t) const
{
    YContentRef content(displayText, YListItemContent::RowTextFlags);
    if (icon.GetWidth() > 0 && icon.GetHeight() > 0)
        content->SetBitmap(const_cast<YBitmap*>(&icon));
    else if (IsFolder())
        content->SetStdIcon(DirectoryIcon);
    return content;
}

int YFileListBoxItem::CompareForSort(const YFileListBoxItem& other) const
{
    const int kindOrder = (kind & KindFolder) - (other.kind & KindFolder);
    return kindOrder != 0 ? kindOrder : YCompareNames(displayText, other.displayText);
}

YFileListBox::YFileListBox(YControl* parentControl, const YString& controlName, bool withFolders, bool withIcons)
    : YListBoxT(parentControl, controlName), showFolders(withFolders), showIcons(withIcons)
{
    EnsureItemList();
    SetListFlag(YListBoxDefs::OwnsItems, true);
    if (withIcons)
        SetItemHeight(std::max(itemHeight, IconRowHeight));
}

YFileListBox* YFileListBox::CreateForXml(YControl* parentControl)
{
    return new YFileListBox(parentControl, YString(), false, true);
}

YString YFileListBox::GetDisplayText(const YString& itemName, bool isFolder) const
{
    return !isFolder && IsSingleType() ? YPath::StripExtension(itemName) : itemName;
}

void YFileListBox::SortItems()
{
    QuickSort(0, GetItemCount() - 1);
}

void YFileListBox::Fill(const YString& path, const YFileFilterList* filterList)
{
    auto guard = LockExclusive();
    folder = path;
    filters = filterList;
    items->Clear(false);
    // Names relative to the folder itself.
    YStringList names;
    if (showFolders) {
        YFile::ListFiles(true, false, path, path, false, names, nullptr, nullptr);
        for (int32_t i = 0; i < names.GetCount(); ++i) {
            auto* item = new YFileListBoxItem(names[i], names[i], YFileListBoxItem::KindFolder);
            items->Add(item);
        }
        names.SetCount(0);
    }
    YFile::ListFiles(false, true, path, path, false, names, filterList, nullptr);
    for (int32_t i = 0; i < names.GetCount(); ++i)
        items->Add(new YFileListBoxItem(names[i], GetDisplayText(names[i], false), 0));
    SortItems();
    Actualise();
}

const YFileListBoxItem* YFileListBox::Selected() const
{
    return IsValidIndex(selectedIndex) ? items->items[selectedIndex] : nullptr;
}

YString YFileListBox::GetSelectedFileName() const
{
    auto guard = LockShared();
    const YFileListBoxItem* item = Selected();
    return item != nullptr && !item->IsFolder() ? item->name : YString();
}

YString YFileListBox::GetSelectedDisplayName() const
{
    auto guard = LockShared();
    const YFileListBoxItem* item = Selected();
    return item != nullptr ? item->displayText : YString();
}

YString YFileListBox::GetSelectedPath() const
{
    auto guard = LockShared();
    const YString fileName = GetSelectedFileName();
    return fileName.IsEmpty() ? YString() : YPath::CombineRelative(folder, fileName);
}
