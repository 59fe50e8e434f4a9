#pragma once
// The library's in-memory XML document: a plain owning tree of elements, each with a name,
// a text, attributes kept sorted by name and sub-items in document order. Names compare
// without regard to case or accents everywhere.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/YAssert.h"
#include "core/YCallbackSlot.h"
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"

class YStream;
class YStringReleases;
class YTextWriter;
class YXmlItem;
class YXmlReader;
namespace YLibraryInternals {
class YXMLParser;
// Appends the text's UTF-16 units, a borrowed literal widened as YString widens it.
void AppendUnits(std::u16string& out, const YString& text);

// Storage for the nodes and strings of one read document: items, attribute arrays and the
// strings' blocks are carved from a few large chunks instead of a heap block each. A pool's
// nodes only ever belong to the one tree the reader built (items move between trees by
// copy), and a tree is used by one thread at a time, so their count is a plain one; the node
// chunks go back to the heap when the reader and every node have let go. Strings leave the
// tree freely, to any thread: their chunks stay, apart, until the last of them is released.
class YXmlNodePool final : public YStringArena
{
public:
    // A pool held by its creator.
    static YXmlNodePool* Create();
    YXmlNodePool(const YXmlNodePool&) = delete;
    YXmlNodePool& operator=(const YXmlNodePool&) = delete;

    // Room for one object of that size after its header, which names this pool.
    void* Allocate(size_t bytes)
    {
        const size_t need = HeaderBytes + ((bytes + 15) & ~size_t{15});
        if (cursor_ == nullptr || static_cast<size_t>(end_ - cursor_) < need)
            return AllocateInNewChunk(bytes);
        char* header = cursor_;
        cursor_ += need;
        ++live_;
        *reinterpret_cast<YXmlNodePool**>(header) = this;
        return header + HeaderBytes;
    }
    // Sixteen bytes keep an object as aligned as a heap block.
    static constexpr size_t HeaderBytes = 16;
    // Eight-byte aligned room for a string block (YString::MakeInArena), by the creator only.
    void* AllocateString(size_t bytes)
    {
        const size_t need = (bytes + 7) & ~size_t{7};
        if (stringCredits_ == 0) {
            holds_.fetch_add(StringCredits, std::memory_order_relaxed);
            stringCredits_ = StringCredits;
        }
        if (static_cast<size_t>(stringEnd_ - stringCursor_) < need)
            NewStringChunk(need);
        char* block = stringCursor_;
        stringCursor_ += need;
        --stringCredits_;
        return block;
    }
    // The creator lets go; the objects keep the pool alive.
    void Finish() noexcept;
    // Objects carved and not yet freed.
    int64_t GetLiveCount() const noexcept { return live_; }
    // One object is gone.
    void ReleaseOne() noexcept
    {
        if (--live_ == 0 && !held_)
            NodesDone();
    }
    // Objects gone together.
    void ReleaseMany(int64_t count) noexcept
    {
        live_ -= count;
        if (live_ == 0 && !held_)
            NodesDone();
    }
    void ReleaseStringBlocks(int64_t count) noexcept override { DropHolds(count); }

private:
    // Holds on the pool are taken this many at a time for the strings the creator makes.
    static constexpr int64_t StringCredits = 64;

    YXmlNodePool() = default;
    void* AllocateInNewChunk(size_t bytes);
    void NewStringChunk(size_t need);
    ~YXmlNodePool();
    // The creator and every node have let go: their chunks go.
    void NodesDone() noexcept;
    void DropHolds(int64_t count) noexcept;

    struct Chunk
    {
        Chunk* next;
    };
    // Objects carved and not yet freed, and whether the creator still holds the pool.
    int64_t live_ = 0;
    bool held_ = true;
    Chunk* chunks_ = nullptr;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    size_t nextChunkBytes_ = 8192;
    // One hold for the nodes and their creator together, one for each string block handed
    // out, and the creator's credits: those taken and not yet spent on a block.
    std::atomic<int64_t> holds_{1};
    int64_t stringCredits_ = 0;
    Chunk* stringChunks_ = nullptr;
    char* stringCursor_ = nullptr;
    char* stringEnd_ = nullptr;
};

// The allocation that items and attribute arrays share: a header before each names the
// pool it came from (none for the heap), so that a plain delete gives it back to the right
// place.
struct YXmlNodeAllocation
{
    static void* operator new(size_t bytes);
    static void* operator new(size_t bytes, YXmlNodePool& pool) { return pool.Allocate(bytes); }
    // The pool of an object made by these (never one made on the stack or in place), null
    // for the heap.
    static YXmlNodePool* PoolOf(const void* object) noexcept
    {
        return *reinterpret_cast<YXmlNodePool* const*>(static_cast<const char*>(object) - YXmlNodePool::HeaderBytes);
    }
    static void operator delete(void* object) noexcept;
    // Only when a constructor throws.
    static void operator delete(void* object, YXmlNodePool& pool) noexcept;
};
} // namespace YLibraryInternals

// One attribute: name, then value. Values are always text.
struct YAttribute : YLibraryInternals::YXmlNodeAllocation
{
    YString Name;
    YString Value;

    YAttribute() = default;
    YAttribute(const YString& name, const YString& value) : Name(name), Value(value) {}
    YAttribute(YString&& name, YString&& value) : Name(std::move(name)), Value(std::move(value)) {}
};

namespace YLibraryInternals {
// The attributes of one item, sorted by name, side by side in one array. The reader makes
// the array, of exactly their number, in the document's pool; every other change grows it
// on the heap.
class YXmlAttributeList
{
public:
    YXmlAttributeList() = default;
    ~YXmlAttributeList()
    {
        if (items_ != nullptr)
            Clear();
    }
    YXmlAttributeList(const YXmlAttributeList&) = delete;
    YXmlAttributeList& operator=(const YXmlAttributeList&) = delete;

    int32_t GetCount() const { return count_; }
    // Valid until the list changes.
    YAttribute* operator[](int32_t index) const
    {
        YASSERT(index >= 0 && index < count_);
        return items_ + index;
    }
    const YAttribute* begin() const { return items_; }
    const YAttribute* end() const { return items_ + count_; }

    // An index holding the name (the library's sorted-list search), or -1.
    int32_t FindSorted(const YString& name) const;
    // Takes the names and values of the attributes, in order, into an empty list, in storage
    // of exactly their number (from the pool when one is given); the attributes are left
    // empty. Nothing is taken when it throws. When they are the places of `placed` (an array
    // of exactly their number from the pool) in order, the array itself is taken and the
    // answer is true.
    bool Adopt(YAttribute* const* attributes, int32_t count, YXmlNodePool* pool, YAttribute* placed = nullptr);
    // The strings are taken first: they may be this list's own.
    void Add(YString name, YString value) { Insert(count_, std::move(name), std::move(value)); }
    void Insert(int32_t index, YString name, YString value);
    void RemoveAt(int32_t index);
    void Clear() noexcept;
    // Clear, the attributes' strings going to the releases.
    void Release(YStringReleases& releases) noexcept;

private:
    YAttribute* items_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};
} // namespace YLibraryInternals

// The entities the reader decodes and the writer produces. The lookup (256 flags and 256
// replacement texts) is built on demand for the writer's one-pass escaping.
struct YXmlEntityTable
{
    struct Entry
    {
        int32_t Code;
        const char* Name;
    };

    int32_t Count;
    const Entry* Entries;
    struct Lookup
    {
        uint8_t Flags[256];
        YString Texts[256];
        // The length of the longest text, at least 1.
        int32_t Longest = 1;
    };
    Lookup* Table = nullptr;

    YXmlEntityTable();
    ~YXmlEntityTable();
    YXmlEntityTable(const YXmlEntityTable&) = delete;
    YXmlEntityTable& operator=(const YXmlEntityTable&) = delete;

    void BuildLookup();
    // One pass with the lookup built: flagged characters become their references.
    YString Replace(const YString& text) const;
};

// Escapes the table's characters as references ("&" + name + ";").
YString YXmlEscapeEntities(const YXmlEntityTable& table, const YString& text);
// Replaces the table's references by their characters; unknown references stay as they are.
YString YXmlDecodeEntities(const YXmlEntityTable& table, const YString& text);

class YXmlItem : public YLibraryInternals::YXmlNodeAllocation
{
public:
    YXmlItem();
    explicit YXmlItem(const YString& name);
    explicit YXmlItem(YString&& name);
    ~YXmlItem();
    YXmlItem(const YXmlItem&) = delete;
    YXmlItem& operator=(const YXmlItem&) = delete;

    // The owner sets these directly.
    YString Name;
    YString Text;

    YString GetName() const { return Name; }
    YString GetText() const { return Text; }

    YXmlItem* GetParent() const { return parent_; }
    YXmlItem* GetNextSibling() const { return next_; }
    YXmlItem* GetPreviousSibling() const { return previous_; }
    int32_t GetLevel() const { return level_; }

    // Attributes, sorted by name.
    void SetAttribute(const YString& name, const YString& value);
    void SetAttribute(const YString& name, int32_t value);
    void SetAttribute(const YString& name, int64_t value);
    void SetAttribute(const YString& name, uint64_t value);
    // Significant digits of a double written as an attribute.
    static constexpr int32_t DoubleDigits = 12;
    void SetAttribute(const YString& name, double value);
    void SetAttribute(const YString& name, float value);
    void RemoveAttribute(const YString& name);
    bool HasAttribute(const YString& name);
    YString GetCachedAttribute() const;
    YString GetAttribute(const YString& name, const YString& defaultValue = YString()) const;
    YString GetRequiredAttribute(const YString& name) const;
    int32_t GetAttributeCount() const { return attributes_.GetCount(); }
    const YAttribute& GetAttributeAt(int32_t index) const { return *attributes_[index]; }
    void ClearAttributes();

    // Sub-items, in document order.
    YXmlItem* GetSubItem(const YString& name);
    // Appends a new empty sub-item of that name, also when one of that name exists.
    YXmlItem* AddSubItem(const YString& name);
    YXmlItem* FindSubItem(const YString& name) const;
    bool HasSubItem(const YString& name);
    YXmlItem* GetCachedSubItem() const;
    YXmlItem* GetRequiredSubItem(const YString& name) const;
    YXmlItem* FindSubItemWithAttribute(const YString& name, const YString& attributeName, const YString& value);
    void RemoveSubItems(const YString& name);
    void ClearSubItems();
    int32_t GetSubItemCount() const { return subItems_.GetCount(); }
    YXmlItem* GetSubItemAt(int32_t index) const { return subItems_[index]; }
    // Removes the item from its parent and destroys it.
    void Delete();

    // Deep copies and mixing.
    void Assign(const YXmlItem& other);
    void CopySubItems(const YXmlItem& source, YXmlItem* parent, int32_t level);
    void RandomMix(YXmlItem& other, bool recursive);

    // Reading.
    bool Load(YStream& stream);
    bool LoadFromFile(const YString& path);
    bool LoadPacked(YStream& stream);
    bool PasteFromClipboard(uint32_t format);
    bool LoadFromData(YXmlItem& target, bool packed) const;

    // Writing.
    void Write(YStream& stream, bool compact, const YString& encoding = YString("utf-8")) const;
    void WriteIndented(YTextWriter& writer, YXmlEntityTable& entities, int32_t level) const;
    void WriteCompact(YTextWriter& writer, YXmlEntityTable& entities, int32_t level) const;
    void SaveToFile(const YString& path, bool compact = false, const YString& encoding = YString("utf-8")) const;
    void SavePacked(YStream& stream, const YString& encoding = YString("utf-8")) const;
    void CopyToClipboard(uint32_t format) const;

    // Bytes kept in the text as upper-case hexadecimal, optionally zlib-packed first.
    void WriteData(YStream& stream, bool packed);
    void ReadData(YStream& stream, bool packed) const;
    void SetData(const void* bytes, int32_t length, bool packed);
    void GetData(void* buffer, int32_t length, bool packed) const;
    void SetDataFromItem(const YXmlItem& document, bool packed);

private:
    friend class YLibraryInternals::YXMLParser;
    friend class YXmlReader;

    int32_t FindAttributeIndex(const YString& name) const;
    YXmlItem* AppendNew(const YString& name);
    // Links a new item in as the last sub-item.
    YXmlItem* Append(YXmlItem* item);
    // Takes the count items linked as siblings from first on as the sub-items (there are
    // none yet), in one array from the pool. When the pool fails, the items are destroyed
    // and the answer is false.
    bool TakeChildren(YXmlItem* first, int32_t count, YLibraryInternals::YXmlNodePool& pool) noexcept;
    // Moves a sub-item array from a pool to the heap, before the list changes.
    void OwnSubItems();
    // Destroys the sub-items and gives their array back.
    void ClearSubItemList() noexcept;
    // Runs a release walk with the slot table that suits the tree.
    template <class Walk>
    void WithReleases(Walk walk) noexcept;
    void UnlinkAt(int32_t index);
    // Rebuilds the sibling links of the sub-items from the list order.
    void LinkSiblings();
    void CopyAttributes(const YXmlItem& source);
    bool IsAncestorOf(const YXmlItem& item) const;
    void Reset();
    // Destroys the attributes and sub-items, their strings going to the releases.
    void ReleaseContents(YStringReleases& releases) noexcept;
    void ReleaseSubItems(YStringReleases& releases) noexcept;
    // True for the root of a large tree that the reader built.
    bool IsLargeReadTree() const noexcept;

    // What a release walk reads comes first, beside the name and text, so that the walk
    // touches few lines of each item.
    YCallbackSlot callback_;
    YList<YXmlItem, 2> subItems_;
    YLibraryInternals::YXmlAttributeList attributes_;
    int32_t level_ = 0;
    // The sub-item array is carved from the reader's pool (exactly their number): YList
    // must never grow or free it.
    bool pooledSubItems_ = false;
    YXmlItem* parent_ = nullptr;
    YXmlItem* next_ = nullptr;
    YXmlItem* previous_ = nullptr;
    // The index HasAttribute found, or -1.
    int32_t attributeCache_ = -1;
    YXmlItem* subItemCache_ = nullptr;
};

// What both sub-item iterators keep: the item walked, the match and its index.
struct YXmlSubItemIteratorBase
{
    YXmlItem* Item = nullptr;
    YXmlItem* CurrentItem = nullptr;
    int32_t Index = -1;

    // Throws "XML item iterator has not been initialized." when there is no current item.
    YXmlItem* Current() const;

protected:
    void Begin(YXmlItem* item);
};

// Walks the direct sub-items of one item that bear a name.
struct YXmlItemIterator : YXmlSubItemIteratorBase
{
    YString Name;

    YXmlItemIterator() = default;
    YXmlItemIterator(YXmlItem* item, const YString& name) { Start(item, name); }
    void Start(YXmlItem* item, const YString& name);
    YXmlItem* Next();
};

// Walks the direct sub-items whose names begin with a prefix.
struct YXmlItemPrefixIterator : YXmlSubItemIteratorBase
{
    YString Prefix;

    YXmlItemPrefixIterator() = default;
    YXmlItemPrefixIterator(YXmlItem* item, const YString& prefix) { Start(item, prefix); }
    void Start(YXmlItem* item, const YString& prefix);
    YXmlItem* Next();
};

// Depth-first walk of a whole tree in document order; the current item may be removed.
struct YXmlTreeIterator
{
    struct Entry
    {
        YXmlItem* Item;
        int32_t Index;
    };
    std::vector<Entry> Stack;
    YXmlItem* CurrentItem = nullptr;
    bool Removed = false;

    void Start(YXmlItem* root);
    YXmlItem* Next();
    YXmlItem* Current() const;
    void RemoveCurrent();
};
