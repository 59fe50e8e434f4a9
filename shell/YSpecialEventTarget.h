#pragma once
// The shell's target for the events of its windows and controls: the plug-in is no event
// target of its own, so this object, which the shell owns, takes its handlers.
#include "gui/core/events/YEvent.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

class YCaptionButton;
struct YOnClickParams;

class YCorvalenAudioEffectPlugin::YSpecialEventTarget : public YEventTarget
{
public:
    explicit YSpecialEventTarget(YCorvalenAudioEffectPlugin* owner) : shell(owner) {}

    void MainMenu(YOnItemParams<YCaptionButton*>* params) { shell->MainMenu(params); }
    void OnMenuCommand(YOnNotifyParams* params) { shell->OnMenuCommand(params); }
    void OnSettingsWindowClosed(YOnNotifyParams*) { shell->UpdateChannelModeButton(); }
    void ShowChannelModeMenu(YOnItemParams<YCaptionButton*>* params) { shell->ShowChannelModeMenu(params); }
    void OnChannelModeChosen(YOnNotifyParams*) { shell->OnChannelModeChosen(); }
    // The control bar: the presets selector, A/B, "Morph", copy and paste, upsampling.
    void OnChangePreset(YOnNotifyParams*) { shell->OnChangePreset(); }
    void ShowPreviousSnapshot(YOnClickParams*) { shell->ShowPreviousSnapshot(); }
    void OnPresetMorph(YOnClickParams*) { shell->OnPresetMorph(); }
    void CopySettingsToClipboard(YOnClickParams*) { shell->CopySettingsToClipboard(); }
    void PasteSettingsFromClipboard(YOnClickParams*) { shell->PasteSettingsFromClipboard(); }
    void OnUpsamplingChange(YOnNotifyParams*) { shell->OnUpsamplingChange(); }

    YCorvalenAudioEffectPlugin* shell; // not owned
};
