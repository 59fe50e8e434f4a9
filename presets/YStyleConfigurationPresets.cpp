#include "presets/YStyleConfigurationPresets.h"

#include <memory>

#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "graphics/YColor.h"
#include "gui/controls/YStyleConfiguration.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YStyle.h"
#include "presets/YPresetPreviews.h"

namespace {

// The manager as the window sees it. Bar, Random button and menu go to the manager where it
// offers them for an owner control: the bar to the window's bar owner, the rest to the window.
template <class Manager>
class Access : public YPresetManagerAccess
{
public:
    Access(std::unique_ptr<Manager> held, YBaseStyleConfiguration* configuration)
        : manager(std::move(held)), window(configuration), owner(configuration)
    {
        manager->OnPresetLoaded.Connect(YHandlerNoAdditionals{&onPresetLoaded, 0, &YEvent<YOnNotifyParams>::Forward});
    }

    void RefreshControl() override
    {
        if (manager->RefreshControl != nullptr)
            manager->RefreshControl->UpdateLayout();
    }
    void AddPresetBar(bool compact) override { manager->AddPresetBar(window->presetBarOwner, !compact, false); }
    void AddRandomButton() override { manager->AddRandomButton(owner); }
    void ShowPresetWindow() override { manager->ShowPresetWindow(owner); }
    void ShowPresetMenu() override { manager->OpenPresetMenu(owner); }
    void Randomize() override { manager->Randomize(); }

    std::unique_ptr<Manager> manager;
    YBaseStyleConfiguration* window;
    YControl* owner;
};

} // namespace

YBitmap* YDrawStylePresetPicture(YXmlItem& element, YControl* window)
{
    YStyle* style = YPreviewStyle(window);
    const int32_t a = style != nullptr ? style->ScaleX(24) : 24;
    const int32_t b = style != nullptr ? style->ScaleY(24) : 24;
    auto picture = std::make_unique<YBitmap>(4 * a, b, false);
    for (int32_t i = 0; i < 4; ++i) {
        YColor colour;
        ParseColorAttribute(colour, element.GetAttribute(YString("value") + YString::FromInt(i)));
        picture->FillRectangle<YColorOp::Copy>(YRectangle{i * a, 0, i * a + a - 1, b - 1}, colour);
    }
    return picture.release();
}

bool YStyleConfigurationPresetTarget::DescribePreset(YXmlItem& element, YContentRef& content, YControl*)
{
    YSetPresetPicture(content, YDrawStylePresetPicture(element, window));
    return true;
}

bool YStyleConfigurationPresetTarget::StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing)
{
    return window->StorePreset(element, index, owner, replacing);
}

bool YStyleConfigurationPresetTarget::ApplyPreset(YXmlItem& element, YControl* control)
{
    return window->ApplyPreset(element, control);
}

YStyleConfigurationPresetManager::YStyleConfigurationPresetManager(YBaseStyleConfiguration* window)
    : target(window)
{
    Target = &target;
}

YPresetManagerAccess* YCreateStyleConfigurationPresetManager(const YString& prefix, YBaseStyleConfiguration* window)
{
    auto manager = std::make_unique<YStyleConfigurationPresetManager>(window);
    manager->NamePrefix = prefix;
    manager->RefreshControl = window;
    return new Access<YStyleConfigurationPresetManager>(std::move(manager), window);
}
