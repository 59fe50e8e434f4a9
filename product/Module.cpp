#include "product/Module.h"

#include "system/YDocumentationIncludes.h"

void Module::Initialize()
{
    DocumentationFolder = YString("DocEffects");
    YControlDefaultFlag = true;
    YWindowsModule::Initialize();
    YDocumentationIncludeFiles->Add(YString("C:/GENDOC_MIDI.txt"));
}

YModule* YCreateModule()
{
    return new Module();
}
