/*
 * Builds the settings window as a single column of three captioned groups, filled from the shell's
 * present state, and passes each change straight back to the shell, with no apply or cancel step.
 * The handlers ignore their parameters and read the boxes kept in the window's fields. For the two
 * radio groups the position of the chosen box is the value: it is a channel mode or an index into
 * ProtectionBlockSizes, so the boxes must be added in that order. The nested surround window works
 * differently, with its boxes bound directly to the shell's channel flags.
 */
#include "shell/YSettingsWindow.h"

#include "plugin/YPluginParameterRecord.h"
#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStatics.h"
#include "gui/core/control/YDeferredDeletion.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/window/YWindows.h"
#include "presets/YPresetManagerBase.h"
#include "shell/YChannelModes.h"

namespace {

constexpr uint8_t MessageTextFlags = 24;

// The name becomes the control's name and is not translated, while the text is looked up for
// translation and then read as markup, a bold title paragraph followed by the description.
// AddOption borrows both strings, so they have to be literals or otherwise last as long as the
// program.
struct Option
{
    const char* name;
    const char* text;
};

constexpr Option OnlineExchangeOption{
    "enableonlinepresetexchange",
    "<p><b>Enable online preset exchange</b><p>This feature shares your presets and receives presets from other "
    "users."};
constexpr Option ConfirmationsOption{
    "showconfirmations", "<p><b>Show confirmations for destructive actions</b><p>Should a confirmation window be "
                         "shown when reseting settings etc.?"};
constexpr Option HighQualityOption{
    "hqupsampling",
    "<p><b>High-quality upsampling</b><p>Provides maximum quality when upsampling, but requires more CPU and induces "
    "latency."};
constexpr Option CompatibilityOption{
    "automationcompatibilitymode",
    "<p><b>Automation compatibility mode</b><p>Fixes host automation assignments. Note that it is a system global "
    "setting."};
constexpr Option TabletOption{
    "TabletMode",
    "<p><b>Tablet mode</b><p>Enables better support for tablets at the expense of worse support for mouse."};
constexpr Option SurroundOption{
    "SurroundActivated", "<p><b>Activate surround</b><p>You may disable surround for some older hosts, which do not "
                         "support surround compliant plugins."};

// Plain text without markup, since the window's constructor wraps the title and description
// itself.
struct Protection
{
    const char* title;
    const char* description;
};

// Runs parallel to ProtectionBlockSizes, so a change in the order or number of one needs the same
// change in the other. Entry 2, "High protection", goes with a block size of 32.
constexpr Protection Protections[YCorvalenAudioEffectPlugin::SettingsWindow::ProtectionCount] = {
    {"Minimal protection", "Minimal quality, minimal CPU hit."},
    {"Normal protection", "Normal quality, average CPU hit, usually good enough."},
    {"High protection", "High quality, higher CPU hit."},
    {"Very high protection", "Very high quality, very high CPU hit, artifacts very rare."},
    {"Extreme protection", "Maximum quality, extreme CPU hit, artifacts caused only by digital audio limitations."},
};

// The row is the layout (0 for 5.1, 1 for 6.1, 2 for 7.1) and the column the zero-based channel.
// For example, [1][6] is "C surround", while [0][6] is empty because 5.1 ends at column 5.
const char* const SurroundNames[3][YAudioPlugin::SurroundChannels] = {
    {"L", "R", "C", "LFe", "L surr", "R surr", "", ""},
    {"L", "R", "C", "LFe", "L surr", "R surr", "C surround", ""},
    {"L", "R", "C", "LFe", "L surr", "R surr", "L center", "R center"},
};

// A check box's title and description, read as markup.
YContentRef Stml(const YString& markup)
{
    YContentRef content = YContentRef::MakeNew();
    content->SetSTML(markup);
    return content;
}

// Creates the box inside the group but puts it in no layout. The caller does that, which lets the
// online exchange box share its row with a button.
YCheckBox* AddOption(YControl* group, const Option& option, bool checked)
{
    auto* box = new YCheckBox(group, YString::BorrowStatic(option.name),
                              Stml(YTranslate(YString::BorrowStatic(option.text))));
    *box->state.current = static_cast<int8_t>(checked ? 1 : 0);
    return box;
}

// The grid has one column, so the groups appear from top to bottom in the order of the calls. The
// returned panel is the parent for the group's boxes.
YPanel* AddGroup(YControl* window, YLayout* grid, const char* name, const char* caption)
{
    auto* group = new YPanel(window, YString::BorrowStatic(name), true);
    group->SetCaption(YTranslate(YString::BorrowStatic(caption)), 1);
    grid->AddControl(group);
    return group;
}

// Compares pointers and returns the position at which the box was added, or -1 if it is not in the
// group. The position has a meaning only because the constructor adds the boxes in the order of
// their values.
int32_t MemberIndex(const YRadioGroup& group, const YCheckBox* box)
{
    for (int32_t i = 0; i < group.members.GetCount(); ++i)
        if (group.members[i] == box)
            return i;
    return -1;
}

bool IsChecked(YCheckBox* box)
{
    return box->GetCheckState() != 0;
}

// The owner may be null, as in the surround message, which is shown without this window as its
// owner.
void ShowInformation(const char* text, YControl* owner)
{
    ShowInformationMessage(YContentRef(YTranslate(YString::BorrowStatic(text)), MessageTextFlags), owner);
}

} // namespace

// Must keep the order of the Protections table. The constructor checks a box only on an exact
// match, so a shell value of 64, for instance, would leave all five boxes unchecked.
const int32_t YCorvalenAudioEffectPlugin::SettingsWindow::ProtectionBlockSizes[ProtectionCount] = {2048, 256, 32, 8,
                                                                                                    1};

// Takes a zero-based channel and answers an empty string for indices outside the table, so callers
// need no range check. Layout 2 with channel 7 gives "R center", layout 3 gives an empty string.
const char* SurroundChannelName(int32_t layout, int32_t channel)
{
    if (layout < 0 || layout > 2 || channel < 0 || channel >= YAudioPlugin::SurroundChannels)
        return "";
    return SurroundNames[layout][channel];
}

// The shell must not be null, as it is read throughout the constructor, and it has to outlive the
// window, which keeps the bare pointer for its handlers.
YCorvalenAudioEffectPlugin::SettingsWindow::SettingsWindow(YCorvalenAudioEffectPlugin* settingsShell)
    : YWindow(nullptr, YString("Settings"), YTranslate(YString("Settings")), 0), shell(settingsShell),
      channelModes(std::make_unique<YRadioGroup>()), protections(std::make_unique<YRadioGroup>())
{
    auto* grid = new YLayoutGrid(this, 1, 0);

    YPanel* general = AddGroup(this, grid, "general", "General settings");
    // The cast gives null when the shell's manager is of another type, and the box then starts
    // unchecked. A non-empty exchange address is what counts as switched on here, not the stored
    // setting.
    auto* manager = dynamic_cast<YPresetManagerBase*>(shell->GetPresetManager());
    onlineExchange = AddOption(general, OnlineExchangeOption, manager != nullptr && !manager->ExchangeAddress.IsEmpty());
    auto* exchangeRow = new YLayoutTop(general);
    exchangeRow->AddControl(onlineExchange);
    auto* exchangeNow = new YButton(general, YString("onlinepresetexchangenow"),
                                    YContentRef(YTranslate(YString("Exchange now!")), YContentData::DefaultTextFlags));
    exchangeNow->layoutRatioX = 0;
    exchangeNow->onClick.Connect<&SettingsWindow::OnExchangeNow>(this);
    exchangeRow->AddControl(exchangeNow);
    showConfirmations = AddOption(general, ConfirmationsOption, shell->ReadConfirmationSetting());
    highQuality = AddOption(general, HighQualityOption, shell->highQualityOversampling != 0);
    automationCompatibility = AddOption(general, CompatibilityOption, shell->automationCompatibilityMode != 0);
    tabletMode = AddOption(general, TabletOption, YTabletMode.load(std::memory_order_relaxed) != 0);
    // Read once so that the check box here and the channel group below are built from the same
    // answer.
    const bool surround = shell->ReadSurroundSetting();
    surroundActivated = AddOption(general, SurroundOption, surround);
    // The online exchange box is left out because it already sits in exchangeRow. The order of
    // this list is the order of the rows.
    for (YCheckBox* box : {showConfirmations, highQuality, automationCompatibility, tabletMode, surroundActivated})
        (new YLayoutTop(general))->AddControl(box);
    // The handlers are connected after AddOption has set the states, so filling the window does
    // not run them. Some would write settings or show a message.
    onlineExchange->onChange.Connect<&SettingsWindow::OnOnlineExchangeChanged>(this);
    showConfirmations->onChange.Connect<&SettingsWindow::OnConfirmationsChanged>(this);
    highQuality->onChange.Connect<&SettingsWindow::OnHighQualityChanged>(this);
    automationCompatibility->onChange.Connect<&SettingsWindow::OnAutomationCompatibilityChanged>(this);
    tabletMode->onChange.Connect<&SettingsWindow::OnTabletModeChanged>(this);
    surroundActivated->onChange.Connect<&SettingsWindow::OnSurroundActivatedChanged>(this);

    YPanel* channel = AddGroup(this, grid, "Channel", "Channel mode");
    const int32_t mode = shell->channelModeRequested;
    // The loop index is the mode, and adding the boxes in this order is what lets
    // OnChannelModeChanged turn a position back into a mode.
    for (int32_t i = 0; i < ChannelModeCount; ++i) {
        auto* box = new YCheckBox(channel, YString(), Stml(ChannelModeHelp(i)));
        *box->state.current = static_cast<int8_t>(i == mode ? 1 : 0);
        channelModes->Add(box);
        box->onChange.Connect<&SettingsWindow::OnChannelModeChanged>(this);
        (new YLayoutTop(channel))->AddControl(box);
    }
    // With surround off, the last mode is disabled rather than left out, so the group still has
    // one member per mode. With surround on, the group gets the button for the channel window
    // instead.
    if (!surround) {
        channelModes->members[ChannelModeCount - 1]->enabled = 0;
    } else {
        auto* button = new YButton(channel, YString("SurroundSettings"),
                                   YContentRef(YTranslate(YString("Surround settings")), YContentData::DefaultTextFlags));
        button->onClick.Connect<&SettingsWindow::OnSurroundSettings>(this);
        (new YLayoutTop(channel))->AddControl(button);
    }

    YPanel* modulator = AddGroup(this, grid, "Modulator", "Automation protection");
    // The relaxed load pairs with the relaxed store in OnAutomationProtectionChanged. It
    // guarantees a whole value but no ordering, which is enough because no other data is handed
    // over along with the number.
    const int32_t blockSize = YLoadRelaxed(shell->interpolationBlockSize);
    for (int32_t i = 0; i < ProtectionCount; ++i) {
        const YString text = YFormatter(YString("<p><b>{0}</b><p>{1}"))
                                 .Arg(YString::BorrowStatic(Protections[i].title))
                                 .Arg(YString::BorrowStatic(Protections[i].description))
                                 .ToString();
        auto* box = new YCheckBox(modulator, YString(), Stml(text));
        *box->state.current = static_cast<int8_t>(ProtectionBlockSizes[i] == blockSize ? 1 : 0);
        protections->Add(box);
        box->onChange.Connect<&SettingsWindow::OnAutomationProtectionChanged>(this);
        (new YLayoutTop(modulator))->AddControl(box);
    }
}

// C++ destroys the members before the YWindow base. Children left to the base would outlive the
// two groups held by the unique pointers, so they are deleted here while the groups still exist.
YCorvalenAudioEffectPlugin::SettingsWindow::~SettingsWindow()
{
    // The boxes point at the groups: they go first.
    DeleteChildren();
}

// Stores the setting first, then applies it to the running manager if there is one of the right
// type. An empty address switches the exchange off, matching the way the constructor reads the
// state back.
void YCorvalenAudioEffectPlugin::SettingsWindow::OnOnlineExchangeChanged(YOnNotifyParams*)
{
    const bool on = IsChecked(onlineExchange);
    shell->WriteOnlinePresetExchange(on);
    if (auto* manager = dynamic_cast<YPresetManagerBase*>(shell->GetPresetManager()))
        manager->ExchangeAddress = on ? GetPresetExchangeAddress(shell->ReadServerAddress()) : YString();
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnConfirmationsChanged(YOnNotifyParams*)
{
    shell->WriteConfirmationSetting(IsChecked(showConfirmations));
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnHighQualityChanged(YOnNotifyParams*)
{
    shell->highQualityOversampling = IsChecked(highQuality) ? 1 : 0;
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnAutomationCompatibilityChanged(YOnNotifyParams*)
{
    YBusyScope busy(this);
    const bool on = IsChecked(automationCompatibility);
    // The running shell takes the new mode before the write is tried. If the write throws, the
    // error message replaces the restart notice, and the exception does not leave the handler.
    shell->automationCompatibilityMode = on ? 1 : 0;
    try {
        shell->WriteAutomationCompatibilityMode(on);
        ShowInformation("The automation compatibility mode has been changed. You need to restart the plugin in order "
                        "for the settings to change effect. Note that this setting should be disabled only if your "
                        "host does not select correct parameters after updating the plugin.",
                        this);
    } catch (const YException& e) {
        ShowErrorMessage(YContentRef(e.GetMessage(), MessageTextFlags), this);
    }
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnTabletModeChanged(YOnNotifyParams*)
{
    const bool on = IsChecked(tabletMode);
    // Two places hold the mode: the global flag, which the constructor reads when a window is
    // opened, and the shell, which is told separately.
    YTabletMode.store(on ? 1 : 0, std::memory_order_relaxed);
    shell->SetTabletMode(on ? 1 : 0);
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnSurroundActivatedChanged(YOnNotifyParams*)
{
    YBusyScope busy(this);
    shell->WriteSurroundSetting(IsChecked(surroundActivated));
    ShowInformation("Please restart your host for the settings to take effect. You may also need to make your host "
                    "rescan the plugins.",
                    nullptr);
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnChannelModeChanged(YOnNotifyParams*)
{
    // Does nothing when no box is selected or the selected one is not checked, so a notification
    // from a box being switched off changes no mode.
    YCheckBox* chosen = channelModes->selection;
    if (chosen == nullptr || !IsChecked(chosen))
        return;
    const int32_t mode = MemberIndex(*channelModes, chosen);
    // Choosing the mode already requested stops here and does not set up the processing again.
    if (mode < 0 || mode == shell->channelModeRequested)
        return;
    // InitProcessing takes no argument, so the new mode has to be in the shell before the call.
    // OnChannelModeChosen in the editor follows the same three steps.
    shell->channelModeRequested = mode;
    shell->InitProcessing();
    shell->UpdateChannelModeButton();
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnAutomationProtectionChanged(YOnNotifyParams*)
{
    YCheckBox* chosen = protections->selection;
    // No selection, an unchecked box and a box outside the group all become -1 and leave the block
    // size alone. The fourth box has position 3 and stores 8.
    const int32_t position = chosen != nullptr && IsChecked(chosen) ? MemberIndex(*protections, chosen) : -1;
    if (position >= 0 && position < ProtectionCount)
        YStoreRelaxed(shell->interpolationBlockSize, ProtectionBlockSizes[position]);
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnSurroundSettings(YOnClickParams*)
{
    YBusyScope busy(this);
    // The window lives on the stack, which works because a modal window is finished with before
    // this handler returns.
    SurroundSettingsWindow window(shell);
    window.ShowModal(this);
}

void YCorvalenAudioEffectPlugin::SettingsWindow::OnExchangeNow(YOnClickParams*)
{
    YBusyScope busy(this);
    OnExchangePresetsNow(*shell, this);
}

YCorvalenAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow::SurroundSettingsWindow(
    YCorvalenAudioEffectPlugin* settingsShell)
    : YWindow(nullptr, YString("SurroundSettings"), YTranslate(YString("Surround settings")), 0), shell(settingsShell)
{
    auto* panel = new YPanel(this, YString("EnabledChannels"), true);
    SetClientControl(panel);
    auto* grid = new YLayoutGrid(panel, 5, 0);
    // The shown text is borrowed, which suits the literals passed here and those returned by
    // SurroundChannelName.
    auto text = [panel](const YString& cellName, const char* shown) {
        return new YStatic(panel, cellName, YContentRef(YString::BorrowStatic(shown), YContentData::DefaultTextFlags),
                           false);
    };
    // Fills the heading cell above the check boxes, so that "Channel" stands over the numbers.
    grid->AddControl(new YSpacer(panel, YString(), 0, 0));
    grid->AddControl(text(YString("Number"), "Channel"));
    for (const char* layout : {"5.1", "6.1", "7.1"})
        grid->AddControl(text(YString::BorrowStatic(layout), layout));
    // Gives each cell its own name, such as "613" for channel 3 in 6.1. The order must match the
    // headings above and the rows of SurroundNames.
    static const char* const LayoutPrefixes[3] = {"51", "61", "71"};
    for (int32_t n = 1; n <= SurroundChannels; ++n) {
        const YString number = YString::FromInt(n);
        // The box works directly on the shell's flag for this channel, so a click changes the flag
        // without any copying in the handler. The shell's array must therefore outlive the box.
        // Numbers count from 1 and the array from 0, so channel 7 uses element 6.
        auto* box = new YCheckBox(panel, YString("check") + number,
                                  reinterpret_cast<int8_t*>(&shell->surroundEnablesRequested[n - 1]));
        box->onChange.Connect<&SurroundSettingsWindow::OnChannelChanged>(this);
        grid->AddControl(box);
        grid->AddControl(new YStatic(panel, YString("index") + number,
                                     YContentRef(number, YContentData::DefaultTextFlags), false));
        for (int32_t layout = 0; layout < 3; ++layout)
            grid->AddControl(text(YString::BorrowStatic(LayoutPrefixes[layout]) + number,
                                  SurroundChannelName(layout, n - 1)));
    }
}

void YCorvalenAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow::OnChannelChanged(YOnNotifyParams*)
{
    // The flag needs no transfer, being bound to the box; what remains is to set up the processing
    // again with the changed channels.
    shell->InitProcessing();
}
