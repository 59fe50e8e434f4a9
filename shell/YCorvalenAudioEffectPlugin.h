#pragma once
// The common effect shell around the product: the effect-to-plug-in adapter with the shell's
// own settings (upsampling, the audition difference and eight settings snapshots) and the
// preset manager of the presets layer.
#include <cstdint>
#include <memory>

#include "core/YString.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

template <class T>
struct YOnItemParams;
struct YOnNotifyParams;
class YCaptionButton;
class YControl;
class YMenu;

class YCorvalenAudioEffectPlugin : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    static constexpr int32_t SnapshotCount = 8;
    // The editor control (YCustomEditor.h).
    class YCustomEditor;

    YCorvalenAudioEffectPlugin();
    ~YCorvalenAudioEffectPlugin() override;

    // Creates the effect (see the adapter's Initialize), then stores the current settings as
    // snapshot 0 and copies it into snapshots 1 to 7. Nothing is thrown; HasEffect tells
    // whether the effect exists.
    void Initialize(const YString& productName, const YString& makerName, YPluginInterfaceFunction function,
                    YEditorSize minimalEditorSize);

    // The shell's keys, then the adapter's chain.
    void Store(YStoreContext& context) override;
    YPluginPresetManager* CreatePresetManager() override;
    // The shell's editor control.
    YEditor* CreateEditorControl(YControl* parent, const YString& name) override;

    // The maker's channels (menu commands 11, 12 and 14): a note posted to the maker's
    // server, a mail to its support address, the current settings sent as a test preset.
    void ContactSupport(YOnNotifyParams* params);
    void MailSupport(YOnNotifyParams* params);
    void SubmitPreset(YOnNotifyParams* params);
    // The server's page for notes and presets; the subject of a post of the kind.
    YString GetNoteAddress();
    YString GetNoteSubject(const char* kind) const;

    // The main menu of the "settings" caption button: built afresh, shown modeless; the
    // chosen entry's command runs when it closes.
    void MainMenu(YOnItemParams<YCaptionButton*>* params);
    void OnMenuCommand(YOnNotifyParams* params);
    void RunMenuCommand(int32_t command, YOnNotifyParams* params);
    // The update check against the maker's server: the newest version, or nothing when the
    // reply's first line is not "OK"; throws when the server cannot be reached or answers less.
    bool FetchNewestVersion(YString& version);
    void CheckForUpdates();
    // A new settings window in place of the one opened before.
    void OpenSettingsWindow();
    // The "ChannelMode" caption button shows the plug-in's channel mode.
    void UpdateChannelModeButton();
    // The style's configuration window; the style is then kept in "Style.cfg".
    void OnEditStyle();
    // The MIDI settings window (YMIDISettingsWindow.h), made and shown for the adapter; it
    // hides when the editor closes.
    YObject* MakeMIDISettingsWindow() override;
    void SetEditorOpen(bool open) override;

    // The page of the maker's server; empty without a server.
    YString GetServerPage(const YString& path);
    YControl* GetEditorWindow() const;

    class SettingsWindow;
    class YSpecialEventTarget;
    // The target of the shell's event handlers, made on first use.
    YSpecialEventTarget& GetEventTarget();
    std::unique_ptr<YSpecialEventTarget> eventTarget;
    YMenu* mainMenu = nullptr;
    SettingsWindow* settingsWindow = nullptr;
    YCaptionButton* channelModeButton = nullptr; // the editor's, not owned
    int32_t editorMode = 0;

    const YXmlItem& GetSnapshot(int32_t index) const { return snapshots_[index]; }
    int32_t GetCurrentSnapshot() const { return currentSnapshot_; }

private:
    YXmlItem snapshots_[SnapshotCount];
    int32_t currentSnapshot_ = 0;
};

// One plug-in instance: an effect shell around the effect of the interface function, with the
// product's names and minimal editor size; null when the effect could not be created.
YAudioPlugin* YCreateEffectShellInstance(YPluginInterfaceFunction function);
