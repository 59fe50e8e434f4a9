#pragma once
// A GUI instance on the native window system with the shipped "Default" style, FreeType made
// first when the start-up has not made it.
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YTexturedStyle.h"
#include "support/YStyleTestKit.h"
#include "system/YModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

struct TexturedGui
{
    YObject* previous = YWindowsInstance.load();
    YTexturedStyle* style = new YTexturedStyle;
    YWindows* windows = nullptr;
    bool loaded = false;

    TexturedGui()
    {
        if (YFreeTypeLibrary == nullptr)
            FT_Init_FreeType(&YFreeTypeLibrary);
        loaded = YLoadShippedStyle(*style);
        windows = new YWindows(nullptr, style, new YWindowSystemMSWindows);
        YWindowsInstance = windows;
    }
    ~TexturedGui()
    {
        while (windows->windows.GetCount() > 0)
            delete windows->windows[windows->windows.GetCount() - 1];
        delete windows;
        YWindowsInstance = previous;
    }
};

