#pragma once
// The preset managers of the targets that live below this layer, and the face through which
// their editors use them. The targets here only name the describe, store and apply steps of
// their objects; the manager's code is the same for all.
#include <cstdint>

#include "core/YString.h"
#include "gui/core/control/YPresetManagerAccess.h"
#include "presets/YPresetManagerT.h"

class YColorEditor;
class YContentRef;
class YControl;
class YEnvelopePresetBase;
class YPlugin;
class YSignalGenerator;
class YSignalGeneratorEditor;
class YStepSequencerEditor;
class YXmlItem;

// What an editor below this layer holds: its manager (owned) over the target (owned), and the
// editor whose caption gets the bar. YPresetManagerAccess's Randomize answers nothing while
// the manager's answers a count, so one class cannot be both: this face forwards.
template <class T>
class YPresetManagerAccessT final : public YPresetManagerAccess, public YEventTarget
{
public:
    template <class... Arguments>
    YPresetManagerAccessT(const YString& prefix, YControl* owner, Arguments&&... arguments)
        : target(static_cast<Arguments&&>(arguments)...), manager(&target), owner_(owner)
    {
        manager.NamePrefix = prefix;
        manager.OnPresetLoaded.template Connect<&YPresetManagerAccessT::OnManagerLoaded>(this);
    }

    void RefreshControl() override
    {
        if (manager.RefreshControl != nullptr)
            manager.RefreshControl->UpdateLayout();
    }
    void AddPresetBar(bool compact) override { manager.AddPresetBar(owner_, !compact, false); }
    void AddRandomButton() override { manager.AddRandomButton(owner_); }
    void ShowPresetWindow() override { manager.ShowPresetWindow(owner_); }
    void ShowPresetMenu() override { manager.OpenPresetMenu(owner_); }
    void Randomize() override { manager.Randomize(); }

    T target;
    YPresetManagerT<T> manager;

private:
    void OnManagerLoaded(YOnNotifyParams* params) { onPresetLoaded.FireNow(*params); }

    YControl* owner_;
};

// The colour editor's presets: unnamed, one "value" colour each, shown as a swatch.
class YColorEditorPresets
{
public:
    explicit YColorEditorPresets(YColorEditor* colourEditor) : editor(colourEditor) {}

    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl* control);
    bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing);
    // The editor's colour takes the value; it stays bound to the same colour.
    bool ApplyPreset(YXmlItem& element, YControl* control);

    YColorEditor* editor;
};

// An envelope owner's presets ("yenvelope"): unnamed, the envelope with the ranges it was
// stored for, shown as its curve and only for the same ranges.
class YEnvelopePresets
{
public:
    explicit YEnvelopePresets(YEnvelopePresetBase* envelopeOwner) : owner(envelopeOwner) {}

    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl* control);
    bool StorePreset(YXmlItem& element, int32_t index, YControl* control, bool replacing);
    bool ApplyPreset(YXmlItem& element, YControl* control);

    YEnvelopePresetBase* owner;
};

// The envelope editors' manager instance ("yenvelope").
using YEnvelopeGraphPresetManager = YPresetManagerAccessT<YEnvelopePresets>;

// The step sequencer window's presets ("YStepSequence"): named step lists.
class YStepSequencerPresets
{
public:
    explicit YStepSequencerPresets(YStepSequencerEditor* window) : editor(window) {}

    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl* control);
    // Asks the name, then the window writes its steps; false on Cancel.
    bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing);
    bool ApplyPreset(YXmlItem& element, YControl* control);

    YStepSequencerEditor* editor;
};

// A signal generator's presets ("YSignalGenerator"): named generator settings. The
// generator's own record of the current preset follows the manager's.
class YSignalGeneratorPresetTarget : public YEventTarget
{
public:
    explicit YSignalGeneratorPresetTarget(YSignalGenerator* edited) : generator(edited) {}

    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl* control);
    bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing);
    // Loads the settings and regenerates the table; false, with the table regenerated from
    // what was read, when the element is malformed.
    bool ApplyPreset(YXmlItem& element, YControl* control);
    // The load event arrives once the manager has settled its current preset.
    void OnPresetLoaded(YOnNotifyParams* params);

    YSignalGenerator* generator;
    YPresetManagerBase* manager = nullptr; // not owned
};

// A parameter group of a plug-in: named presets of the group's records (the group starting at
// record Group), stored and loaded by the plug-in.
class YPresetManagerPluginGroupBase
{
public:
    YPresetManagerPluginGroupBase(YPlugin* groupPlugin, int32_t firstRecord) : plugin(groupPlugin), group(firstRecord)
    {}

    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl* control);
    // Asks the name through the manager first; false on Cancel.
    bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing);
    // The plug-in loads the group and reports the change of its parameters.
    bool ApplyPreset(YXmlItem& element, YControl* control);

    YPlugin* plugin;
    int32_t group;
    YPluginPresetManager* manager = nullptr; // not owned; asks the names
};

// A group record's manager: what a parameter group's record carries (YPluginParameterRecord's
// attachment), owning its target.
class YPluginGroupPresetManager final : public YPresetManagerT<YPresetManagerPluginGroupBase>
{
public:
    YPluginGroupPresetManager(const YString& prefix, YPlugin* plugin, int32_t firstRecord);

    YPresetManagerPluginGroupBase group;
};

// The colour editor's manager ("ycolor").
YPresetManagerAccess* YCreateColorPresetManager(const YString& prefix, YColorEditor* editor);
// An envelope editor's manager over its owner ("yenvelope"); the control is re-laid-out after
// every load and gets the bar.
YPresetManagerAccess* YCreateEnvelopePresetManager(const YString& prefix, YEnvelopePresetBase* owner,
                                                   YControl* control);
// The step sequencer window's manager ("YStepSequence").
YPresetManagerAccess* YCreateStepSequencerPresetManager(const YString& prefix, YStepSequencerEditor* editor);
// The signal generator editor's manager ("YSignalGenerator"), over the editor's generator.
YPresetManagerAccess* YCreateSignalGeneratorPresetManager(const YString& prefix, YSignalGeneratorEditor* editor);
