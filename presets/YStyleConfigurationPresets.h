#pragma once
// The style configuration's presets ("ybasestyleconfiguration"): the four main colours of a
// style. The window stores and applies them; this layer draws their picture, four swatches
// side by side, and makes the manager the window reaches through YControlServices.
#include <cstdint>

#include "core/YContentData.h"
#include "core/YObject.h"
#include "gui/core/control/YPresetManagerAccess.h"
#include "presets/YPresetManagerT.h"

class YBaseStyleConfiguration;
class YBitmap;
class YControl;
class YXmlItem;

// Four swatches of "value0" to "value3" (opaque black where one is missing), each 24 x 24
// scaled by the window's style (the default style when it has none); the caller owns it.
YBitmap* YDrawStylePresetPicture(YXmlItem& element, YControl* window);

// The window as a preset target.
class YStyleConfigurationPresetTarget : public YObject
{
public:
    explicit YStyleConfigurationPresetTarget(YBaseStyleConfiguration* configuration) : window(configuration) {}

    // The swatches become the content's image (owned by the content); always true.
    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl* control);
    bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing);
    bool ApplyPreset(YXmlItem& element, YControl* control);

    YBaseStyleConfiguration* window; // not owned
};

// The manager over its own target.
class YStyleConfigurationPresetManager : public YPresetManagerT<YStyleConfigurationPresetTarget>
{
public:
    explicit YStyleConfigurationPresetManager(YBaseStyleConfiguration* window);

    YStyleConfigurationPresetTarget target;
};

// The manager of YBaseStyleConfiguration: the manager under the prefix, its window the
// target and the control it refreshes.
YPresetManagerAccess* YCreateStyleConfigurationPresetManager(const YString& prefix, YBaseStyleConfiguration* window);
