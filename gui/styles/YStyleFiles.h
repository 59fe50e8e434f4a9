#pragma once
// Style files: one resource archive per style, named after the style with the extension "yrf",
// in a styles folder.
#include "core/YString.h"

// The path of the style file to open for the wanted style name, which becomes the name of the
// style really used: the wanted one (empty: "Default") when its file exists, else "Default"
// when that exists, else the first style file of the folder in name order. Throws "No styles
// are available. Please reinstall the software." when the folder holds none.
YString YChooseStyleFile(const YString& folder, const YString& wanted, YString& chosen);
