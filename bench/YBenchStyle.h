#pragma once
// The shipped "Default" style loaded for the painting benchmarks, FreeType made first when the
// start-up has not made it.
#include "gui/styles/YTexturedStyle.h"
#include "support/YStyleTestKit.h"
#include "system/YModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <sstream>
#include <string>

// False (with the benchmark skipped) when the shipped styles have not been built.
inline bool YBenchLoadDefaultStyle(benchmark::State& state, YTexturedStyle& style)
{
    if (YFreeTypeLibrary == nullptr)
        FT_Init_FreeType(&YFreeTypeLibrary);
    std::ifstream in(std::string(YOMBREL_SHIPPED_STYLES_DIR) + "/Default.yrf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (bytes.str().empty()) {
        state.SkipWithError("the shipped styles have not been built");
        return false;
    }
    YLoadStyleArchive(style, bytes.str());
    style.Load(nullptr);
    return true;
}
