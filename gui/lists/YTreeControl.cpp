/*
 * Builds a tree of content items from XML and hands it to the generic tree control. The control
 * reads its own attributes first, creates a fresh root and lets the root read its element
 * recursively; the item marked as selected travels back up through the return values.
 */
#include "gui/lists/YTreeControl.h"

#include "gui/core/control/YControlContent.h"
#include "gui/lists/YListBoxItem.h"

template class YTreeControlT<YTreeControlItem>;

YTreeControlItem::YTreeControlItem() : YItemFlagWord(YItemFlags::NewTreeItem), content(YContentRef::MakeNew())
{
    content->textFlags |= YListItemContent::SingleLine;
}

YTreeControlItem* YTreeControlItem::LoadFromXml(YXmlItem* element)
{
    YContentHolder::ApplyUnshared(content, element);
    const YXmlAttributeReader read(element);
    int32_t check;
    // Masked, so that a number from the XML cannot reach the other flag bits.
    if (read.Int("check", check))
        SetCheckState(check & YItemFlags::CheckMask);
    read.Flag("hascheckbox", [this](bool on) { SetFlag(YItemFlags::HasCheckBox, on); });
    read.Flag("enabled", [this](bool on) { SetFlag(YItemFlags::Enabled, on); });
    read.Flag("open", [this](bool on) { SetFlag(YItemFlags::Open, on); });
    YTreeControlItem* selected = nullptr;
    read.Flag("selected", [&](bool on) { selected = on ? this : nullptr; });
    for (int32_t k = 0; k < element->GetSubItemCount(); ++k) {
        YXmlItem* sub = element->GetSubItemAt(k);
        if (sub->GetName() != YString("item"))
            continue;
        // Linked in before it is read, so its parent and level are already set when its own
        // children are appended.
        YTreeControlItem* child = YTreeControl::AppendChild(this, new YTreeControlItem);
        if (YTreeControlItem* found = child->LoadFromXml(sub))
            selected = found;
    }
    return selected;
}

void YTreeControl::CreateRoot()
{
    SetRootItem(new YTreeControlItem);
}

void YTreeControl::LoadFromXml(YXmlItem* item)
{
    YTreeControlT::LoadFromXml(item);
    auto guard = LockExclusive();
    CreateRoot();
    // Set after CreateRoot, so the old root is deleted only if the tree owned it before.
    ownsItems = true;
    YXmlItem* first = item->FindSubItem(YString("item"));
    YTreeControlItem* selected = nullptr;
    if (first != nullptr)
        selected = root->LoadFromXml(first);
    Actualise();
    // Comes after Actualise, which may have selected the first item by default; the XML's choice
    // replaces that without a notification.
    if (selected != nullptr)
        SetSelectedItem(selected, false);
}
