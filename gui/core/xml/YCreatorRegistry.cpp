/*
 * Keeps the loader's one registry behind an atomic pointer and orders and frees the creators in
 * its buckets. Get builds the registry when there is none, and the reference it returns is good
 * until DestroyInstance.
 */
#include "gui/core/xml/YCreatorRegistry.h"

#include <atomic>

namespace {
std::atomic<YCreatorRegistry*> gCreatorRegistry{nullptr};
}

YCreatorRegistry& YCreatorRegistry::Get()
{
    if (gCreatorRegistry.load(std::memory_order_acquire) == nullptr)
        CreateInstance();
    return *gCreatorRegistry.load(std::memory_order_acquire);
}

void YCreatorRegistry::CreateInstance()
{
    if (gCreatorRegistry.load(std::memory_order_acquire) != nullptr)
        return;
    YCreatorRegistry* made = new YCreatorRegistry;
    YCreatorRegistry* expected = nullptr;
    // Two threads may both get this far; the one that loses the exchange deletes its own copy, and
    // both then use the winner's.
    if (!gCreatorRegistry.compare_exchange_strong(expected, made))
        delete made;
}

void YCreatorRegistry::DestroyInstance()
{
    delete gCreatorRegistry.exchange(nullptr);
}

YCreatorRegistry::~YCreatorRegistry()
{
    for (Bucket& bucket : values)
        ClearBucket(bucket);
    ClearElements();
    owned.Reset();
}

void YCreatorRegistry::ClearElements()
{
    for (Bucket& bucket : elements)
        ClearBucket(bucket);
}

int32_t YCreatorRegistry::InsertSorted(Bucket& bucket, YCreatorRecord* creator)
{
    int32_t i = 0;
    // With a, b, c in the bucket, a new b stops at index 1 and goes before the old one.
    while (i < bucket.GetCount() &&
           YString::CompareRegion(bucket[i]->name, 0, creator->name, 0, YString::WholeString) < 0)
        ++i;
    return bucket.Insert(i, creator);
}

void YCreatorRegistry::ClearBucket(Bucket& bucket)
{
    for (YCreatorRecord*& creator : bucket) {
        delete creator;
        creator = nullptr;
    }
    bucket.Free();
}
