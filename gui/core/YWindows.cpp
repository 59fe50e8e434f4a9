#include "gui/core/YWindows.h"

#include "gui/core/YStyle.h"
#include "gui/core/YWindowSystemMSWindows.h"
#include "system/YModule.h"

YWindows::YWindows(YModule* owningModule, YStyle* style, YWindowSystem* system) : module(owningModule)
{
    try {
        SetWindowSystem(system);
    } catch (...) {
        delete windowSystem;
        delete style;
        throw;
    }
    // The textured default style for a null one comes with the styles.
    defaultStyle = style;
    try {
        if (defaultStyle != nullptr)
            defaultStyle->Load(this);
    } catch (...) {
        delete defaultStyle;
        delete windowSystem;
        throw;
    }
    hideTime = 0;
}

YWindows::~YWindows()
{
    delete defaultStyle;
    defaultStyle = nullptr;
    delete windowSystem;
    windowSystem = nullptr;
}

YWindows* YWindows::Get()
{
    return static_cast<YWindows*>(YWindowsInstance.load(std::memory_order_acquire));
}

void YWindows::SetWindowSystem(YWindowSystem* system)
{
    delete windowSystem;
    windowSystem = nullptr;
    windowSystem = system != nullptr ? system : new YWindowSystemMSWindows;
    windowSystem->RegisterWindowClass(this);
}
