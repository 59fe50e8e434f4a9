#pragma once
// The automation-sending operations that the plug-in and every automation adapter share: a
// local index becomes a global one and its value goes to the host through the plug-in.
#include <cstdint>

class YAudioPlugin;

template <class Base>
class YAudioPluginAutomation : public Base
{
public:
    YAudioPluginAutomation() = default;
    ~YAudioPluginAutomation() override = default;

    // The plug-in's current value of the parameter, sent to the host.
    void SendAutomation(int32_t index);
    void SendAutomationValue(int32_t index, double value);
    // Sends a value 1e-10 away first, so that a host that drops repeated equal values still
    // registers the change.
    void SendAutomationValueWithChange(int32_t index, double value);
    // Every parameter in turn; the first failure ends the run.
    void SendAllAutomation();

protected:
    // The plug-in that sends (null: nothing is sent), the global index of local index 0 and
    // the number of local indices.
    virtual YAudioPlugin* GetAutomationPlugin() = 0;
    virtual int32_t GetAutomationFirstIndex() const = 0;
    virtual int32_t GetAutomationCount() const = 0;
};
