#include "platform/vst3/pluginfactory.h"

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

void PClassInfoW::fromAscii(const PClassInfo2& info)
{
    auto widen = [](char16* destination, const char8* source, int32 size) {
        int32 i = 0;
        for (; i < size - 1 && source[i] != 0; ++i)
            destination[i] = static_cast<char16>(static_cast<uint8>(source[i]));
        for (; i < size; ++i)
            destination[i] = 0;
    };
    std::memcpy(cid, info.cid, sizeof(TUID));
    cardinality = info.cardinality;
    strncpyTerminated(category, info.category, PClassInfo::kCategorySize);
    widen(name, info.name, PClassInfo::kNameSize);
    classFlags = info.classFlags;
    strncpyTerminated(subCategories, info.subCategories, kSubCategoriesSize);
    widen(vendor, info.vendor, kVendorSize);
    widen(version, info.version, kVersionSize);
    widen(sdkVersion, info.sdkVersion, kVersionSize);
}

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo_(info) {}

CPluginFactory::~CPluginFactory()
{
    if (gPluginFactory == this)
        gPluginFactory = nullptr;
}

bool CPluginFactory::registerClass(const PClassInfo* info, CreateFunction createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    PClassInfo2 full;
    std::memcpy(full.cid, info->cid, sizeof(TUID));
    full.cardinality = info->cardinality;
    strncpyTerminated(full.category, info->category, PClassInfo::kCategorySize);
    strncpyTerminated(full.name, info->name, PClassInfo::kNameSize);
    classes_.push_back({full, createFunc, context});
    return true;
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    classes_.push_back({*info, createFunc, context});
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    for (const ClassEntry& registered : classes_)
        if (cid == registered.info.cid)
            return true;
    return false;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID queryIid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    QUERY_INTERFACE(queryIid, obj, FUnknown::iid, IPluginFactory)
    QUERY_INTERFACE(queryIid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(queryIid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(queryIid, obj, IPluginFactory3::iid, IPluginFactory3)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return refCount_.Add();
}

uint32 PLUGIN_API CPluginFactory::release()
{
    const int32 count = refCount_.Release();
    if (count == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(count);
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo_;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes_.size());
}

const CPluginFactory::ClassEntry* CPluginFactory::entry(int32 index) const
{
    if (index < 0 || index >= static_cast<int32>(classes_.size()))
        return nullptr;
    return &classes_[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* found = entry(index);
    if (!info || !found)
        return kInvalidArgument;
    *info = PClassInfo(found->info.cid, found->info.cardinality, found->info.category, found->info.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* found = entry(index);
    if (!info || !found)
        return kInvalidArgument;
    *info = found->info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* found = entry(index);
    if (!info || !found)
        return kInvalidArgument;
    info->fromAscii(found->info);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString interfaceId, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !interfaceId)
        return kInvalidArgument;
    for (const ClassEntry& registered : classes_) {
        if (!iidEqual(cid, registered.info.cid))
            continue;
        FUnknown* instance = registered.createFunc(registered.context);
        if (!instance)
            return kNoInterface;
        // The creation reference is handed over to the asked interface, or dropped.
        const tresult result = instance->queryInterface(interfaceId, obj);
        instance->release();
        if (result != kResultOk) {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    (void)context;
    return kNotImplemented;
}

} // namespace Steinberg
