#pragma once
// A GUI instance on the native window system with the shipped "Default" style, FreeType made
// first when the start-up has not made it.
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YTexturedStyle.h"
#include "support/YGuiInstanceScope.h"
#include "support/YStyleTestKit.h"
#include "system/YModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

struct TexturedGui
{
    // Owned by the instance.
    YTexturedStyle* const style = new YTexturedStyle;
    // Made in this order: FreeType, the style, the instance.
    const bool loaded = Load(*style);

    static bool Load(YTexturedStyle& loaded)
    {
        if (YFreeTypeLibrary == nullptr)
            FT_Init_FreeType(&YFreeTypeLibrary);
        return YLoadShippedStyle(loaded);
    }

private:
    YGuiInstanceScope instance_{style, new YWindowSystemMSWindows};

public:
    YWindows* const windows = instance_.windows;
};

