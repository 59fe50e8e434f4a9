// The shell's main menu and its commands: the settings windows, the per-user defaults, the
// editor mode, the update check, the maker's pages and the ways to reach the maker.
#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "core/YUrl.h"
#include "core/YXmlItem.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YMessageBox.h"
#include "gui/core/control/YDeferredDeletion.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YWindows.h"
#include "gui/lists/YMenu.h"
#include "plugin/YPluginKeywordTables.h"
#include "product/YOmbrelProduct.h"
#include "shell/YChannelModes.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YCustomEditor.h"
#include "shell/YNoteWindow.h"
#include "shell/YSettingsWindow.h"
#include "shell/YSpecialEventTarget.h"
#include "system/YFile.h"
#include "system/YHTTPStream.h"
#include "system/YMemoryStream.h"
#include "system/YModule.h"

namespace {

constexpr uint8_t MessageTextFlags = 24;
// The update check's reply is two short lines.
constexpr int64_t MaxUpdateReplyBytes = 64 * 1024;

struct Entry
{
    const char* caption;
    const char* help;
    int32_t icon;
    int32_t command;
};

int32_t Icon(const char* name)
{
    return YKeywordTable<YStdIcon>::Find(YString::BorrowStatic(name));
}

YContentRef Message(const YString& text)
{
    return YContentRef(text, MessageTextFlags);
}

YString Escaped(const YString& text)
{
    return YXmlEscapeEntities(YXmlEntityTable(), text);
}

void AddEntry(YMenu* menu, const YString& caption, const YString& help, const char* icon, int32_t command)
{
    menu->AddItem(new YMenuItem(caption, help, Icon(icon), command));
}

void AddTranslated(YMenu* menu, const char* caption, const char* help, const char* icon, int32_t command)
{
    AddEntry(menu, YTranslate(YString::BorrowStatic(caption)), YTranslate(YString::BorrowStatic(help)), icon,
             command);
}

[[noreturn]] void ThrowNoConnection()
{
    throw YException(YString(), YString("no server"), 512);
}

} // namespace

YString YCorvalenAudioEffectPlugin::GetServerPage(const YString& path)
{
    const YString server = ReadServerAddress();
    return server.IsEmpty() ? YString() : server + path;
}

YCorvalenAudioEffectPlugin::YSpecialEventTarget& YCorvalenAudioEffectPlugin::GetEventTarget()
{
    if (!eventTarget)
        eventTarget = std::make_unique<YSpecialEventTarget>(this);
    return *eventTarget;
}

YControl* YCorvalenAudioEffectPlugin::GetEditorWindow() const
{
    return dynamic_cast<YControl*>(editor);
}

void YCorvalenAudioEffectPlugin::MainMenu(YOnItemParams<YCaptionButton*>*)
{
    YControl* window = GetEditorWindow();
    try {
        YMenu* menu = YReplaceHeldMenu(mainMenu, nullptr, YString("MixerModeMenu"));
        AddTranslated(menu, "Settings",
                      "Displays plugin processing settings defining mostly audio quality and performance.", "process",
                      20);
        AddTranslated(menu, "MIDI settings", "Displays a setup for external MIDI controllers.", "process", 0);
        AddTranslated(menu, "Style", "Shows a style configuration, which defines appearance and size of the plugin.",
                      "eye", 1);
        menu->AddSeparator();
        if (window != nullptr && (window->resizableX != 0 || window->resizableY != 0))
            AddTranslated(menu, "Set default editor size",
                          "Sets current size of the GUI as default for all new instances of this plugin.", "process",
                          21);
        AddTranslated(menu, "Reset default editor size and style",
                      "Reverts to original style and default size of the GUI.", "process", 23);
        AddTranslated(menu, "Set default settings",
                      "Sets current settings as defaults which will be used everytime the plugin is open.", "process",
                      22);
        menu->AddSeparator();
        const YString modeHelp = YTranslate(YString(
            "Changes the editor mode for all instances of the plugin, the change may need restart of your host."));
        for (int32_t mode = 0; mode < YEditorModeKeywords.GetCount(); ++mode)
            AddEntry(menu, YEditorModeKeywords.NameAt(mode), modeHelp,
                     mode == editorMode ? "checkboxon" : "checkboxoff", 30 + mode);
        menu->AddSeparator();
        AddTranslated(menu, "Check for updates", "Checks Corvalen server for potential updates.", "process", 15);
        // "Home" names the address it opens: without one it has nothing to open.
        if (const YString server = ReadServerAddress(); !server.IsEmpty())
            AddEntry(menu, YTranslate(YString("Home")), YTranslate(YString("Opens ")) + Escaped(server), "www", 10);
        AddTranslated(menu, "Audio tutorials", "Opens Corvalen audio processing tutorials page.", "www", 13);
        AddTranslated(menu, "Contact support", "Lets you write a message to Corvalen.", "pencil", 11);
        AddEntry(menu, YTranslate(YString("Mail support")),
                 YTranslate(YString("Opens ")) + Escaped(ReadSupportMailAddress()) +
                     YTranslate(YString(" in your mail client.")),
                 "mail", 12);
        menu->onClose.Connect<&YSpecialEventTarget::OnMenuCommand>(&GetEventTarget());
        menu->ShowModeless(window);
    } catch (const YException& e) {
        ShowErrorMessage(Message(e.GetMessage()), window);
    }
}

void YCorvalenAudioEffectPlugin::OnMenuCommand(YOnNotifyParams* params)
{
    YMenu* menu = mainMenu;
    const int32_t command = menu != nullptr ? menu->chosenValue : -1;
    if (command < 0)
        return;
    // A command may wait in a box while the user builds the next menu: this one stays.
    YBusyScope busy(menu);
    try {
        RunMenuCommand(command, params);
    } catch (const YException& e) {
        ShowErrorMessage(Message(e.GetMessage()), GetEditorWindow());
    }
}

void YCorvalenAudioEffectPlugin::RunMenuCommand(int32_t command, YOnNotifyParams* params)
{
    YControl* window = GetEditorWindow();
    auto information = [window](const char* text) {
        ShowInformationMessage(Message(YTranslate(YString::BorrowStatic(text))), window);
    };
    auto openPage = [this](const YString& path) {
        const YString page = GetServerPage(path);
        if (!page.IsEmpty())
            YFile::ExecuteWWW(page);
    };
    switch (command) {
    case 0:
        ShowMIDISettings();
        break;
    case 1:
        OnEditStyle();
        break;
    case 10:
        openPage("/plugins/product.php?id=" + YUrlEncode(pluginName));
        break;
    case 11:
        ContactSupport(params);
        break;
    case 12:
        MailSupport(params);
        break;
    case 13:
        openPage(YString("/audiotutorials/"));
        break;
    case 14:
        SubmitPreset(params);
        break;
    case 15:
        CheckForUpdates();
        break;
    case 20:
        OpenSettingsWindow();
        break;
    case 21:
        SaveEditorSizeAsDefault();
        information("Default editor size has successfuly been set.");
        break;
    case 22:
        SetDefaultSettingsToCurrent();
        information("Default settings have successfuly been set.");
        break;
    case 23:
        if (!ShowQuestionMessage(
                Message(YTranslate(YString("Are you sure you want to reset the default editor size and style?"))),
                window, false))
            break;
        ResetDefaultSize();
        try {
            YModule* module = YTheModule.load();
            if (module != nullptr)
                YFile::Delete(YPath::CombineRelative(module->GetModuleDataPath(), YString("Style.cfg")));
        } catch (const YException&) {
            // No style file: the size alone was the default.
        }
        information("Default editor size and style has successfuly been reverted to original settings. Please "
                    "restart your host for the changes to take effect.");
        break;
    case 30:
    case 31:
    case 32:
        editorMode = command - 30;
        SetEditorMode(editorMode);
        RebuildEditor();
        break;
    default:
        break;
    }
}

bool YCorvalenAudioEffectPlugin::FetchNewestVersion(YString& version)
{
    const YString address = ReadServerAddress();
    if (address.IsEmpty())
        ThrowNoConnection();
    YString server;
    YString path;
    uint16_t port = 80;
    YSplitUrl(address + YString("/updatecheck.php"), server, path, port);
    YList<YAttribute> fields;
    fields.Add(new YAttribute(YString("cmd"), YString("check")));
    fields.Add(new YAttribute(YString("product"), pluginName));
    YHTTPStream http;
    if (http.GetTimeout() > YHTTPStream::DefaultDeadlineMs)
        http.SetTimeout(YHTTPStream::DefaultDeadlineMs);
    http.SetDeadline(YHTTPStream::DefaultDeadlineMs);
    http.Get(server, path, &fields, port);
    // An error page is no answer, whatever its body says.
    if (!http.SendRequest(1))
        throw YException(YString(), http.GetReason(), 513);
    YMemoryStream body;
    http.ReadBody(body, MaxUpdateReplyBytes);
    body.Seek(0, 0);
    if (body.ReadLineOrThrow() != YString("OK"))
        return false;
    version = body.ReadLineOrThrow();
    return true;
}

void YCorvalenAudioEffectPlugin::CheckForUpdates()
{
    YControl* window = GetEditorWindow();
    YString newest;
    bool answered = false;
    try {
        answered = FetchNewestVersion(newest);
    } catch (const YException&) {
        ShowErrorMessage(
            Message(YTranslate(YString("Couldn't connect to Corvalen server. Please check your internet connection."))),
            window);
        return;
    }
    if (!answered || newest == YString::BorrowStatic(YOmbrelProduct::Version)) {
        ShowInformationMessage(Message(YTranslate(YString("No new updates have been found."))), window);
        return;
    }
    // The server's text is shown as it is, not read as markup.
    const YString shown = ShownReplyText(newest);
    const YString question =
        YFormatter(YTranslate(YString(
                       "There is a newer version {0} available. Would you like to proceed to the download page?")))
            .Arg(shown)
            .ToString();
    if (ShowQuestionMessage(Message(question), window, true))
        YFile::ExecuteWWW(GetServerPage("/updatecheck.php?cmd=redirect&product=" + YUrlEncode(pluginName)));
}

void YCorvalenAudioEffectPlugin::OpenSettingsWindow()
{
    auto* window = new SettingsWindow(this);
    if (settingsWindow != nullptr)
        YDeleteWhenIdle(settingsWindow);
    settingsWindow = window;
    // Cleared, not left dangling, when the GUI deletes the window first.
    YPopupHolderLink<SettingsWindow>::Attach(window, &settingsWindow);
    window->onClose.Connect<&YSpecialEventTarget::OnSettingsWindowClosed>(&GetEventTarget());
    window->ShowModeless(GetEditorWindow());
}

void YCorvalenAudioEffectPlugin::UpdateChannelModeButton()
{
    if (channelModeButton == nullptr)
        return;
    const YString text = ChannelModeButtonText(YLoadRelaxed(channelModeRequested));
    if (channelModeButton->content.GetText() == text)
        return;
    channelModeButton->content = YContentRef(text, YControl::CaptionTextFlags);
    if (YControl* window = GetEditorWindow())
        window->UpdateLayout();
}

void YCorvalenAudioEffectPlugin::OnEditStyle()
{
    YControl* window = GetEditorWindow();
    YWindows* windows = YWindows::Get();
    YStyle* style = windows != nullptr ? windows->defaultStyle : nullptr;
    if (style == nullptr)
        return;
    try {
        style->Configure(window);
        YXmlItem configuration(YString("StyleConfiguration"));
        style->WriteConfiguration(&configuration);
        YModule* module = YTheModule.load();
        if (module != nullptr)
            configuration.SaveToFile(YPath::CombineRelative(module->GetModuleDataPath(), YString("Style.cfg")), false,
                                     YString("utf-8"));
        if (window != nullptr && editor != nullptr)
            ChangeEditorSize(editor->GetSize());
    } catch (const YException&) {
        // A style file that cannot be written keeps the style for this session only.
    }
}
