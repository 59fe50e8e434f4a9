#include "shell/YShellKeywordTables.h"

namespace {

const char* const kEditorModeNames[] = {"Sliders", "Knobs", "Buttons"};

} // namespace

constinit YKeywordTableData YEditorModeKeywords(kEditorModeNames, 3);
