#pragma once
// The library-wide list of system font descriptors that the font scan fills; the module
// empties it before it releases FreeType, and the library's shut-down step once more.
#include "core/YImmortal.h"
#include "core/YList.h"
#include "core/YObject.h"

extern YImmortal<YList<YObject>> YSystemFontDescriptors;

// Deletes every descriptor and empties the list.
void YClearSystemFontDescriptors();
