// The MIDI controllers, the note controllers and the preset-switch trigger of the adapter.
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

void YAudioEffectPluginToAudioPluginAdapter::RegisterControllerParameters() {}

void YAudioEffectPluginToAudioPluginAdapter::FindControllerTargets() {}
