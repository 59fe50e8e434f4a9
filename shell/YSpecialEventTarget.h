#pragma once
// The shell's target for the events of its windows and controls: the plug-in is no event
// target of its own, so this object, which the shell owns, takes its handlers.
#include "gui/core/YEvent.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

class YCaptionButton;

class YCorvalenAudioEffectPlugin::YSpecialEventTarget : public YEventTarget
{
public:
    explicit YSpecialEventTarget(YCorvalenAudioEffectPlugin* owner) : shell(owner) {}

    void MainMenu(YOnItemParams<YCaptionButton*>* params) { shell->MainMenu(params); }
    void OnMenuCommand(YOnNotifyParams* params) { shell->OnMenuCommand(params); }
    void OnSettingsWindowClosed(YOnNotifyParams*) { shell->UpdateChannelModeButton(); }

    YCorvalenAudioEffectPlugin* shell; // not owned
};
