/*
 * Holds the defaults a concrete style inherits: unscaled sizes, empty configuration hooks, and one
 * renderer for all controls, owned by the style.
 */
#include "gui/core/control/YStyle.h"

#include "gui/core/control/YRenderer.h"
#include "system/YModule.h"

YStyle::~YStyle()
{
    // The renderer must come from new; a style that made none deletes null, which does nothing.
    delete renderer;
}

void YStyle::GetStylesFolder(YString& result)
{
    if (!folder.IsEmpty()) {
        result = folder;
        return;
    }
    // Without a module the result is an empty string.
    YModule* module = YTheModule;
    result = module != nullptr ? module->GetDataPath(YString("YStyles")) : YString();
}

void YStyle::ReadConfiguration(YXmlItem*) {}

void YStyle::WriteConfiguration(YXmlItem*) {}

void YStyle::Load(YWindows* instance)
{
    windows = instance;
}

bool YStyle::Configure(YControl*)
{
    return false;
}

uint8_t YStyle::GetTextShadowAlpha(YControl*)
{
    return 255;
}

int32_t YStyle::ScaleX(int32_t value)
{
    return value;
}

int32_t YStyle::ScaleY(int32_t value)
{
    return value;
}

YRenderer* YStyle::GetRenderer(YControl*)
{
    return renderer;
}

void YStyle::GetWindowShape(YControl*, YAlphaMask&) {}
