#pragma once
// The creator registry of the XML user-interface loader: 32 buckets of element creators and 8
// of value creators, each bucket an array of creator records kept in name order.
#include "core/YCallbackSlot.h"
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"

#include <cstdint>

// A named creator; the loader derives its element and value creators from it.
class YCreatorRecord : public YObject
{
public:
    explicit YCreatorRecord(const YString& creatorName) : name(creatorName) {}

    YString name;
};

class YCreatorRegistry
{
public:
    static constexpr int ElementBucketCount = 32;
    static constexpr int ValueBucketCount = 8;
    using Bucket = YArray<YCreatorRecord*>;

    YCreatorRegistry() = default;
    YCreatorRegistry(const YCreatorRegistry&) = delete;
    YCreatorRegistry& operator=(const YCreatorRegistry&) = delete;
    // Empties the value buckets, then the element buckets, deleting every creator; then the
    // owned object.
    ~YCreatorRegistry();

    // Empties the element buckets alone, deleting their creators.
    void ClearElements();
    // Inserts before the first creator whose name compares greater or equal (so an equal
    // name keeps the newer creator first), else at the end; answers the index. The bucket
    // owns the creator.
    static int32_t InsertSorted(Bucket& bucket, YCreatorRecord* creator);
    // Deletes every creator of the bucket and frees its storage.
    static void ClearBucket(Bucket& bucket);

    // The XML loader's registry: built empty by the start-up when the library loads and
    // destroyed at unload; code running without the start-up gets it built at first use.
    static YCreatorRegistry& Get();
    static void CreateInstance();
    static void DestroyInstance();

    Bucket elements[ElementBucketCount];
    Bucket values[ValueBucketCount];
    // An optional object, owned in mode 2.
    YCallbackSlot owned;
};
