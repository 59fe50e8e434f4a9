#pragma once
// The automation layer between the MIDI processor chain and the plug-in: the parameter
// registry grows here.
template <class Base>
class YAudioPluginAutomation : public Base
{
public:
    YAudioPluginAutomation() = default;
    ~YAudioPluginAutomation() override = default;
};
