#pragma once
// The editor command on a real X display: a top-level window of the host's with the editor
// embedded, run until the window is closed or for a given time, and pictured from the screen.
#include "host/Plugin.h"

#include <string>

namespace host {

// seconds < 0: until the window is closed. Answers the editor's size; the picture of the
// window goes to output as PNG before the editor is closed.
EditorSize ShowEditorOnX11(Plugin& plugin, const std::string& output, int seconds);

} // namespace host
