#pragma once
// The shell's settings window: the program options, the channel mode and the automation
// protection, each acting at once; and the modal window of the processed surround channels.
#include <memory>

#include "gui/controls/YCheckBox.h"
#include "gui/core/control/YControl.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

class YCorvalenAudioEffectPlugin::SettingsWindow : public YWindow
{
public:
    class SurroundSettingsWindow;

    // The protections of the automation, most samples between updates first.
    static constexpr int32_t ProtectionCount = 5;
    static const int32_t ProtectionBlockSizes[ProtectionCount];

    explicit SettingsWindow(YCorvalenAudioEffectPlugin* shell);
    ~SettingsWindow() override;

    void OnOnlineExchangeChanged(YOnNotifyParams* params);
    void OnConfirmationsChanged(YOnNotifyParams* params);
    void OnHighQualityChanged(YOnNotifyParams* params);
    void OnAutomationCompatibilityChanged(YOnNotifyParams* params);
    void OnTabletModeChanged(YOnNotifyParams* params);
    void OnSurroundActivatedChanged(YOnNotifyParams* params);
    void OnChannelModeChanged(YOnNotifyParams* params);
    void OnAutomationProtectionChanged(YOnNotifyParams* params);
    void OnSurroundSettings(YOnClickParams* params);
    void OnExchangeNow(YOnClickParams* params);

    YCorvalenAudioEffectPlugin* shell; // not owned
    YCheckBox* showConfirmations = nullptr;
    YCheckBox* onlineExchange = nullptr;
    YCheckBox* automationCompatibility = nullptr;
    YCheckBox* highQuality = nullptr;
    YCheckBox* surroundActivated = nullptr;
    YCheckBox* tabletMode = nullptr;
    // Member i is the box of channel mode i; of protection i.
    std::unique_ptr<YRadioGroup> channelModes;
    std::unique_ptr<YRadioGroup> protections;
};

class YCorvalenAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow : public YWindow
{
public:
    explicit SurroundSettingsWindow(YCorvalenAudioEffectPlugin* shell);

    void OnChannelChanged(YOnNotifyParams* params);

    YCorvalenAudioEffectPlugin* shell; // not owned
};

// The surround channel names of the 5.1, 6.1 and 7.1 layouts; empty where a layout has none.
const char* SurroundChannelName(int32_t layout, int32_t channel);
