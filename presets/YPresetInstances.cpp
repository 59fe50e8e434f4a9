/*
 * Connects five kinds of edited object to the shared preset manager, each target passing the XML
 * element on to the object that reads or writes the settings. The manager unpacks a packed preset
 * before the apply step, and a true result from that step makes it post its load event. A false
 * result from the store step makes the menu's "Add" leave the presets file unwritten. The
 * factories join target, manager and owner control in one new object.
 */
#include "presets/YPresetInstances.h"

#include "core/YContentData.h"
#include "core/YXmlItem.h"
#include "dsp/YEnvelope.h"
#include "dsp/YSignalGenerator.h"
#include "graphics/YColor.h"
#include "gui/controls/YColorButton.h"
#include "gui/controls/YColorEditor.h"
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "gui/graphs/YStepSequencerEditor.h"
#include "plugin/YPlugin.h"
#include "presets/YPresetNaming.h"
#include "presets/YPresetPreviews.h"

bool YColorEditorPresets::DescribePreset(YXmlItem& element, YContentRef& content, YControl*)
{
    return YDescribeColorPreset(element, content, editor);
}

bool YColorEditorPresets::StorePreset(YXmlItem& element, int32_t, YControl*, bool)
{
    editor->StoreValue(element);
    return true;
}

bool YColorEditorPresets::ApplyPreset(YXmlItem& element, YControl*)
{
    YColor colour;
    ParseColorAttribute(colour, element.GetAttribute(YString("value")));
    editor->SetColorBinding(BindColorValue(colour), true);
    return true;
}

bool YEnvelopePresets::DescribePreset(YXmlItem& element, YContentRef& content, YControl* control)
{
    return YDescribeEnvelopePreset(*owner, element, content, control);
}

bool YEnvelopePresets::StorePreset(YXmlItem& element, int32_t, YControl*, bool)
{
    return owner->SavePreset(element);
}

bool YEnvelopePresets::ApplyPreset(YXmlItem& element, YControl*)
{
    return owner->LoadPreset(element);
}

bool YStepSequencerPresets::DescribePreset(YXmlItem& element, YContentRef& content, YControl*)
{
    return GetPresetCaption(element, content);
}

bool YStepSequencerPresets::StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing)
{
    return editor->StorePreset(element, index, owner, replacing, &AskPresetName);
}

bool YStepSequencerPresets::ApplyPreset(YXmlItem& element, YControl*)
{
    editor->LoadSteps(element);
    // Reports success whatever the element held, so the manager posts its load event whenever
    // LoadSteps returns.
    return true;
}

void YSignalGeneratorPresetTarget::OnPresetLoaded(YOnNotifyParams*)
{
    // LoadPreset posts the event before the manager stores the new index, and delivery comes
    // later. Stepping from 2 to 3 thus copies 3 here, not 2.
    if (manager != nullptr)
        generator->presets.CurrentPreset = manager->CurrentPreset;
}

bool YSignalGeneratorPresetTarget::DescribePreset(YXmlItem& element, YContentRef& content, YControl*)
{
    return GetPresetCaption(element, content);
}

bool YSignalGeneratorPresetTarget::StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing)
{
    // The name comes first, so a cancelled prompt leaves before the generator writes its settings
    // to the element.
    if (!AskPresetName(element, index, owner, replacing))
        return false;
    return generator->Save(element);
}

bool YSignalGeneratorPresetTarget::ApplyPreset(YXmlItem& element, YControl*)
{
    bool loaded = true;
    try {
        generator->Load(element);
    } catch (const YException&) {
        // A malformed preset leaves what was read so far; the table follows it.
        loaded = false;
    }
    generator->GenerateTable();
    // False keeps the load event from being posted, yet the arrows still make this preset the
    // current one.
    return loaded;
}

bool YPresetManagerPluginGroupBase::DescribePreset(YXmlItem& element, YContentRef& content, YControl*)
{
    return GetPresetCaption(element, content);
}

bool YPresetManagerPluginGroupBase::StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing)
{
    // Without a manager there is nobody to ask for the name, so nothing is stored.
    if (manager == nullptr || !manager->AskPresetName(element, index, owner, replacing))
        return false;
    plugin->SaveGroup(group, element);
    return true;
}

bool YPresetManagerPluginGroupBase::ApplyPreset(YXmlItem& element, YControl*)
{
    plugin->LoadGroup(group, element);
    return true;
}

YPluginGroupPresetManager::YPluginGroupPresetManager(const YString& prefix, YPlugin* plugin, int32_t firstRecord)
    : group(plugin, firstRecord)
{
    NamePrefix = prefix;
    // The base is constructed before the group member exists, so the target is set here. Target
    // and group.manager both point into this object, which must therefore stay at its address.
    Target = &group;
    group.manager = this;
}

YPresetManagerAccess* YCreateColorPresetManager(const YString& prefix, YColorEditor* editor)
{
    return new YPresetManagerAccessT<YColorEditorPresets>(prefix, editor, editor);
}

YPresetManagerAccess* YCreateEnvelopePresetManager(const YString& prefix, YEnvelopePresetBase* owner,
                                                   YControl* control)
{
    auto* access = new YPresetManagerAccessT<YEnvelopePresets>(prefix, control, owner);
    // The envelope's owner is not the control that shows it, so the control is registered
    // separately for a new layout after each successful load.
    access->manager.RefreshControl = control;
    return access;
}

YPresetManagerAccess* YCreateStepSequencerPresetManager(const YString& prefix, YStepSequencerEditor* editor)
{
    return new YPresetManagerAccessT<YStepSequencerPresets>(prefix, editor, editor);
}

YPresetManagerAccess* YCreateSignalGeneratorPresetManager(const YString& prefix, YSignalGeneratorEditor* editor)
{
    YSignalGenerator* generator = editor->GetGenerator();
    auto* access = new YPresetManagerAccessT<YSignalGeneratorPresetTarget>(prefix, editor, generator);
    // Stepping continues from the generator's own record: with 4 there, the next arrow loads 5 if
    // the list reaches that far.
    access->manager.CurrentPreset = generator->presets.CurrentPreset;
    access->target.manager = &access->manager;
    access->onPresetLoaded.Connect<&YSignalGeneratorPresetTarget::OnPresetLoaded>(&access->target);
    return access;
}
