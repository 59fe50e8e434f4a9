#pragma once
// The VST 3 side of instance creation: the module's one class factory with the plug-in's class,
// and the creation of one adapter around a new plug-in. The exported entry points hand these
// the product's own instance factory.
#include "platform/vst3/pluginfactory.h"

class YAudioPlugin;

// The plug-in's class ID, as its sixteen bytes (not built from words: hosts store these bytes).
extern const Steinberg::TUID YVST3ClassID;

using YPluginInstanceFactory = YAudioPlugin* (*)();

// The module's factory with one more reference for the caller: built and filled on the first
// call, with the class created by createInstance.
Steinberg::IPluginFactory* YGetVST3PluginFactory(Steinberg::CPluginFactory::CreateFunction createInstance);

// Makes sure the module exists and counts the instance, builds the plug-in with
// createPlugin and answers the new adapter as the FUnknown of its audio processor, or null
// when anything failed (no instance then remains, and the count is given back).
Steinberg::FUnknown* YCreateVST3InstanceWith(YPluginInstanceFactory createPlugin);
