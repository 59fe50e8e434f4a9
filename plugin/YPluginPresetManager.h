#pragma once
// The preset manager of a whole plug-in state as the plug-in framework sees it. The presets
// layer implements it (YPresetManagerBase); the plug-in reaches it only through this
// interface.
#include <cstdint>

#include "core/YString.h"
#include "plugin/YPluginParameterRecord.h"

class YContentRef;
class YControl;
class YXmlItem;

class YPluginPresetManager : public YPluginPresetRandomizer
{
public:
    // The full path of the presets file: the name prefix followed by "presets.xml" in the
    // user data folder.
    virtual YString GetPresetsFilePath() = 0;
    // Loads the preset step places after the current one (wrapping) into the target and
    // makes it the current one; false when the file holds no preset or cannot be read.
    virtual bool LoadPresetRelative(YControl* control, int32_t step) = 0;
    // Asks the user for a new preset's name (offering "Preset " and index + 1) and writes it
    // as the element's "name"; false on Cancel. Replacing keeps the name and asks nothing.
    virtual bool AskPresetName(YXmlItem& element, int32_t index, YControl* owner, bool replacing) = 0;

    // Names the presets file, its root element and the manager in the online exchange.
    YString NamePrefix;
    // Re-laid-out after every successful load; null for none. Not owned.
    YControl* RefreshControl = nullptr;
    // The position of the last loaded preset in the flat preset order; -1 when the preset
    // window found none. The owner's settings store it as "CurrentPresetIndex".
    int32_t CurrentPreset = 0;
};

// The caption of a preset in lists and menus: its "name", "Unnamed preset" for an empty
// one. False, with the content left alone, when the element has no "name" at all.
bool GetPresetCaption(YXmlItem& element, YContentRef& content);
