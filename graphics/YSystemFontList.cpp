#include "graphics/YSystemFontList.h"

constinit YImmortal<YList<YObject>> YSystemFontDescriptors;

void YClearSystemFontDescriptors()
{
    YSystemFontDescriptors->Clear(false);
}
