#pragma once
// The class factory a plug-in module hands to its host: its vendor record and the registered
// classes, each with its creation function. gPluginFactory is the module's one factory; it is
// cleared when that factory is destroyed, so a later GetPluginFactory builds a new one.
#include "platform/vst3/fobject.h"
#include "platform/vst3/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg {

class CPluginFactory : public IPluginFactory3
{
public:
    using CreateFunction = FUnknown* (*)(void* context);

    explicit CPluginFactory(const PFactoryInfo& info);
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;
    virtual ~CPluginFactory();

    // False (nothing registered) without a record or a creation function.
    bool registerClass(const PClassInfo* info, CreateFunction createFunc, void* context = nullptr);
    bool registerClass(const PClassInfo2* info, CreateFunction createFunc, void* context = nullptr);
    bool isClassRegistered(const FUID& cid) const;
    void removeAllClasses() { classes_.clear(); }

    // FUnknown: FUnknown and the three factory interfaces.
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    // IPluginFactory
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString interfaceId, void** obj) override;

    // IPluginFactory2
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;

    // IPluginFactory3
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
    struct ClassEntry
    {
        PClassInfo2 info;
        CreateFunction createFunc;
        void* context;
    };

    const ClassEntry* entry(int32 index) const;

    RefCount refCount_;
    PFactoryInfo factoryInfo_;
    std::vector<ClassEntry> classes_;
};

extern CPluginFactory* gPluginFactory;

} // namespace Steinberg
