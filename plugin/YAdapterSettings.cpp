// The adapter's settings: its own keys, the effect's, the controllers and the current preset.
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

void YAudioEffectPluginToAudioPluginAdapter::Store(YStoreContext& /*context*/) {}

void YAudioEffectPluginToAudioPluginAdapter::StoreSettings(YStoreContext& /*context*/) {}
