// The shell's part of the editor: the caption with the product and version, the "ChannelMode"
// and "settings" caption buttons, the control bar along the bottom (upsampling, "Diff", the
// snapshots A to H, A/B, "Morph", copy and paste) and the channel-mode menu.
#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "core/YValueList.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YSwitcher.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/lists/YMenu.h"
#include "presets/YPresetBar.h"
#include "presets/YPresetManagerBase.h"
#include "product/YOmbrelProduct.h"
#include "shell/YChannelModes.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YSpecialEventTarget.h"
#include "system/YModule.h"

namespace {

constexpr uint8_t TextFlags = 24;
constexpr int32_t ChannelModeButtonWidth = 36;
constexpr int32_t UpsamplingMinimalWidth = 60;

// The position is the value kept in selectedSnapshot: 0 is A and 7 is H. The value list made in
// BuildEditor is given this table and SnapshotCount, so the two must agree.
const char* const SnapshotNames[YCorvalenAudioEffectPlugin::SnapshotCount] = {"A", "B", "C", "D",
                                                                              "E", "F", "G", "H"};

// Without a loaded module the result is empty, which AddButton takes to mean that the button has
// no help.
YString Documentation(const YString& name)
{
    YModule* module = YTheModule.load();
    return module != nullptr ? module->LoadDocumentation(name) : YString();
}

YContentRef Text(const YString& text)
{
    return YContentRef(text, TextFlags);
}

// The icon is looked up by its keyword at run time, so the compiler does not catch a misspelt
// name.
YContentRef Icon(const char* name)
{
    return YContentRef::WithStdIcon(YString(), YKeywordTable<YStdIcon>::Find(YString::BorrowStatic(name)), 0);
}

// A caption button that carries its help text.
YCaptionButton* MakeCaptionButton(const char* identifier, const YString& text, const YString& help)
{
    // The button is made without a parent. BuildEditor hands it to the window through
    // AddLinkedParameter.
    auto* button = new YCaptionButton(YString::BorrowStatic(identifier), Text(text), false);
    button->helpText = help;
    return button;
}

// Buttons stand in the row in the order of the calls. The button is returned so that the caller
// can connect its click handler in the same statement or, as for "Diff", set it up further.
YButton* AddButton(YControl* bar, YLayout* row, const char* name, const YContentRef& content, const YString& help)
{
    auto* button = new YButton(bar, YString::BorrowStatic(name), content);
    button->layoutRatioX = 0;
    if (!help.IsEmpty())
        button->SetHelpText(help);
    row->AddControl(button);
    return button;
}

} // namespace

// Adds the shell's controls to an editor that must already exist, and does nothing when there is
// none or it is not a YControl. The configuration is dealt with first, then the caption, then the
// bar.
void YCorvalenAudioEffectPlugin::BuildEditor()
{
    auto* window = dynamic_cast<YControl*>(GetEditor());
    if (window == nullptr)
        return;
    // The controls are connected to this object and not to the plugin itself, so it has to live as
    // long as they can send events.
    YSpecialEventTarget& events = GetEventTarget();

    // The online exchange starts switched off for a new user.
    YXmlItem configuration;
    // Applies only when the configuration loads and has no such attribute yet. A stored choice, on
    // or off, is left as it is.
    if (LoadPluginConfiguration(configuration) && !configuration.HasAttribute(YString("OnlinePresetExchange"))) {
        configuration.SetAttribute(YString("OnlinePresetExchange"), 0);
        try {
            SavePluginConfiguration(configuration);
        } catch (const YException& e) {
            // A read-only or full data folder keeps the old file and costs no editor.
            YString path;
            // Asking for the path can throw as well, and an exception leaving this handler would
            // end BuildEditor before the caption and the bar are made. It is swallowed, and the
            // report then shows an empty path.
            try {
                path = GetPluginConfigurationPath();
            } catch (const YException&) {
                // The folder itself is what failed; the reason says so.
            }
            YDebugReport(YFormatter(YString("Could not save the configuration file {0}: {1}"))
                             .Arg(path)
                             .Arg(e.GetMessage())
                             .ToString());
        }
    }
    // Follows the default above, so a new user's setting is written before it is read. The address
    // set here is also what makes the box in the settings window start checked.
    if (ReadOnlinePresetExchange())
        if (auto* manager = dynamic_cast<YPresetManagerBase*>(GetPresetManager()))
            manager->ExchangeAddress = GetPresetExchangeAddress(ReadServerAddress());

    YContentRef title = YContentRef::MakeNew();
    title->SetSTML(YString("<p singleline=1>") + pluginName + YString(" <normal>(") +
                   YString::BorrowStatic(YOmbrelProduct::Version) + YString(")"));
    window->SetCaptionContent(title);
    window->SetHelpText(Documentation(pluginName));

    // "AAA" is only a starting text, as UpdateChannelModeButton is called below and again whenever
    // a mode is chosen.
    auto* channelMode = MakeCaptionButton("ChannelMode", YString("AAA"), Documentation(YString("FChannelMode")));
    channelMode->panelData[0] = ChannelModeButtonWidth;
    channelMode->onClick.Connect<&YSpecialEventTarget::ShowChannelModeMenu>(&events);
    window->AddLinkedParameter(channelMode);
    // Stored before the update, which is not passed the button.
    channelModeButton = channelMode;
    UpdateChannelModeButton();
    auto* settings = MakeCaptionButton("settings", YTranslate(YString("Settings")), Documentation(YString("FPluginSettings")));
    settings->SetFlag(YCaptionButton::FlagGapBefore, true);
    settings->onClick.Connect<&YSpecialEventTarget::MainMenu>(&events);
    window->AddLinkedParameter(settings);

    // The bar takes its band along the bottom before every other layout of the editor.
    auto* bar = new YContainer(window, YString("container"));
    editorBar = bar;
    auto* dock = new YLayoutBottom(window);
    // The new layout is registered at the end of the window's list and is moved to the front. With
    // three layouts already there, it goes from index 3 to 0. No other layout may be added to the
    // window between these two lines, or the wrong one would be moved.
    window->layouts.MoveItem(window->layouts.GetCount() - 1, 0);
    dock->AddControl(bar);
    // Has to remain the bar's last layout until AddLabeledRow has run, since that call puts the
    // upsampling label and switcher into the last one.
    auto* row = new YLayoutTop(bar);

    // The switcher is bound to upsamplingValue, so the plugin's field must outlive the control.
    auto* upsampling = new YSwitcher(bar, YString("upsampling"), &upsamplingValue);
    upsampling->minimalClientWidth = UpsamplingMinimalWidth;
    upsampling->layoutRatioX = 0;
    upsampling->SetHelpText(Documentation(YString("FUpsampling")));
    upsampling->onChange.Connect<&YSpecialEventTarget::OnUpsamplingChange>(&events);
    // The label and the switcher go into the bar's row, the last layout of the bar.
    bar->AddLabeledRow(Text(YTranslate(YString("Upsampling"))), upsampling);
    // Set again after AddLabeledRow, so the value holds whatever that call does to the control's
    // layout.
    upsampling->layoutRatioX = 0;
    upsamplingSwitcher = upsampling;

    YButton* diff = AddButton(bar, row, "Diff", Text(YString("Diff")), Documentation(YString("FAuditionDifference")));
    // The flag is added to those already set, and the cast is needed because the OR yields an int.
    // This button has no click handler: it switches auditionDifference through the binding below.
    diff->buttonFlags = static_cast<uint8_t>(diff->buttonFlags | YButton::FlagSwitchable);
    diff->SetStateBinding(YValueBinding<uint8_t>(&auditionDifference));

    // Links the names to selectedSnapshot. The selector receives only a raw pointer to the list,
    // so the plugin keeps the list in a member, where it outlasts this function.
    snapshotNames_ = std::make_unique<YValueList<const char*, const char* const*, int>>(
        YValueBinding<int>(&selectedSnapshot), SnapshotNames, SnapshotCount);
    auto* selector = new YSelector(bar, YString("presets"), snapshotNames_.get());
    selector->layoutRatioX = 0;
    selector->tabStop = 1;
    selector->SetHelpText(Documentation(YString("FAHPresets")));
    selector->onChange.Connect<&YSpecialEventTarget::OnChangePreset>(&events);
    row->AddControl(selector);
    presetsSelector = selector;

    AddButton(bar, row, "AH", Text(YString("A/B")),
              YTranslate(YString("<name>A/B button</name> switches between this and previous preset. You can do the "
                                 "same thing by clicking on particular preset, but this makes it easier letting you "
                                 "close your eyes and listen, hence avoiding prejudice.")))
        ->onClick.Connect<&YSpecialEventTarget::ShowPreviousSnapshot>(&events);
    AddButton(bar, row, "Morph", Icon("arrow"), Documentation(YString("FAHMorphing")))
        ->onClick.Connect<&YSpecialEventTarget::OnPresetMorph>(&events);
    AddButton(bar, row, "copy", Icon("clipboardcopy"),
              YTranslate(YString("<name><img icon=clipboardcopy> button</name> copies current settings to clipboard. "
                                 "Other presets and upsampling settings are not copied.")))
        ->onClick.Connect<&YSpecialEventTarget::CopySettingsToClipboard>(&events);
    AddButton(bar, row, "paste", Icon("clipboardpaste"),
              YTranslate(YString(
                  "<name><img icon=clipboardpaste> button</name> pastes settings from clipboard into current preset.")))
        ->onClick.Connect<&YSpecialEventTarget::PasteSettingsFromClipboard>(&events);
}

void YCorvalenAudioEffectPlugin::ShowChannelModeMenu(YOnItemParams<YCaptionButton*>*)
{
    // The menu is held in channelModeMenu because it is shown modeless: this function returns
    // before a choice is made, and OnChannelModeChosen reads the result from there.
    YMenu* menu = YReplaceHeldMenu(channelModeMenu, nullptr, YString("ChannelModeMenu"));
    for (int32_t mode = 0; mode < ChannelModeCount; ++mode) {
        YContentRef content = YContentRef::MakeNew();
        content->SetSTML(ChannelModeHelp(mode));
        // The mode is stored as the item's value, so chosenValue can be used as a mode directly.
        menu->AddItem(new YMenuItem(content, mode));
    }
    // The setting is read each time the menu opens. The last mode is only disabled, so the menu
    // lists the same modes either way.
    if (!ReadSurroundSetting())
        menu->GetItem(ChannelModeCount - 1)->SetFlag(YItemFlags::Enabled, false);
    // Connected before the menu is shown, so that its closing cannot be missed.
    menu->onClose.Connect<&YSpecialEventTarget::OnChannelModeChosen>(&GetEventTarget());
    menu->ShowModeless(GetEditorWindow());
}

void YCorvalenAudioEffectPlugin::OnChannelModeChosen()
{
    // A missing menu counts as -1, and values outside the modes are dropped, leaving the present
    // mode running.
    const int32_t mode = channelModeMenu != nullptr ? channelModeMenu->chosenValue : -1;
    if (mode < 0 || mode >= ChannelModeCount)
        return;
    // The request is set before InitProcessing and the button is updated last. Choosing the
    // current mode again also sets up the processing anew, unlike in the settings window, which
    // returns early.
    channelModeRequested = mode;
    InitProcessing();
    UpdateChannelModeButton();
}
