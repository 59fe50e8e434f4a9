#pragma once
// The plug-in state that hosts keep: the "settings" XML tree of the plug-in, packed (zlib,
// UTF-8). Both host adapters save and load it through these two calls.
class YAudioPlugin;
class YStream;

// Writes the packed state at the stream's position.
void YSavePluginState(YAudioPlugin& plugin, YStream& stream);

// Reads a packed or plain state from the stream's position and loads it. False when the
// bytes hold no readable state, or when loading fails part-way; the settings then stay (or
// are put back) as they were.
bool YLoadPluginState(YAudioPlugin& plugin, YStream& stream);
