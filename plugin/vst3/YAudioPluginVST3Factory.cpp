/*
 * Supplies the host with the module's one plug-in class and builds each instance of it.
 * YGetVST3PluginFactory registers the class record together with a creation function. In the entry
 * file that function passes the product's plug-in factory to YCreateVST3InstanceWith, which wraps
 * the new plug-in in an adapter.
 */
#include "plugin/vst3/YAudioPluginVST3Factory.h"

#include "core/YBoundary.h"
#include "platform/vst3/ivstaudioprocessor.h"
#include "plugin/YPluginVersion.h"
#include "plugin/vst3/YAudioPluginVST3Adapter.h"

#include <memory>

// "Corv", "inta", "YOmb", "YOmb" in the byte order of the Windows identifier macro, so that
// every platform's hosts see the same identifier.
const Steinberg::TUID YVST3ClassID = {0x76, 0x72, 0x6F, 0x43, 0x6E, 0x69, 0x61, 0x74,
                                      0x59, 0x4F, 0x6D, 0x62, 0x59, 0x4F, 0x6D, 0x62};

namespace {

// Build settings of the factory record.
constexpr const char* MakerName = "Corvalen";
constexpr const char* MakerURL = "https://www.corvalen.example";
constexpr const char* MakerEmail = "mailto:info@corvalen.example";

Steinberg::PFactoryInfo& FactoryInfo()
{
    static Steinberg::PFactoryInfo info;
    static bool filled = false;
    if (!filled) {
        info = Steinberg::PFactoryInfo(MakerName, MakerURL, MakerEmail, Steinberg::PFactoryInfo::kUnicode);
        filled = true;
    }
    return info;
}

Steinberg::PClassInfo2& ClassInfo()
{
    static Steinberg::PClassInfo2 info;
    static bool filled = false;
    if (!filled) {
        // Class flags of 0 leave kDistributable unset, as component and controller are one object
        // here.
        info =
            Steinberg::PClassInfo2(YVST3ClassID, Steinberg::PClassInfo::kManyInstances, kVstAudioEffectClass, "YOmbrel",
                                   0, Steinberg::Vst::PlugType::kFxDynamics, nullptr, YPluginVersionText, "VST 3.5.2");
        filled = true;
    }
    return info;
}

} // namespace

Steinberg::IPluginFactory* YGetVST3PluginFactory(Steinberg::CPluginFactory::CreateFunction createInstance)
{
    using Steinberg::gPluginFactory;
    // Later calls add a reference for the caller; the first hands over the one the new factory
    // starts with.
    if (gPluginFactory) {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    gPluginFactory = new Steinberg::CPluginFactory(FactoryInfo());
    gPluginFactory->registerClass(&ClassInfo(), createInstance);
    return gPluginFactory;
}

Steinberg::FUnknown* YCreateVST3InstanceWith(YPluginInstanceFactory createPlugin)
{
    return YBoundary<Steinberg::FUnknown*>("VST3 Plugin main", nullptr, [&]() -> Steinberg::FUnknown* {
        YPluginInstanceCount count;
        YEnsureModule(count);
        // Holds the plug-in until the adapter is complete, so an exception from the adapter's
        // constructor still deletes it.
        std::unique_ptr<YAudioPlugin> plugin(createPlugin());
        if (!plugin)
            return nullptr;
        auto* adapter = new YAudioPluginVST3Adapter(plugin.get(), std::move(count));
        // The adapter owns the plug-in from here; without this release it would be deleted twice.
        plugin.release();
        // The adapter inherits FUnknown through several bases, so the cast names one path; a
        // direct conversion would be ambiguous.
        return static_cast<Steinberg::Vst::IAudioProcessor*>(adapter);
    });
}
