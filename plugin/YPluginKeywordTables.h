#pragma once
// Keyword tables of the plug-in adapter's settings: MIDI controller range and note-controller
// modes, channel modes, editor modes.
#include "core/YKeywordTable.h"

extern YKeywordTableData YRangeModeKeywords; // MIDI controller range mode
extern YKeywordTableData YNoteControllerModeKeywords;
extern YKeywordTableData YChannelModeKeywords; // "ChannelMode"
extern YKeywordTableData YEditorModeKeywords;  // "EditorMode" of the global configuration
