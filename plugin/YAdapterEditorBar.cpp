// The handlers of the adapter's editor bar buttons.
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

#include "core/YBoundary.h"

void YAudioEffectPluginToAudioPluginAdapter::OnBypassClicked()
{
    if (adapter != nullptr)
        adapter->SendBypassAutomation(bypass != 0);
}

void YAudioEffectPluginToAudioPluginAdapter::OnResetClicked()
{
    YBoundary("OnResetClicked", [&] {
        // Setting processing up again changes the settings as a whole: the settings lock first.
        YLockGuard settingsGuard(GetSettingsLock(), -1);
        YLockGuard processingGuard(GetProcessingLock(), -1);
        YLockGuard editorGuard(GetEditorLock(), -1);
        YLockGuard dataGuard(GetProcessingDataLock(), -1);
        InitProcessing();
        // The next block starts at the values as they stand, without ramps.
        interpolationRestart = 1;
    });
}
