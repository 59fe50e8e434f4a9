#include "gui/controls/YButton.h"

#include "core/YTranslate.h"
#include "gui/core/YLayouts.h"

namespace {

struct StandardButton
{
    const char* caption;
    int32_t modalValue;
};

constexpr StandardButton StandardButtons[] = {
    {"Ok", 1}, {"Cancel", 2}, {"Close", 2}, {"Yes", 3}, {"No", 4}, {"Process", 0},
};

} // namespace

YButton::YButton(YControl* parentControl, const YString& buttonName, int32_t kind)
    : YControl(parentControl, buttonName), standardKind(kind)
{
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(StandardButtons)))
        return;
    caption = YTranslate(YString::FromAnsiOrEmpty(StandardButtons[kind].caption));
    modalValue = StandardButtons[kind].modalValue;
}

void YWindow::AddOkCancelButtons(YControl* window, bool withCancel)
{
    auto* row = new YLayoutBottom(window);
    auto* ok = new YButton(window, YString("okbutton"), 0);
    ok->minimalClientHeight = 20;
    ok->MakeDefaultControl();
    row->AddControl(ok);
    if (withCancel)
        row->AddControl(new YButton(window, YString("cancelbutton"), 1));
}

void YWindow::AddCloseButton(YControl* window)
{
    auto* row = new YLayoutBottom(window);
    auto* close = new YButton(window, YString("closebutton"), 2);
    close->MakeDefaultControl();
    row->AddControl(close);
}
