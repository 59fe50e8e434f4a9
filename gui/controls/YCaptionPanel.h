#pragma once
// The textured style's caption panel: a panel over a captioned control's caption strip that
// holds the standard buttons (close, maximize, minimize, collapse, help) and one button for
// each caption-button record the control links, placed afresh at every arrangement.
#include "core/YList.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YStatics.h"
#include "gui/styles/YTexturedStyle.h"

class YCaptionButton;
class YLayout;

class YTexturedCaptionInstance final : public YTexturedStyle::ControlCaptionInstance
{
public:
    // Makes the panel on the control; its buttons come with the first update.
    YTexturedCaptionInstance(YControl* control, YTexturedStyle& style);
    ~YTexturedCaptionInstance() override;
    // The style's factory.
    static YTexturedStyle::ControlCaptionInstance* Create(YControl* control, YTexturedStyle& style);

    void Update(YTexturedStyle& style, YControl* control) override;
    YControl* GetPanel() override { return panel; }
    YControl* GetRecordButton(YCaptionButton* record) override;
    void Release(YControl* control) override;

    // Owned by the control as its child.
    YPanel* panel;
    YButton* closeButton = nullptr;
    YButton* minimizeButton = nullptr;
    YButton* maximizeButton = nullptr;
    YButton* helpButton = nullptr;
    YButton* collapseButton = nullptr;
    // Buttons placed in the last update.
    int32_t buttonCount = 0;

private:
    // The handlers of the buttons and the panel; the control is the captioned one.
    class Handlers : public YEventTarget
    {
    public:
        explicit Handlers(YControl* captioned) : control(captioned) {}

        void OnMaximize(YOnClickParams* params);
        void OnMinimize(YOnClickParams* params);
        void OnHelp(YOnClickParams* params);
        void OnHelpRightClick(YOnClickParams* params);
        // Both clicks of a record's button: the record learns the switch state and fires.
        void OnRecordClick(YOnClickParams* params);
        void OnPanelDoubleClick(YOnClickParams* params);

        YControl* control;

    private:
        // Ctrl, Alt and Shift all held.
        bool AllModifiersHeld();
    };

    // Places one button at the right of those placed before it in this update, making it on
    // first need; with a gap, the 8-pixel border goes before it.
    void SetButton(YButton*& slot, bool shown, const YString& name, const YContentRef& content,
                   const YHandlerNoAdditionals& click, const YHandlerNoAdditionals& rightClick, YLayout** gap,
                   bool withGap, int32_t minimalWidth, int32_t minimalHeight);
    void UpdateRecordButton(YControl* control, YCaptionButton* record, int32_t index);
    // The panel's layouts in the order of this update's placement; the others stay behind them.
    void OrderLayouts();

    Handlers handlers_;
    YArray<YLayout*> placed_;
};
