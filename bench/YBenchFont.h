#pragma once
// DejaVu Sans at 9 points from the system's fonts, opened once for the text benchmarks; the
// caller warms its glyph cache with the texts it measures.
#include "graphics/YFont.h"
#include "system/YModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H

inline YFont& YBenchFont()
{
    static YFont* font = [] {
        if (YFreeTypeLibrary == nullptr)
            FT_Init_FreeType(&YFreeTypeLibrary);
        YFontDescriptor file;
        file.SetFilePath(YString("Z:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        YFont* f = new YFont();
        f->LoadFromFile(file);
        f->SetSize(9, 9);
        return f;
    }();
    return *font;
}
