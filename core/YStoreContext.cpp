// The settings storage context: a direction and the item that Store operations work on.
#include "core/YStoreContext.h"

#include "core/YXmlItem.h"

YStoreContext::YStoreContext(const YString& rootName) : Direction(1), Item(nullptr), root_(new YXmlItem(rootName))
{
    Item = root_;
}

YStoreContext::YStoreContext(bool storing, YXmlItem* item) : Direction(storing ? 1 : 0), Item(item), root_(nullptr) {}

YStoreContext::~YStoreContext()
{
    delete root_;
}

YString YStoreContext::GetAttribute(const YString& name) const
{
    return Item->GetAttribute(name, YString());
}
