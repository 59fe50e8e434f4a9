#include "plugin/YPluginKeywordTables.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YPluginKeywordTablesTest, KeywordTables)
{
    YCheckKeywordTables({
        {"RangeMode", YRangeModeKeywords, 5, 2},
        {"NoteControllerMode", YNoteControllerModeKeywords, 6, 1},
        {"ChannelMode", YChannelModeKeywords, 8, 2},
        {"EditorMode", YEditorModeKeywords, 3, 1},
    });
}
