#pragma once
// The documentation generator's list of include files; the module's initialisation adds to it.
#include "core/YList.h"
#include "core/YString.h"

extern YArray<YString> YDocumentationIncludeFiles;
