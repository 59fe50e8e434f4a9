#include "presets/YStyleConfigurationPresets.h"

#include <memory>
#include <type_traits>

#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "graphics/YColor.h"
#include "gui/controls/YStyleConfiguration.h"
#include "gui/core/YControl.h"
#include "gui/core/YStyle.h"
#include "gui/core/YWindows.h"

namespace {

// Keeps a picture alive as long as its content; the content shows it through the image
// callback.
class OwnedPicture : public YContentObject
{
public:
    explicit OwnedPicture(YBitmap* bitmap) : picture(bitmap) {}
    YContentObject* CloneContentObject() const override { return new OwnedPicture(new YBitmap(*picture)); }

    std::unique_ptr<YBitmap> picture;
};

YBitmap* PictureOf(const YContentData& content)
{
    auto* owned = dynamic_cast<OwnedPicture*>(content.drawerObject);
    return owned != nullptr ? owned->picture.get() : nullptr;
}

void GivePicture(YContentRef& content, YBitmap* picture)
{
    YContentData* data = content.MakePrivate();
    data->SetDrawerObject(new OwnedPicture(picture), true);
    // The object only owns the picture; the content draws it as its image.
    data->flags = static_cast<uint16_t>(data->flags & ~YContentFlags::CustomDrawing);
    data->SetImageCallback(&PictureOf);
}

YStyle* PictureStyle(YControl* window)
{
    if (window != nullptr)
        return window->GetStyle();
    YWindows* windows = YWindows::Get();
    return windows != nullptr ? windows->defaultStyle : nullptr;
}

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
    void AddPresetBar(bool compact) override
    {
        if constexpr (requires(Manager& m, YControl* c) { m.AddPresetBar(c, true, false); })
            manager->AddPresetBar(window->presetBarOwner, !compact, false);
    }
    void AddRandomButton() override
    {
        if constexpr (requires(Manager& m, YControl* c) { m.AddRandomButton(c); })
            manager->AddRandomButton(owner);
    }
    void ShowPresetWindow() override { manager->ShowPresetWindow(owner); }
    void ShowPresetMenu() override
    {
        if constexpr (requires(Manager& m, YControl* c) { m.OpenPresetMenu(c); })
            manager->OpenPresetMenu(owner);
    }
    void Randomize() override { manager->Randomize(); }

    std::unique_ptr<Manager> manager;
    YBaseStyleConfiguration* window;
    YControl* owner;
};

} // namespace

YBitmap* YDrawStylePresetPicture(YXmlItem& element, YControl* window)
{
    YStyle* style = PictureStyle(window);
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
    GivePicture(content, YDrawStylePresetPicture(element, window));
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
