#pragma once
// What an editor below the presets layer may ask of its preset manager. The presets layer
// implements it and hands instances out through the controls' and graphs' services.
#include "gui/core/events/YEvent.h"

class YPresetManagerAccess
{
public:
    virtual ~YPresetManagerAccess() = default;

    // Shows the target's current settings again after a preset was applied.
    virtual void RefreshControl() = 0;
    // Preset controls on the target: the bar, compact or full, and the Random button.
    virtual void AddPresetBar(bool compact) = 0;
    virtual void AddRandomButton() = 0;
    virtual void ShowPresetWindow() = 0;
    virtual void ShowPresetMenu() = 0;
    virtual void Randomize() = 0;

    // Fired once a preset was loaded into the target.
    YEvent<YOnNotifyParams> onPresetLoaded;
};
