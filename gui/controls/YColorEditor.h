#pragma once
// The colour editor: an HSV field, channel and HSV sliders, a hexadecimal text, a palette,
// clipboard copy and paste, and colour presets when a preset manager is installed.
#include <memory>

#include "core/YValueNumber.h"
#include "graphics/YBitmap.h"
#include "gui/controls/YColorButton.h"
#include "gui/controls/YStatics.h"
#include "gui/core/control/YPresetManagerAccess.h"

class YCaptionButton;
class YCheckBox;
class YColorEditor;
class YEdit;
class YRadioGroup;
class YTracker;

// A hue, saturation and value picker: a 256 x 256 plane of two components beside a strip of
// the third; the mode says which component the strip shows (0 hue, 1 saturation, 2 value).
class YColorEditorField : public YControl
{
public:
    static constexpr int32_t PlaneSize = 256;
    static constexpr int32_t StripWidth = 24;
    static constexpr int32_t StripOffset = PlaneSize + 16;

    YColorEditorField(YControl* parent, const YString& name);

    YColor GetColor() const;
    // A grey keeps the hue, black keeps hue and saturation.
    void SetColor(YColor colour);
    void RebuildStrip();
    void RebuildPlane();

    void GetContentSize(int32_t& width, int32_t& height) override;
    void PaintContent(YDrawer* drawer) override;
    bool OnEvent(YSystemEvent* event) override;

    uint8_t hue = 0;
    uint8_t saturation = 128;
    uint8_t value = 128;
    int32_t mode = 0;
    YBitmap plane{PlaneSize, PlaneSize, true};
    YBitmap strip{StripWidth, PlaneSize, true};

private:
    void HandOver(YBitmap& bitmap);
};

class YColorEditor : public YPanel
{
public:
    // The colour presets come through YControlServices; without them the editor shows no
    // preset controls.
    static constexpr int32_t PaletteSize = 16;
    static const YColor palette[PaletteSize];

    YColorEditor(YControl* parent, const YString& name, const YColorBinding& binding);
    ~YColorEditor() override;
    static YColorEditor* CreateForXml(YControl* parentControl)
    {
        return new YColorEditor(parentControl, YString(), YColorBinding(nullptr));
    }

    // From the four channel values.
    YColor GetColor() const;
    void SetColorBinding(const YColorBinding& binding, bool updateField);
    // The preset content: "value" as RRGGBBAA.
    void StoreValue(YXmlItem& item);
    // Errors of the clipboard or of its data leave the colour as it was.
    void CopyToClipboard();
    void PasteFromClipboard();

    void OnChannelChanged(YOnNotifyParams* params);
    void OnHSVChanged(YOnNotifyParams* params);
    void OnFieldChanged(YOnNotifyParams* params);
    void OnFieldModeChosen(YOnNotifyParams* params);
    void OnPaletteColorClicked(YOnClickParams* params);
    void OnHexChanged(YOnNotifyParams* params);

    void LoadFromXml(YXmlItem* item) override;
    void GetContentSize(int32_t& width, int32_t& height) override;
    void PaintContent(YDrawer* drawer) override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    using Number = YValueNumber<int, int, 1, 0>;
    // Red, green, blue, alpha; hue, saturation, value (and a slot no control uses).
    std::unique_ptr<Number> channels[4];
    std::unique_ptr<Number> hsv[4];
    YValueStorage<YColor> colour{YColorBinding(nullptr)};
    std::unique_ptr<YRadioGroup> modeGroup;
    YArray<YCheckBox*> modeBoxes;
    YArray<YTracker*> sliders;
    YColorEditorField* field = nullptr;
    YEdit* hexEdit = nullptr;
    std::unique_ptr<YPresetManagerAccess> presetManager;

private:
    void OnCopyClicked(YOnItemParams<YCaptionButton*>* params);
    void OnPasteClicked(YOnItemParams<YCaptionButton*>* params);
    // Text events of the hex edit that the editor caused itself are not read back.
    bool settingHex_ = false;
    // While a typed text is applied the edit keeps it as typed, caret and all.
    bool applyingTypedHex_ = false;
};
