#include "product/editor/YOmbrelEditor.h"

#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YStatics.h"
#include "gui/core/YLayouts.h"
#include "product/YOmbrelAudioEffectPlugin.h"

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
    }
};

} // namespace

YOmbrelEditorBuilder& YTheOmbrelEditor()
{
    static OmbrelEditor editor;
    return editor;
}
