/*
 * Compiles the list template for content rows and for text rows, and fills a list box from XML by
 * running the list's own attributes first and then turning each "item" element into a heap item
 * that the list takes over.
 */
#include "gui/lists/YListBox.h"

#include "gui/core/control/YControlContent.h"

#include <memory>

template class YListBoxT<YList<YListBoxItem, 2>>;
template class YListBoxT<YList<YStringListBoxItem, 2>>;

YListBoxItem::YListBoxItem() : content(YContentRef::MakeNew())
{
    content->alignment = YListItemContent::AlignLeftCenter;
    content->textFlags |= YListItemContent::SingleLine;
}

void YListBoxItem::LoadFromXml(YXmlItem* item)
{
    YContentHolder::ApplyUnshared(content, item);
    const YXmlAttributeReader read(item);
    int32_t check;
    // Only the two low bits count: check="5" gives 5 & 3 = 1.
    if (read.Int("check", check))
        SetCheckState(check & YItemFlags::CheckMask);
    read.Flag("hascheckbox", [this](bool on) { SetFlag(YItemFlags::HasCheckBox, on); });
    read.Flag("enabled", [this](bool on) { SetFlag(YItemFlags::Enabled, on); });
    read.Flag("selected", [this](bool on) { SetFlag(YItemFlags::Selected, on); });
}

void YListBox::LoadFromXml(YXmlItem* item)
{
    YListBoxT::LoadFromXml(item);
    auto guard = LockExclusive();
    EnsureItemList();
    SetListFlag(YListBoxDefs::OwnsItems, true);
    for (int32_t k = 0; k < item->GetSubItemCount(); ++k) {
        YXmlItem* sub = item->GetSubItemAt(k);
        if (sub->GetName() != YString("item"))
            continue;
        // Held by the unique_ptr while loading, so the entry is freed if loading throws; release
        // then hands it to the list.
        auto entry = std::make_unique<YListBoxItem>();
        entry->LoadFromXml(sub);
        AddItem(entry.release());
    }
    int32_t selected;
    if (YXmlAttributeReader(item).Int("selected", selected))
        SetSelectedIndex(selected, false);
}
