#include "plugin/YPluginKeywordTables.h"

namespace {

const char* const kRangeModeNames[] = {"Up and down", "Full range", "Up only", "Down only", "Interval"};

const char* const kNoteControllerModeNames[] = {"Linear", "Logarithmic",         "On/Off", "On/Off (all octaves)",
                                                "Switch", "Switch (all octaves)"};

const char* const kChannelModeNames[] = {"Left + Right",       "Left",    "Right", "Mono", "Stereo", "Mono + Stereo",
                                         "Left + Right (neg)", "Surround"};

const char* const kEditorModeNames[] = {"Sliders", "Knobs", "Buttons"};

} // namespace

constinit YKeywordTableData YRangeModeKeywords(kRangeModeNames, 5);
constinit YKeywordTableData YNoteControllerModeKeywords(kNoteControllerModeNames, 6);
constinit YKeywordTableData YChannelModeKeywords(kChannelModeNames, 8);
constinit YKeywordTableData YEditorModeKeywords(kEditorModeNames, 3);
