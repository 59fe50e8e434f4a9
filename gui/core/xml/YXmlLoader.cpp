/*
 * Turns the elements of an XML description into controls, layouts and values by looking up
 * creators by name. The first lookup fills the registry; CreateChildren then finds a creator for
 * each child element and runs it, and the creators call CreateChildren again for the levels below.
 * One mutex lets a single thread fill the registry, while a separate lock guards the buckets and
 * the list of layer registrations for short accesses.
 */
#include "gui/core/xml/YXmlLoader.h"

#include "core/YValue.h"
#include "core/YXmlItem.h"
#include "gui/core/xml/YCreatorRegistry.h"
#include "gui/core/xml/YElementCreators.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/xml/YValueCreators.h"
#include "system/YSync.h"

#include <mutex>
#include <vector>

namespace {

YCreatorRegistry& Registry()
{
    return YCreatorRegistry::Get();
}

// Guards the registry: creators may be added on one thread while another looks one up.
YLock& RegistryLock()
{
    static YLock lock;
    return lock;
}

std::vector<YControl::YXmlLoader::Registration>& LayerRegistrations()
{
    // Built at first use, so a layer may register while static objects of other files are still
    // being constructed.
    static std::vector<YControl::YXmlLoader::Registration> registrations;
    return registrations;
}

// The registry that was filled last; the start-up may replace it.
YCreatorRegistry* filled = nullptr;

bool HasElements(const YCreatorRegistry& registry)
{
    for (const YCreatorRegistry::Bucket& bucket : registry.elements)
        if (bucket.GetCount() > 0)
            return true;
    return false;
}

// The mask works because both bucket counts are powers of two: a hash of 77 gives 77 & 31 = 13
// among 32 buckets and 77 & 7 = 5 among 8. The unsigned cast keeps the index from being negative.
int32_t BucketOf(const YString& name, int32_t buckets)
{
    return static_cast<int32_t>(static_cast<uint32_t>(name.HashNoCase()) & static_cast<uint32_t>(buckets - 1));
}

// Binary search in a bucket sorted by name; the first of equal names. Creators are never
// removed while descriptions load, so the one found stays valid after the lock is left.
YCreatorRecord* Find(const YCreatorRegistry::Bucket& bucket, const YString& name)
{
    // Searching b in a, b, b, c moves high to 2, then to 1, then low to 1, and so ends on the
    // first b. InsertSorted puts the newer of equal names first, so the latest registration wins.
    int32_t low = 0, high = bucket.GetCount();
    while (low < high) {
        const int32_t mid = (low + high) / 2;
        if (YString::CompareRegion(bucket[mid]->name, 0, name, 0, YString::WholeString) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < bucket.GetCount() && YString::CompareRegion(bucket[low]->name, 0, name, 0, YString::WholeString) == 0)
        return bucket[low];
    return nullptr;
}

// The order decides between equal names: a layer that registers an element name again, such as
// "control", takes precedence over the creator added before it.
void RunRegistrations()
{
    YControl::YXmlLoader::RegisterLayoutCreators();
    std::vector<YControl::YXmlLoader::Registration> layers;
    {
        // The list is copied and the lock left before the registrations run, because they add
        // creators through AddCreator, which takes the same lock.
        YLockGuard guard(RegistryLock(), -1);
        layers = LayerRegistrations();
    }
    for (YControl::YXmlLoader::Registration registration : layers)
        registration();
    YControl::YXmlLoader::RegisterValueCreators();
}

template <class T>
void AddLayout(const YString& name)
{
    YControl::YXmlLoader::AddCreator(new YControl::YXmlLoader::Layout<T>(name));
}

} // namespace

void YControl::YXmlLoader::RegisterCreators()
{
    // Held until the registry is filled, so a second thread waits instead of searching a
    // half-filled one. It is not recursive: a registration must not look up a creator or create a
    // value, since both come back here.
    static std::mutex registering;
    std::lock_guard<std::mutex> lock(registering);
    YCreatorRegistry* current = &Registry();
    {
        YLockGuard guard(RegistryLock(), -1);
        // The address alone is not enough, since a new registry may lie where a destroyed one was;
        // being empty, it is then filled all the same.
        if (current == filled && HasElements(*current))
            return;
    }
    filled = current;
    RunRegistrations();
}

void YControl::YXmlLoader::AddLayerRegistration(Registration registration)
{
    YLockGuard guard(RegistryLock(), -1);
    LayerRegistrations().push_back(registration);
}

void YControl::YXmlLoader::RegisterLayoutCreators()
{
    AddLayout<YLayoutGrid>(YString("grid"));
    AddLayout<YLayoutTop>(YString("top"));
    AddLayout<YLayoutLeft>(YString("left"));
    AddLayout<YLayoutRight>(YString("right"));
    AddLayout<YLayoutBottom>(YString("bottom"));
    AddLayout<YLayoutCorner>(YString("corner"));
    AddLayout<YLayoutVertical>(YString("vertical"));
    AddLayout<YLayoutHorizontal>(YString("horizontal"));
    AddLayout<YLayoutSwitch>(YString("overlay"));
    AddLayout<YLayoutOccupyBorder>(YString("occupyborder"));
    // The plain control is registered here with the layouts, before the layers add theirs.
    AddCreator(new Control<YControl>(YString("control")));
}

void YControl::YXmlLoader::AddCreator(Creator* creator)
{
    YLockGuard guard(RegistryLock(), -1);
    YCreatorRegistry::InsertSorted(Registry().elements[BucketOf(creator->name, YCreatorRegistry::ElementBucketCount)],
                                   creator);
}

void YControl::YXmlLoader::AddValueCreator(ValueCreator* creator)
{
    YLockGuard guard(RegistryLock(), -1);
    YCreatorRegistry::InsertSorted(Registry().values[BucketOf(creator->name, YCreatorRegistry::ValueBucketCount)],
                                   creator);
}

// Touches element buckets only, and an index out of range is ignored. The creators are deleted, so
// no pointer to one from this bucket may be used afterwards.
void YControl::YXmlLoader::ClearRegistryBucket(int32_t bucket)
{
    if (bucket < 0 || bucket >= YCreatorRegistry::ElementBucketCount)
        return;
    YLockGuard guard(RegistryLock(), -1);
    YCreatorRegistry::ClearBucket(Registry().elements[bucket]);
}

YControl::YXmlLoader::Creator* YControl::YXmlLoader::FindCreator(const YXmlItem& item)
{
    RegisterCreators();
    const YString name = item.GetName();
    YLockGuard guard(RegistryLock(), -1);
    // The cast holds because AddCreator puts nothing but Creator objects into the element buckets.
    return static_cast<Creator*>(
        Find(Registry().elements[BucketOf(name, YCreatorRegistry::ElementBucketCount)], name));
}

// Document order matters: a control joins the parent's newest layout, the one created last before
// it. An element without a creator is skipped together with everything below it.
void YControl::YXmlLoader::CreateChildren(YControl* parent, YXmlItem* item, bool addToLayout)
{
    for (int32_t i = 0; i < item->GetSubItemCount(); ++i) {
        YXmlItem* child = item->GetSubItemAt(i);
        if (Creator* creator = FindCreator(*child))
            creator->Create(parent, child, addToLayout);
    }
}

YValue* YControl::YXmlLoader::CreateValue(YXmlItem& item)
{
    RegisterCreators();
    const YString type = item.GetRequiredAttribute(YString("type"));
    ValueCreator* creator;
    {
        YLockGuard guard(RegistryLock(), -1);
        creator = static_cast<ValueCreator*>(
            Find(Registry().values[BucketOf(type, YCreatorRegistry::ValueBucketCount)], type));
    }
    // Runs after the lock is left, so reading a description does not hold up other users of the
    // registry. The answer is null for an unknown type, else a value the caller owns.
    return creator != nullptr ? creator->Create(item) : nullptr;
}
