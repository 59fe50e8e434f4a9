#include "shell/YShellKeywordTables.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YShellKeywordTablesTest, KeywordTables)
{
    YCheckKeywordTables({
        {"EditorMode", YEditorModeKeywords, 3, 1},
    });
}
