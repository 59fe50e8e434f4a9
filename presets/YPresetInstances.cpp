#include "presets/YPresetInstances.h"

#include "core/YContentData.h"
#include "core/YXmlItem.h"
#include "dsp/YEnvelope.h"
#include "graphics/YColor.h"
#include "gui/controls/YColorButton.h"
#include "gui/controls/YColorEditor.h"
#include "plugin/YPlugin.h"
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

bool YPresetManagerPluginGroupBase::DescribePreset(YXmlItem& element, YContentRef& content, YControl*)
{
    return GetPresetCaption(element, content);
}

bool YPresetManagerPluginGroupBase::StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing)
{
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
    auto* access = new YEnvelopeGraphPresetManager(prefix, control, owner);
    access->manager.RefreshControl = control;
    return access;
}
