#pragma once
// The controls' services of a test: what it does not override answers nothing (no preset
// managers, the caption's hidden commands do nothing), not the start-up's.
#include "gui/controls/YControlServices.h"
#include "support/YScopedServices.h"

class YControlServicesStandIn : public YScopedServices<YControlServices>
{
public:
    YPresetManagerAccess* CreateStyleConfigurationPresets(const YString&, YBaseStyleConfiguration*) override
    {
        return nullptr;
    }
    YPresetManagerAccess* CreateColorPresets(const YString&, YColorEditor*) override { return nullptr; }
    void OnCaptionHelpClick(YControl*) override {}
    void OnCaptionHelpRightClick(YControl*) override {}

protected:
    YControlServicesStandIn() = default;
    ~YControlServicesStandIn() = default;
};
