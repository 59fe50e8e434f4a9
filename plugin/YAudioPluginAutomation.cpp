#include "plugin/YAudioPluginAutomation.h"

#include "core/YBoundary.h"
#include "plugin/YAudioPlugin.h"

template <class Base>
void YAudioPluginAutomation<Base>::SendAutomation(int32_t index)
{
    YBoundary("YAudioPlugin::AutomationAdapter::SendAutomation", [&] {
        YAudioPlugin* plugin = GetAutomationPlugin();
        if (plugin == nullptr)
            return;
        const int32_t global = GetAutomationFirstIndex() + index;
        plugin->SendAutomationToHost(global, plugin->GetParameter(global));
    });
}

template <class Base>
void YAudioPluginAutomation<Base>::SendAutomationValue(int32_t index, double value)
{
    YBoundary("YAudioPlugin::AutomationAdapter::SendAutomationValue", [&] {
        YAudioPlugin* plugin = GetAutomationPlugin();
        if (plugin != nullptr)
            plugin->SendAutomationToHost(GetAutomationFirstIndex() + index, value);
    });
}

template <class Base>
void YAudioPluginAutomation<Base>::SendAutomationValueWithChange(int32_t index, double value)
{
    YBoundary("YAudioPlugin::AutomationAdapter::SendAutomationValueWithChange", [&] {
        YAudioPlugin* plugin = GetAutomationPlugin();
        if (plugin == nullptr)
            return;
        const int32_t global = GetAutomationFirstIndex() + index;
        plugin->SendAutomationToHost(global, value > 1e-10 ? value - 1e-10 : value + 1e-10);
        plugin->SendAutomationToHost(global, value);
    });
}

template <class Base>
void YAudioPluginAutomation<Base>::SendAllAutomation()
{
    YBoundary("YAudioPlugin::AutomationAdapter::SendAllAutomation", [&] {
        YAudioPlugin* plugin = GetAutomationPlugin();
        if (plugin == nullptr)
            return;
        const int32_t first = GetAutomationFirstIndex();
        for (int32_t i = 0; i < GetAutomationCount(); ++i)
            plugin->SendAutomationToHost(first + i, plugin->GetParameter(first + i));
    });
}

template class YAudioPluginAutomation<YMIDIProcessor>;
template class YAudioPluginAutomation<YObject>;
