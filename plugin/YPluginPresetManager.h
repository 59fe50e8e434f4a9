#pragma once
// The preset manager of a whole plug-in state as the plug-in framework sees it. The presets
// layer implements it (YPresetManagerT); the plug-in reaches it only through this interface.
#include <cstdint>

#include "core/YString.h"
#include "plugin/YPluginParameterRecord.h"

class YControl;
class YXmlItem;

class YPluginPresetManager : public YPluginPresetRandomizer
{
public:
    // The full path of the presets file: the name prefix followed by "presets.xml" in the
    // user data folder.
    virtual YString GetPresetsFilePath() = 0;
    // Loads the preset step places after the current one (wrapping) through the owner and
    // remembers its index; false when nothing was loaded.
    virtual bool LoadPresetRelative(YControl* control, int32_t step) = 0;
    // Asks the user for a preset's name and writes it as the element's "name"; false on Cancel
    // or where no one can be asked.
    virtual bool AskPresetName(YXmlItem& element, int32_t count, YControl* parent, const YString& proposed) = 0;

    YString namePrefix;
    YControl* editorControl = nullptr; // not owned
    // Stored by the owner's settings as "CurrentPresetIndex".
    int32_t currentPresetIndex = 0;
};
