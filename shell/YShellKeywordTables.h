#pragma once
// Keyword tables of the editor shell's global configuration: the editor modes belong to the
// plug-in layer, which reads and writes "EditorMode" itself.
#include "plugin/YPluginKeywordTables.h"
