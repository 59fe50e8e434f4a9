#pragma once
// Keyword tables of the editor shell's global configuration.
#include "core/YKeywordTable.h"

extern YKeywordTableData YEditorModeKeywords; // "EditorMode"
