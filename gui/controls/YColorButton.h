#pragma once
// A button showing a colour swatch, and the colour picker button that edits its colour in a
// modal colour editor.
#include "core/YValue.h"
#include "graphics/YColor.h"
#include "gui/controls/YButton.h"

// A colour of the program, or a colour carried by the binding itself.
using YColorBinding = YValueBinding<YColor>;

inline YColorBinding BindColorValue(YColor colour)
{
    YColorBinding binding(nullptr);
    binding.fallback = colour;
    binding.set = true;
    return binding;
}

// Applies a binding to a colour storage: an outside colour replaces the one in use, a value
// is written into it, an empty binding returns to the own colour. True when the colour in use
// or its value changed.
bool ApplyColorBinding(YValueStorage<YColor>& storage, const YColorBinding& binding);

// A content size: the base size scaled by the style's resize factors.
void GetStyleScaledSize(const YControl* control, int32_t baseWidth, int32_t baseHeight, int32_t& width,
                               int32_t& height);

class YColorButton : public YButton
{
public:
    YColorButton(YControl* parent, const YString& name, const YColorBinding& binding);

    void SetColorBinding(const YColorBinding& binding);
    YColor GetColor() const { return *colour.current; }
    // Follows an open editor: the sender is a YColorEditor.
    void OnEditorChanged(YOnNotifyParams* params);

    void LoadFromXml(YXmlItem* item) override;
    void GetContentSize(int32_t& width, int32_t& height) override;
    // The colour's red, green and blue with the alpha of the state's shape colour.
    void PaintContent(YDrawer* drawer) override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    YValueStorage<YColor> colour{YColorBinding(nullptr)};
};

class YColorSelectButton : public YColorButton
{
public:
    YColorSelectButton(YControl* parentControl, const YString& buttonName, const YColorBinding& binding)
        : YColorButton(parentControl, buttonName, binding)
    {}
    static YColorSelectButton* CreateForXml(YControl* parentControl)
    {
        return new YColorSelectButton(parentControl, YString(), YColorBinding(nullptr));
    }

    // Runs the editor modally; anything but Ok restores the colour from before.
    void Click(int32_t x, int32_t y) override;
};
