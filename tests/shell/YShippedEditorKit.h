#pragma once
// The product's editor as a host shows it, for the tests that look at its pixels: a GUI instance
// with the shipped "Default" style, the GUI thread's work drained, the window's pixels.
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/win32/presenting.h"
#include "plugin/YPluginWindowServices.h"
#include "support/YGuiInstanceScope.h"
#include "support/YStyleTestKit.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

#include <cstdint>
#include <string>
#include <vector>

// A GUI instance on the native window system with the shipped "Default" style, so that the
// editor draws its values.
class ShippedGui
{
    // Owned by the instance.
    YTexturedStyle* const style_ = new YTexturedStyle;

public:
    // Made in this order: the module (FreeType comes with it), the style, the instance.
    const bool loaded = Load(*style_);

private:
    static bool Load(YTexturedStyle& style)
    {
        YEnsureModule();
        return YLoadShippedStyle(style);
    }

    YGuiInstanceScope instance_{style_, new YWindowSystemMSWindows};
};

// The GUI thread's work until none is left: queued events, then the thread's messages.
inline void Drain()
{
    for (int round = 0; round < 1000; ++round) {
        YThePluginWindowServices->ProcessEvents();
        if (Win32Presenting::PumpThreadMessages(100000).dispatched == 0) {
            YThePluginWindowServices->ProcessEvents();
            if (Win32Presenting::PumpThreadMessages(100000).dispatched == 0)
                return;
        }
    }
}

inline std::vector<uint32_t> Pixels(HWND window)
{
    const Win32Presenting::Surface s = Win32Presenting::SurfaceOf(window);
    std::vector<uint32_t> out;
    if (s.pixels == nullptr)
        return out;
    for (LONG y = 0; y < s.height; ++y)
        for (LONG x = 0; x < s.width; ++x)
            out.push_back(s.pixels[y * (s.stride / 4) + x] & 0xFFFFFFu);
    return out;
}
