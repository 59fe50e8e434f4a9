#include "product/editor/YOmbrelEditor.h"

#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPeakMeterControls.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "system/YSync.h"

namespace {

// Single line, vertically centred, left-aligned.
constexpr uint8_t TextLeft = 24;
constexpr int32_t FontBold = 1;

const char* const kReadHelp =
    "<name>Read button</name> enables automation read mode, in which case the plugin no longer performs analysis "
    "of the source, but is only driven by automation created using <reference>Write button</reference>. This lets "
    "you modify the leveling manually, but note that the plugin can normally be faster and more accurate, so the "
    "audio quality may potentially be inferior to the normal processing without automation.";
const char* const kWriteHelp =
    "<name>Write button</name> enables automation write mode, in which case the plugin sends the gain it performs "
    "in form of automation parameter. You may then modify it when needed and let the plugin perform the gain using "
    "the <reference>Read button</reference>. Note however, that the plugin can normally be faster and more "
    "accurate, so the audio quality may potentially be inferior to the normal processing without automation.";

// A switchable button bound to the effect's byte, in bold while on.
YButton* MakeModeButton(YControl* parent, const char* name, const char* text, uint8_t& mode, const char* help)
{
    const YContentRef content(YString::FromAnsiOrEmpty(text), TextLeft);
    auto* button = new YButton(parent, YString::FromAnsiOrEmpty(name), content);
    YContentRef bold(YString::FromAnsiOrEmpty(text), TextLeft);
    bold->fontIndex = FontBold;
    button->SetSecondContent(bold);
    button->SetFlag(YButton::FlagSwitchable, true);
    button->SetStateBinding(&mode);
    button->SetHelpText(YTranslate(YString::FromAnsiOrEmpty(help)));
    return button;
}

using MeterControls = YPeakMeterControls<YOmbrelAudioEffectPlugin::Meters>;

// The meters column. It owns the panel through which the effect asks for repaints; the
// effect lets go of the panel and the rows (editor closed) before the column is deleted.
class MetersContainer : public YContainer
{
public:
    explicit MetersContainer(YControl* parentControl) : YContainer(parentControl, YString("meters")) {}

    YPeakMeterControlPanel panel;
};

void BuildMeters(YOmbrelAudioEffectPlugin& effect, YControl* user)
{
    using Effect = YOmbrelAudioEffectPlugin;
    auto* meters = new MetersContainer(user);
    user->SetClientControl(meters);
    new YLayoutOccupyBorder(meters, 4, 4, 4, 4);
    meters->widthIsMinimalWidth = 1;
    auto* stack = new YLayoutVertical(meters);
    stack->extraSpacing = 1;
    stack->AddControl(new MeterControls::AxisdB(meters, 0, 1));
    MeterControls::PeakMeter* peaks[3] = {};
    const char* const names[3] = {"In", "Out", "Side"};
    for (int32_t slot = 0; slot < 3; ++slot) {
        peaks[slot] = new MeterControls::PeakMeter(meters, YString::FromAnsiOrEmpty(names[slot]));
        stack->AddControl(peaks[slot]);
    }
    stack->AddControl(new YSpacer(meters, YString("Spacer"), 8, 8));
    stack->AddControl(new MeterControls::AxisdBLogarithmic(meters, 0, 1, -48, 48, 12, 1));
    auto* gain = new MeterControls::GainRangeMeter(meters, YString("Gain"), -48, 48);
    stack->AddControl(gain);

    // The audio thread feeds the slots while it holds the effect's lock and the panel answers
    // attached: both change only under that lock.
    Effect::Meters& group = effect.GetMeters();
    {
        YLockGuard guard(effect.GetLockPointer(), -1);
        MeterControls::JoinSlot(group, Effect::MeterInput, peaks[0]);
        MeterControls::JoinSlot(group, Effect::MeterOutput, peaks[1]);
        MeterControls::JoinSlot(group, Effect::MeterSideChain, peaks[2]);
        MeterControls::JoinSlot(group, Effect::MeterGainRange, gain);
        YPluginProcessState* state = effect.GetInfo().state;
        meters->panel.SetOpenFlag(state != nullptr ? &state->editorOpen : nullptr);
        meters->panel.Attach(meters);
        group.control = &meters->panel;
    }
    for (Effect::Meters::Item* item : {static_cast<Effect::Meters::Item*>(peaks[0]),
                                        static_cast<Effect::Meters::Item*>(peaks[1]),
                                        static_cast<Effect::Meters::Item*>(peaks[2]),
                                        static_cast<Effect::Meters::Item*>(gain)}) {
        item->UpdateBars();
        item->Refresh();
    }
}

class OmbrelEditor : public YOmbrelEditorBuilder
{
public:
    void Build(YOmbrelAudioEffectPlugin& effect, void* userContainer) override
    {
        auto* user = static_cast<YControl*>(userContainer);
        auto* row = new YLayoutBottom(user);
        row->AddControl(new YStatic(user, YString("autolabel"), YContentRef(YString("Automation"), TextLeft), false));
        row->AddControl(MakeModeButton(user, "R", "Read", effect.AutomationRead(), kReadHelp));
        row->AddControl(MakeModeButton(user, "W", "Write", effect.AutomationWrite(), kWriteHelp));
        BuildMeters(effect, user);
    }
};

} // namespace

YOmbrelEditorBuilder& YTheOmbrelEditor()
{
    static OmbrelEditor editor;
    return editor;
}
