#pragma once
// The graphs' services of a test: what it does not override goes to the services installed
// before (the start-up's), or answers no manager without them.
#include "gui/graphs/YGraphServices.h"
#include "support/YScopedServices.h"

class YGraphServicesStandIn : public YScopedServices<YGraphServices>
{
public:
    YPresetManagerAccess* CreateEnvelopePresets(const YString& prefix, YEnvelopePresetBase* owner,
                                                YControl* host) override
    {
        return previous != nullptr ? previous->CreateEnvelopePresets(prefix, owner, host) : nullptr;
    }
    YPresetManagerAccess* CreateStepSequencerPresets(const YString& prefix, YStepSequencerEditor* editor) override
    {
        return previous != nullptr ? previous->CreateStepSequencerPresets(prefix, editor) : nullptr;
    }
    YPresetManagerAccess* CreateSignalGeneratorPresets(const YString& prefix, YSignalGeneratorEditor* editor) override
    {
        return previous != nullptr ? previous->CreateSignalGeneratorPresets(prefix, editor) : nullptr;
    }

protected:
    YGraphServicesStandIn() = default;
    ~YGraphServicesStandIn() = default;
};
