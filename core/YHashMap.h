#pragma once
// Small hashed structures: the tagged slot table that lets subsystems attach their own data
// to a shared object under a four-character tag, the string hash map of case-insensitive
// names, and the translation table.
#include <cstddef>
#include <cstdint>

#include "core/YCallbackSlot.h"
#include "core/YObject.h"
#include "core/YStringList.h"

// One entry: a tag (-1 when free), a kind (0 none, 1 referenced, 2 owned by the table) and
// the attached pointer (kind 2: a YObject; kind 1 may also carry a plain value).
struct YTaggedSlot
{
    uint32_t tag = 0xFFFFFFFFu;
    int32_t kind = 0;
    void* pointer = nullptr;
};

// A fixed table of N entries (N a power of two) with linear probing from the exclusive-or of
// the tag's four bytes. Its destructor clears it, deleting owned objects.
template <int N>
class YTaggedSlotTable
{
    static_assert(N > 0 && (N & (N - 1)) == 0, "the size must be a power of two");

public:
    static constexpr uint32_t FreeTag = 0xFFFFFFFFu;
    static constexpr int32_t KindNone = 0;
    static constexpr int32_t KindReferenced = 1;
    static constexpr int32_t KindOwned = 2;

    YTaggedSlotTable() = default;
    YTaggedSlotTable(const YTaggedSlotTable&) = delete;
    YTaggedSlotTable& operator=(const YTaggedSlotTable&) = delete;
    ~YTaggedSlotTable() { Clear(); }

    static int Hash(uint32_t tag) { return static_cast<int>((tag ^ (tag >> 8) ^ (tag >> 16) ^ (tag >> 24)) & (N - 1)); }

    // Stores the entry in the first free entry of the tag's probe sequence. A full table
    // stores nothing and answers false (the caller keeps the object).
    bool Insert(uint32_t tag, int32_t kind, void* pointer)
    {
        int i = Hash(tag);
        for (int probes = 0; probes < N; ++probes, i = (i + 1) & (N - 1)) {
            if (entries[i].tag == FreeTag) {
                entries[i].tag = tag;
                entries[i].kind = kind;
                entries[i].pointer = pointer;
                return true;
            }
        }
        return false;
    }
    // Objects go in as YObject so that an owned one is deleted through the right pointer.
    bool Insert(uint32_t tag, int32_t kind, YObject* object) { return Insert(tag, kind, static_cast<void*>(object)); }
    bool Insert(uint32_t tag, int32_t kind, std::nullptr_t) { return Insert(tag, kind, static_cast<void*>(nullptr)); }

    // The entry holding the tag (probing past free entries), or null.
    YTaggedSlot* Find(uint32_t tag)
    {
        if (tag == FreeTag)
            return nullptr;
        int i = Hash(tag);
        for (int probes = 0; probes < N; ++probes, i = (i + 1) & (N - 1))
            if (entries[i].tag == tag)
                return &entries[i];
        return nullptr;
    }
    const YTaggedSlot* Find(uint32_t tag) const { return const_cast<YTaggedSlotTable*>(this)->Find(tag); }

    // Frees the tag's entry, deleting an owned object; an absent tag changes nothing.
    void Remove(uint32_t tag)
    {
        if (YTaggedSlot* entry = Find(tag))
            Free(*entry);
    }

    // Frees every used entry, deleting owned objects; referenced ones stay alive.
    void Clear()
    {
        for (YTaggedSlot& entry : entries)
            if (entry.tag != FreeTag)
                Free(entry);
    }

    YTaggedSlot entries[N];

private:
    static void Free(YTaggedSlot& entry)
    {
        entry.tag = FreeTag;
        void* pointer = entry.pointer;
        const bool owned = entry.kind == KindOwned;
        entry.kind = KindNone;
        if (owned && pointer != nullptr) {
            entry.pointer = nullptr;
            delete static_cast<YObject*>(pointer);
        }
    }
};

using YSmallHashMap8 = YTaggedSlotTable<8>;
using YSmallHashMap16 = YTaggedSlotTable<16>;

// Case-insensitive names to values: 32 (or Buckets, a power of two) buckets of arrays kept in
// name order. Record is a YKeyedValue<V> (an int32, a pointer or a string value). The owner
// keeps count.
template <class Record, int Buckets = 32>
class YStringHashMap
{
public:
    static constexpr int BucketCount = Buckets;
    static_assert(Buckets > 0 && (Buckets & (Buckets - 1)) == 0, "the bucket count is a power of two");

    YStringHashMap() = default;
    YStringHashMap(const YStringHashMap&) = delete;
    YStringHashMap& operator=(const YStringHashMap&) = delete;
    ~YStringHashMap() { Clear(); }

    // Empties every bucket (releasing keys and values), sets the count to 0 and deletes an
    // owned callback object.
    void Clear()
    {
        count = 0;
        for (YArray<Record>& bucket : buckets)
            bucket.Clear();
        callback.Reset();
    }

    static int BucketOf(const YString& key) { return key.HashNoCase() & (BucketCount - 1); }
    YArray<Record>& Bucket(const YString& key) { return buckets[BucketOf(key)]; }
    const YArray<Record>& Bucket(const YString& key) const { return buckets[BucketOf(key)]; }

    // Inserts before the first record of the key's bucket whose key compares equal or
    // greater; nothing is replaced. Answers the index in the bucket.
    int32_t Insert(const Record& record) { return Bucket(record.key).SetKeyed16(record); }
    // Index of the key in its bucket, or -1.
    int32_t Find(const YString& key) const
    {
        const YArray<Record>& bucket = Bucket(key);
        return YArray<Record>::FindSorted16(0, bucket.count - 1, &bucket, key);
    }
    // The record of the key, or null.
    Record* Get(const YString& key)
    {
        const int32_t index = Find(key);
        return index < 0 ? nullptr : &Bucket(key).items[index];
    }

    YArray<Record> buckets[BucketCount];
    int32_t count = 0;
    YCallbackSlot callback;
};

// A text, its context and its translation.
struct YTextRecord
{
    YString text;
    YString context;
    YString translation;
};

// Text and context to translation: 256 buckets of record lists kept in order of text, then
// context.
class YTranslationTable
{
public:
    static constexpr int BucketCount = 256;

    YTranslationTable() = default;
    YTranslationTable(const YTranslationTable&) = delete;
    YTranslationTable& operator=(const YTranslationTable&) = delete;
    ~YTranslationTable();

    static int BucketOf(const YString& text, const YString& context);
    // Adds a record in order (before any equal one); answers its index in the bucket.
    int32_t Add(const YString& text, const YString& context, const YString& translation);
    // The translation of the text in the context, or the text itself.
    YString Lookup(const YString& text, const YString& context) const;

    YList<YTextRecord> buckets[BucketCount];
    int32_t count = 0;
    YCallbackSlot callback;
};
