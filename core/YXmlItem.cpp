// The XML item tree: attributes, sub-items, copies, random mixing and the iterators.
#include "core/YXmlItem.h"

#include <cstring>

#include "core/YFormatter.h"
#include "core/YSharedRandom.h"
#include "core/YStringReleases.h"
#include "core/YTranslate.h"

namespace {

[[noreturn]] void ThrowMessage(const YString& message)
{
    throw YException(YString(), YTranslate(message), 0);
}

[[noreturn]] void ThrowWithName(const YString& pattern, const YString& name)
{
    throw YException(YString(), YFormatter(YTranslate(pattern)).Arg(name).ToString(), 0);
}

bool SameName(const YString& a, const YString& b)
{
    return a.GetLength() == b.GetLength() && YCompareNames(a, b) == 0;
}

// The shared generator's next state >> 16.
uint32_t Draw()
{
    return YSharedRandom::NextHigh();
}

// The iterators' step: the next sub-item after index that matches, or null at the end.
template <class Matches>
YXmlItem* NextMatch(YXmlItem* item, int32_t& index, YXmlItem*& current, Matches matches)
{
    current = nullptr;
    if (item == nullptr)
        return nullptr;
    const int32_t count = item->GetSubItemCount();
    for (++index; index < count; ++index) {
        YXmlItem* sub = item->GetSubItemAt(index);
        if (matches(*sub)) {
            current = sub;
            return sub;
        }
    }
    index = count;
    return nullptr;
}

YXmlItem* CurrentOrThrow(YXmlItem* current)
{
    if (current == nullptr)
        ThrowMessage("XML item iterator has not been initialized.");
    return current;
}

} // namespace

// --- Attribute lists ---

namespace YLibraryInternals {

namespace {

YAttribute* NewAttributeArray(int32_t places, YXmlNodePool* pool)
{
    const size_t bytes = static_cast<size_t>(places) * sizeof(YAttribute);
    void* block =
        pool != nullptr ? YXmlNodeAllocation::operator new(bytes, *pool) : YXmlNodeAllocation::operator new(bytes);
    return static_cast<YAttribute*>(block);
}

} // namespace

int32_t YXmlAttributeList::FindSorted(const YString& name) const
{
    return YContainerStorage::BinarySearch(0, count_ - 1, [&](int32_t i) { return YCompareNames(items_[i].Name, name); });
}

bool YXmlAttributeList::Adopt(YAttribute* const* attributes, int32_t count, YXmlNodePool* pool, YAttribute* placed)
{
    YASSERT(count_ == 0);
    if (count <= 0)
        return false;
    if (placed != nullptr) {
        int32_t i = 0;
        while (i < count && attributes[i] == placed + i)
            ++i;
        if (i == count) {
            YXmlNodeAllocation::operator delete(items_);
            items_ = placed;
            count_ = count;
            capacity_ = count;
            return true;
        }
    }
    YAttribute* block = NewAttributeArray(count, pool);
    YXmlNodeAllocation::operator delete(items_);
    items_ = block;
    for (int32_t i = 0; i < count; ++i)
        ::new (static_cast<void*>(items_ + i))
            YAttribute(std::move(attributes[i]->Name), std::move(attributes[i]->Value));
    count_ = count;
    capacity_ = count;
    return false;
}

void YXmlAttributeList::Insert(int32_t index, YString name, YString value)
{
    YASSERT(index >= 0 && index <= count_);
    if (count_ == capacity_) {
        if (count_ >= YContainerStorage::MaxCount)
            YThrowOutOfMemory();
        const int32_t places = capacity_ < 2 ? 2 : capacity_ * 2;
        YAttribute* block = NewAttributeArray(places, nullptr);
        // Strings move by their bytes: the old places are then simply forgotten.
        if (count_ > 0)
            std::memcpy(static_cast<void*>(block), static_cast<const void*>(items_),
                        static_cast<size_t>(count_) * sizeof(YAttribute));
        YXmlNodeAllocation::operator delete(items_);
        items_ = block;
        capacity_ = places;
    }
    std::memmove(static_cast<void*>(items_ + index + 1), static_cast<const void*>(items_ + index),
                 static_cast<size_t>(count_ - index) * sizeof(YAttribute));
    ::new (static_cast<void*>(items_ + index)) YAttribute(std::move(name), std::move(value));
    ++count_;
}

void YXmlAttributeList::RemoveAt(int32_t index)
{
    YASSERT(index >= 0 && index < count_);
    items_[index].~YAttribute();
    std::memmove(static_cast<void*>(items_ + index), static_cast<const void*>(items_ + index + 1),
                 static_cast<size_t>(count_ - index - 1) * sizeof(YAttribute));
    --count_;
}

void YXmlAttributeList::Release(YStringReleases& releases) noexcept
{
    // The strings' holds go to the releases; the attributes then vanish with their storage.
    for (int32_t i = 0; i < count_; ++i) {
        releases.TakeOver(items_[i].Name);
        releases.TakeOver(items_[i].Value);
    }
    YXmlNodeAllocation::operator delete(items_);
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

void YXmlAttributeList::Clear() noexcept
{
    for (int32_t i = 0; i < count_; ++i)
        items_[i].~YAttribute();
    YXmlNodeAllocation::operator delete(items_);
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

} // namespace YLibraryInternals

YXmlItem::YXmlItem() = default;

YXmlItem::YXmlItem(const YString& name) : Name(name) {}

YXmlItem::YXmlItem(YString&& name) : Name(std::move(name)) {}

template <class Walk>
void YXmlItem::WithReleases(Walk walk) noexcept
{
    if (IsLargeReadTree()) {
        YStringReleases::LargeTable table;
        YStringReleases releases(table);
        walk(releases);
    } else {
        YStringReleases::SmallTable table;
        YStringReleases releases(table);
        walk(releases);
    }
}

YXmlItem::~YXmlItem()
{
    if (callback_.IsSet())
        callback_.Reset();
    // A read tree shares a few names among all its items: they are given back in bulk.
    if (attributes_.GetCount() > 0 || subItems_.GetCount() > 0)
        WithReleases([this](YStringReleases& releases) { ReleaseContents(releases); });
}

bool YXmlItem::IsLargeReadTree() const noexcept
{
    // From this many nodes on, a document's few hundred distinct values would keep taking
    // each other's slots in the small table. Only a root: a sub-tree removed from a read
    // document is usually small.
    constexpr int64_t LargeTreeNodes = 512;
    if (level_ != 0)
        return false;
    const void* node = subItems_.GetCount() > 0 ? static_cast<const void*>(subItems_[0]) : attributes_.begin();
    const YLibraryInternals::YXmlNodePool* pool = YLibraryInternals::YXmlNodeAllocation::PoolOf(node);
    return pool != nullptr && pool->GetLiveCount() >= LargeTreeNodes;
}

void YXmlItem::ReleaseContents(YStringReleases& releases) noexcept
{
    attributes_.Release(releases);
    ReleaseSubItems(releases);
}

void YXmlItem::ReleaseSubItems(YStringReleases& releases) noexcept
{
    if (!pooledSubItems_) {
        for (YXmlItem* item : subItems_) {
            if (item->callback_.IsSet())
                item->callback_.Reset();
            item->ReleaseContents(releases);
            releases.Take(item->Name);
            releases.Take(item->Text);
        }
        subItems_.Clear();
        return;
    }
    // The reader's items, all from its pool: emptied, they hold nothing a destructor would
    // give back, so they go back to the pool together with their array.
    YXmlItem** block = subItems_.items;
    const int32_t count = subItems_.GetCount();
    subItems_.items = nullptr;
    subItems_.count = 0;
    subItems_.capacity = 0;
    pooledSubItems_ = false;
    for (int32_t i = 0; i < count; ++i) {
        YXmlItem* item = block[i];
        if (item->callback_.IsSet())
            item->callback_.Reset();
        if (item->attributes_.begin() != nullptr || item->subItems_.begin() != nullptr)
            item->ReleaseContents(releases);
        releases.TakeOver(item->Name);
        releases.TakeOver(item->Text);
    }
    YLibraryInternals::YXmlNodeAllocation::PoolOf(block)->ReleaseMany(int64_t{count} + 1);
}

// --- Attributes ---

int32_t YXmlItem::FindAttributeIndex(const YString& name) const
{
    return attributes_.FindSorted(name);
}

void YXmlItem::SetAttribute(const YString& name, const YString& value)
{
    const int32_t found = FindAttributeIndex(name);
    if (found >= 0) {
        attributes_[found]->Value = value;
        return;
    }
    // Before the first name that compares greater or equal (a lower bound over the sorted list).
    int32_t lo = 0;
    int32_t hi = attributes_.GetCount();
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (YCompareNames(attributes_[mid]->Name, name) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    attributes_.Insert(lo, name, value);
    // The found attribute moved up with the others.
    if (attributeCache_ >= lo)
        ++attributeCache_;
}

void YXmlItem::SetAttribute(const YString& name, int32_t value)
{
    SetAttribute(name, YString::FromInt(value));
}

void YXmlItem::SetAttribute(const YString& name, int64_t value)
{
    SetAttribute(name, YString::FromInteger(value));
}

void YXmlItem::SetAttribute(const YString& name, uint64_t value)
{
    SetAttribute(name, YString::FromUInt64(value));
}

void YXmlItem::SetAttribute(const YString& name, double value)
{
    SetAttribute(name, YString::FromDouble(value, DoubleDigits));
}

void YXmlItem::SetAttribute(const YString& name, float value)
{
    SetAttribute(name, YString::FromDouble(static_cast<double>(value), 6));
}

void YXmlItem::RemoveAttribute(const YString& name)
{
    const int32_t found = FindAttributeIndex(name);
    if (found < 0)
        return;
    attributeCache_ = -1;
    attributes_.RemoveAt(found);
}

void YXmlItem::ClearAttributes()
{
    attributeCache_ = -1;
    attributes_.Clear();
}

bool YXmlItem::HasAttribute(const YString& name)
{
    const int32_t found = FindAttributeIndex(name);
    attributeCache_ = found;
    return found >= 0;
}

YString YXmlItem::GetCachedAttribute() const
{
    if (attributeCache_ < 0)
        ThrowMessage("There is no attribute in the cache. Previous call to HasAttribute probably did not succeed.");
    return attributes_[attributeCache_]->Value;
}

YString YXmlItem::GetAttribute(const YString& name, const YString& defaultValue) const
{
    const int32_t found = FindAttributeIndex(name);
    return found >= 0 ? attributes_[found]->Value : defaultValue;
}

YString YXmlItem::GetRequiredAttribute(const YString& name) const
{
    const int32_t found = FindAttributeIndex(name);
    if (found < 0)
        ThrowWithName("Could not find required attribute ({0}).", name);
    return attributes_[found]->Value;
}

// --- Sub-items ---

YXmlItem* YXmlItem::AppendNew(const YString& name)
{
    return Append(new YXmlItem(name));
}

YXmlItem* YXmlItem::Append(YXmlItem* item)
{
    try {
        OwnSubItems();
        subItems_.Add(item);
    } catch (...) {
        delete item;
        throw;
    }
    item->parent_ = this;
    item->level_ = level_ + 1;
    const int32_t count = subItems_.GetCount();
    if (count > 1) {
        YXmlItem* last = subItems_[count - 2];
        last->next_ = item;
        item->previous_ = last;
    }
    return item;
}

bool YXmlItem::TakeChildren(YXmlItem* first, int32_t count, YLibraryInternals::YXmlNodePool& pool) noexcept
{
    YASSERT(subItems_.GetCount() == 0 && count > 0);
    YXmlItem** block = nullptr;
    try {
        block = static_cast<YXmlItem**>(
            YLibraryInternals::YXmlNodeAllocation::operator new(static_cast<size_t>(count) * sizeof(YXmlItem*), pool));
    } catch (const std::bad_alloc&) {
        while (first != nullptr) {
            YXmlItem* next = first->next_;
            delete first;
            first = next;
        }
        return false;
    }
    YXmlItem* item = first;
    for (int32_t i = 0; i < count; ++i, item = item->next_)
        block[i] = item;
    subItems_.Clear();
    subItems_.items = block;
    subItems_.count = count;
    subItems_.capacity = count;
    pooledSubItems_ = true;
    return true;
}

void YXmlItem::OwnSubItems()
{
    if (!pooledSubItems_)
        return;
    const int32_t count = subItems_.GetCount();
    const int32_t capacity = YContainerStorage::NeededCapacity(count);
    YXmlItem** block = YContainerStorage::Reallocate<YXmlItem*>(nullptr, 0, capacity);
    std::memcpy(static_cast<void*>(block), subItems_.items, static_cast<size_t>(count) * sizeof(YXmlItem*));
    YLibraryInternals::YXmlNodeAllocation::operator delete(subItems_.items);
    subItems_.items = block;
    subItems_.capacity = capacity;
    pooledSubItems_ = false;
}

void YXmlItem::ClearSubItemList() noexcept
{
    if (pooledSubItems_)
        WithReleases([this](YStringReleases& releases) { ReleaseSubItems(releases); });
    else
        subItems_.Clear();
}

YXmlItem* YXmlItem::AddSubItem(const YString& name)
{
    return AppendNew(name);
}

YXmlItem* YXmlItem::GetSubItem(const YString& name)
{
    YXmlItem* found = FindSubItem(name);
    return found != nullptr ? found : AppendNew(name);
}

YXmlItem* YXmlItem::FindSubItem(const YString& name) const
{
    for (YXmlItem* item : subItems_)
        if (SameName(item->Name, name))
            return item;
    return nullptr;
}

bool YXmlItem::HasSubItem(const YString& name)
{
    subItemCache_ = FindSubItem(name);
    return subItemCache_ != nullptr;
}

YXmlItem* YXmlItem::GetCachedSubItem() const
{
    if (subItemCache_ == nullptr)
        ThrowMessage("There is no subitem in the cache. Previous call to HasSubItem probably did not succeed.");
    return subItemCache_;
}

YXmlItem* YXmlItem::GetRequiredSubItem(const YString& name) const
{
    YXmlItem* found = FindSubItem(name);
    if (found == nullptr)
        ThrowWithName("Could not find required subitem ({0}).", name);
    return found;
}

YXmlItem* YXmlItem::FindSubItemWithAttribute(const YString& name, const YString& attributeName, const YString& value)
{
    for (YXmlItem* item : subItems_) {
        if (!SameName(item->Name, name) || !item->HasAttribute(attributeName))
            continue;
        if (SameName(item->GetCachedAttribute(), value))
            return item;
    }
    return nullptr;
}

void YXmlItem::UnlinkAt(int32_t index)
{
    OwnSubItems();
    YXmlItem* item = subItems_[index];
    if (item->previous_ != nullptr)
        item->previous_->next_ = item->next_;
    if (item->next_ != nullptr)
        item->next_->previous_ = item->previous_;
    item->previous_ = nullptr;
    item->next_ = nullptr;
    item->parent_ = nullptr;
    if (subItemCache_ == item)
        subItemCache_ = nullptr;
    subItems_.Detach(index);
}

void YXmlItem::RemoveSubItems(const YString& name)
{
    // One pass: survivors close up in order, then the sibling links are rebuilt.
    OwnSubItems();
    const int32_t count = subItems_.GetCount();
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        YXmlItem* item = subItems_[i];
        if (SameName(item->Name, name)) {
            subItems_[i] = nullptr;
            item->parent_ = nullptr;
            delete item;
        } else {
            subItems_[kept++] = item;
        }
    }
    if (kept == count)
        return;
    subItemCache_ = nullptr;
    subItems_.SetCount(kept);
    LinkSiblings();
}

void YXmlItem::LinkSiblings()
{
    YXmlItem* previous = nullptr;
    for (YXmlItem* item : subItems_) {
        item->previous_ = previous;
        item->next_ = nullptr;
        if (previous != nullptr)
            previous->next_ = item;
        previous = item;
    }
}

void YXmlItem::ClearSubItems()
{
    subItemCache_ = nullptr;
    ClearSubItemList();
}

void YXmlItem::Delete()
{
    if (parent_ != nullptr) {
        YXmlItem* parent = parent_;
        for (int32_t i = 0; i < parent->subItems_.GetCount(); ++i) {
            if (parent->subItems_[i] == this) {
                parent->UnlinkAt(i);
                break;
            }
        }
    }
    delete this;
}

void YXmlItem::Reset()
{
    attributeCache_ = -1;
    subItemCache_ = nullptr;
    attributes_.Clear();
    ClearSubItemList();
    Text.Clear();
}

// --- Copying and mixing ---

bool YXmlItem::IsAncestorOf(const YXmlItem& item) const
{
    for (const YXmlItem* up = item.parent_; up != nullptr; up = up->parent_)
        if (up == this)
            return true;
    return false;
}

void YXmlItem::Assign(const YXmlItem& other)
{
    if (&other == this)
        return;
    // From inside our own subtree the drop would destroy the source; from an ancestor the
    // copy would grow the very tree it walks. Both go through a detached copy first.
    if (IsAncestorOf(other) || other.IsAncestorOf(*this)) {
        YXmlItem copy;
        copy.Assign(other);
        Assign(copy);
        return;
    }
    Reset();
    Name = other.Name;
    Text = other.Text;
    CopyAttributes(other);
    CopySubItems(other, parent_, level_);
}

void YXmlItem::CopyAttributes(const YXmlItem& source)
{
    for (const YAttribute& attribute : source.attributes_)
        attributes_.Add(attribute.Name, attribute.Value);
}

void YXmlItem::CopySubItems(const YXmlItem& source, YXmlItem* parent, int32_t level)
{
    // A source that holds this item would grow while it is walked.
    if (source.IsAncestorOf(*this)) {
        YXmlItem copy;
        copy.Assign(source);
        CopySubItems(copy, parent, level);
        return;
    }
    OwnSubItems();
    parent_ = parent;
    level_ = level;
    const int32_t count = source.subItems_.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const YXmlItem* from = source.subItems_[i];
        YXmlItem* item = new YXmlItem(from->Name);
        item->parent_ = this;
        item->level_ = level_ + 1;
        try {
            subItems_.Add(item);
        } catch (...) {
            delete item;
            throw;
        }
        item->Text = from->Text;
        item->CopyAttributes(*from);
        item->CopySubItems(*from, this, level_ + 1);
    }
    LinkSiblings();
}

void YXmlItem::RandomMix(YXmlItem& other, bool recursive)
{
    if (&other == this)
        return;
    if ((Draw() & 1) != 0)
        Text = other.Text;

    for (int32_t i = 0; i < subItems_.GetCount(); ++i) {
        YXmlItem* mine = subItems_[i];
        YXmlItem* theirs = other.FindSubItem(mine->Name);
        if (theirs == nullptr)
            continue;
        const uint32_t k = Draw() & 7;
        if (k == 1)
            mine->Assign(*theirs);
        else if (k >= 2 && recursive)
            mine->RandomMix(*theirs, true);
        theirs->Delete();
    }

    for (YXmlItem* theirs : other.subItems_) {
        if ((Draw() & 1) == 0)
            continue;
        YXmlItem* item = AppendNew(theirs->Name);
        item->Text = theirs->Text;
        item->CopyAttributes(*theirs);
    }

    for (const YAttribute& attribute : other.attributes_)
        if ((Draw() & 1) != 0)
            SetAttribute(attribute.Name, attribute.Value);
}

// --- Iterators ---

void YXmlSubItemIteratorBase::Begin(YXmlItem* item)
{
    Item = item;
    Index = -1;
    CurrentItem = nullptr;
}

YXmlItem* YXmlSubItemIteratorBase::Current() const
{
    return CurrentOrThrow(CurrentItem);
}

void YXmlItemIterator::Start(YXmlItem* item, const YString& name)
{
    Begin(item);
    Name = name;
}

YXmlItem* YXmlItemIterator::Next()
{
    return NextMatch(Item, Index, CurrentItem, [this](const YXmlItem& sub) { return SameName(sub.Name, Name); });
}

void YXmlItemPrefixIterator::Start(YXmlItem* item, const YString& prefix)
{
    Begin(item);
    Prefix = prefix;
}

YXmlItem* YXmlItemPrefixIterator::Next()
{
    const int32_t length = Prefix.GetLength();
    return NextMatch(Item, Index, CurrentItem, [&](const YXmlItem& sub) {
        return sub.Name.GetLength() >= length && YString::CompareRegion(sub.Name, 0, Prefix, 0, length) == 0;
    });
}

void YXmlTreeIterator::Start(YXmlItem* root)
{
    Stack.clear();
    CurrentItem = root;
    Removed = false;
    if (root != nullptr)
        Stack.push_back({root, -1});
}

YXmlItem* YXmlTreeIterator::Next()
{
    while (!Stack.empty()) {
        if (Removed)
            Removed = false; // the follower now stands at the same index
        else
            ++Stack.back().Index;
        const Entry top = Stack.back();
        if (top.Index < top.Item->GetSubItemCount()) {
            YXmlItem* item = top.Item->GetSubItemAt(top.Index);
            CurrentItem = item;
            if (item->GetAttributeCount() > 0 || item->GetSubItemCount() > 0)
                Stack.push_back({item, -1});
            return item;
        }
        Stack.pop_back();
    }
    CurrentItem = nullptr;
    return nullptr;
}

YXmlItem* YXmlTreeIterator::Current() const
{
    return CurrentOrThrow(CurrentItem);
}

void YXmlTreeIterator::RemoveCurrent()
{
    YXmlItem* item = Current();
    if (!Stack.empty() && Stack.back().Item == item)
        Stack.pop_back();
    CurrentItem = nullptr;
    item->Delete();
    Removed = true;
}
