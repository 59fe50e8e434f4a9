#pragma once
// The modal windows in which the user changes the look of the whole interface: the four main
// colours, loading and saving a base style's definition, colour presets, and for a textured
// style the choice among the installed styles and the size factors. Every change is applied
// to the style at once; Cancel puts the colours and sizes back as they were at the opening.
#include <cstdint>
#include <memory>

#include "core/YValueUnits.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YPresetManagerAccess.h"
#include "gui/lists/YListBox.h"

class YBaseStyle;
class YColorSelectButton;
class YPanel;
class YTexturedStyle;

class YBaseStyleConfiguration : public YControl
{
public:
    // The colour presets come through YControlServices; without them the window shows no
    // preset controls.
    // With textured set only the common part is built; the textured window adds the rest.
    YBaseStyleConfiguration(YControl* ownerWindow, YBaseStyle* configured, bool textured);
    ~YBaseStyleConfiguration() override;

    // YStyle::Configure's window run: the window on the stack, shown modally, its change flag
    // answered (YControlsStyleServices::ConfigureStyle).
    static bool Run(YControl* ownerWindow, YBaseStyle& configured, bool textured);

    // The colours of the main colour buttons into the definition, then the style reloaded and
    // every window using it refreshed. Skipped while later changes of the same button are
    // queued: a burst of a drag reloads once, with the last colour.
    void OnMainColorChanged(YOnNotifyParams* params);
    void OnCancel(YOnClickParams* params);
    void OnLoadDefinition(YOnClickParams* params);
    void OnSaveDefinition(YOnClickParams* params);

    // Preset target: "value0" to "value3" from the main colours; always true, asks no name.
    bool StorePreset(YXmlItem& element, int32_t index, YControl* promptOwner, bool replacing);
    // The main colours from "value0" to "value3" (a missing one keeps its colour), applied.
    bool ApplyPreset(YXmlItem& element, YControl* control);

    YBaseStyle* style; // not owned
    // 1 once anything was applied to the style, Cancel included.
    uint8_t changeFlag = 0;
    std::unique_ptr<YPresetManagerAccess> presetManager;
    // The style's configuration at the opening, for Cancel.
    std::unique_ptr<YXmlItem> savedConfiguration;
    YColorSelectButton* colorButtons[4] = {};
    // Where the preset bar goes: the window, or the textured window's "colors" panel.
    YControl* presetBarOwner = this;

protected:
    // The preset controls and the four labelled colour rows in a grid of 4 columns on the
    // container.
    void AddColorControls(YControl* container);
    // The main colours into the definition, reload, refresh, repaint.
    void ApplyMainColors();
    // The style reloaded, the change flagged and every window using the style re-laid out.
    void ReloadStyle();
    // The definition file dialog ("BaseStyleLoadDialog", the "yrf" filter) over the window;
    // true with the chosen file.
    bool ChooseDefinitionFile(bool save, const YString& dialogCaption, YString& path);
};

class YTexturedStyleConfiguration : public YBaseStyleConfiguration
{
public:
    YTexturedStyleConfiguration(YControl* ownerWindow, YTexturedStyle* configured);
    ~YTexturedStyleConfiguration() override;

    // The selected style and the size factors applied to the style.
    void ApplySettings(YOnNotifyParams* params);

    YStringListBox* stylesList = nullptr;
    double resizeX = 1.0;
    double resizeY = 1.0;
    std::unique_ptr<YValueStepPercents> sizeX;
    std::unique_ptr<YValueStepPercents> sizeY;
};
