#pragma once
// The shipped "Default" style loaded for the painting benchmarks, FreeType made first when the
// start-up has not made it.
#include "gui/styles/YTexturedStyle.h"
#include "support/YStyleTestKit.h"
#include "system/YModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// False (with the benchmark skipped) when the shipped styles have not been built.
inline bool YBenchLoadDefaultStyle(benchmark::State& state, YTexturedStyle& style)
{
    if (YFreeTypeLibrary == nullptr)
        FT_Init_FreeType(&YFreeTypeLibrary);
    if (!YLoadShippedStyle(style)) {
        state.SkipWithError("the shipped styles have not been built");
        return false;
    }
    return true;
}
