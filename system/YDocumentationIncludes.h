#pragma once
// The documentation generator's list of include files; the module's initialisation adds to it.
// The library's shut-down step empties it (it has no static destructor of its own).
#include "core/YImmortal.h"
#include "core/YList.h"
#include "core/YString.h"

extern YImmortal<YArray<YString>> YDocumentationIncludeFiles;
