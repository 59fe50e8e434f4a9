#pragma once
#include "core/YServiceSlot.h"
// What the graph editors need from the presets layer above them: their preset managers.
// Installed by the start-up (shell/YStartup.cpp) with Install.
class YControl;
class YEnvelopePresetBase;
class YPresetManagerAccess;
class YSignalGeneratorEditor;
class YStepSequencerEditor;
class YString;

class YGraphServices : public YServiceSlot<YGraphServices>
{
public:
    // The envelope presets ("yenvelope") of both envelope hosts, from the prefix, the graph and
    // the host (which gets the bar and is laid out again after a load); null: no preset controls.
    virtual YPresetManagerAccess* CreateEnvelopePresets(const YString& prefix, YEnvelopePresetBase* owner,
                                                        YControl* host) = 0;
    // The step sequencer's window presets ("YStepSequence"); null: no preset controls.
    virtual YPresetManagerAccess* CreateStepSequencerPresets(const YString& prefix, YStepSequencerEditor* editor) = 0;
    // The generator's presets from the name prefix and the editor; null: no preset controls.
    virtual YPresetManagerAccess* CreateSignalGeneratorPresets(const YString& prefix,
                                                               YSignalGeneratorEditor* editor) = 0;

    // The installed services (YServiceSlot): not owned; null: the editors show no preset controls.

protected:
    ~YGraphServices() = default;
};
