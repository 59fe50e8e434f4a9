#include "gui/core/YCreatorRegistry.h"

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
