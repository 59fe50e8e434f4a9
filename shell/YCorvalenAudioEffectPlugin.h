#pragma once
// The common effect shell around the product: the effect-to-plug-in adapter with the shell's
// own settings (upsampling, the audition difference and eight settings snapshots A to H with
// switching, A/B compare, morphing and program-change selection) and the preset manager of
// the presets layer.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/YString.h"
#include "core/YValueNumber.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

template <class T>
struct YOnItemParams;
struct YOnNotifyParams;
class YCaptionButton;
class YControl;
class YMenu;
class YValueIndexed;
class YSelector;
class YSwitcher;

class YCorvalenAudioEffectPlugin : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    static constexpr int32_t SnapshotCount = 8;
    // The editor control (YCustomEditor.h).
    class YCustomEditor;
    // The "ABCD morphing" window (ABCDEditor.h).
    class ABCDEditor;

    YCorvalenAudioEffectPlugin();
    ~YCorvalenAudioEffectPlugin() override;

    // Creates the effect (see the adapter's Initialize), then stores the current settings as
    // snapshot 0 and copies it into snapshots 1 to 7. Nothing is thrown; HasEffect tells
    // whether the effect exists.
    void Initialize(const YString& productName, const YString& makerName, YPluginInterfaceFunction function,
                    YEditorSize minimalEditorSize);

    // The shell's keys, then the adapter's chain.
    void Store(YStoreContext& context) override;
    // Store's keys and the adapter's chain, without its failure handling.
    void StoreKeys(YStoreContext& context);
    void UpdateEditorAfterLoad() override;
    YPluginPresetManager* CreatePresetManager() override;
    // The GUI instance with the textured style, configured from "Style.cfg" in the data folder
    // ("Default (light)" without one); a style or instance that cannot be made shows a
    // warning and answers false.
    bool InitializeYWindows() override;
    // The shell's editor control.
    YEditor* CreateEditorControl(YControl* parent, const YString& name) override;
    // The adapter's contents; from then on program changes select snapshots.
    void CreateEditorContents() override;
    void DestroyEditorContents() override;

    // Audio thread: passes the program change on and records program mod 8 for the GUI
    // thread, which switches (once an editor has been created; before, nothing is recorded).
    // Never blocks or allocates.
    void ForwardEvent(int32_t sampleOffset, double position, int32_t channel, int32_t program) override;

    // --- Snapshots (GUI thread) ---
    // Switches the live settings to the selected snapshot when it differs from the current
    // one; the indices change only once the new snapshot has loaded.
    void OnChangePreset();
    // Selects the snapshot (in the presets selector when there is one, without its change
    // event) and switches to it. The control bar's A to H and program changes come here.
    void SelectSnapshot(int32_t index);
    // The A/B button: back to the previous snapshot, or B before the first switch.
    void ShowPreviousSnapshot();
    // The "Morph" button: runs the morph window modally over the editor.
    void OnPresetMorph();
    // The "copy" and "paste" buttons: the live settings (a snapshot's content) through the
    // clipboard format "YAudioPluginSettings"; pasting makes them the current snapshot's
    // live settings. Failures change nothing and show nothing.
    void CopySettingsToClipboard();
    void PasteSettingsFromClipboard();
    // GUI thread: switches to the snapshot a program change recorded, if any.
    void DeliverProgramChange();

    // --- Upsampling ---
    // The upsampling value to the block pipeline.
    void UpdateUpsamplingFactor();
    // The upsampling switcher's change: the factor, then the whole editor repainted.
    void OnUpsamplingChange();

    // The live settings into the current snapshot's item (cleared first).
    void RefreshCurrentSnapshot();
    // A shell of the same product, made as instances are made but never given to a host; null
    // when its effect cannot be created. The caller owns it.
    YCorvalenAudioEffectPlugin* CreateScratchShell() const;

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
    // Deferred while one of its handlers runs.
    void DeleteMIDISettingsWindow(YObject* window) override;
    void SetEditorOpen(bool open) override;

    // The shell's part of the editor after the adapter's: caption, caption buttons, the
    // control bar (YShellEditor.cpp).
    void BuildEditor();
    // The "ChannelMode" caption button's menu and its choice.
    void ShowChannelModeMenu(YOnItemParams<YCaptionButton*>* params);
    void OnChannelModeChosen();
    YMenu* channelModeMenu = nullptr;
    std::unique_ptr<YValueIndexed> snapshotNames_;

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

    const YXmlItem& GetSnapshot(int32_t index) const { return snapshots_[index]; }
    int32_t GetCurrentSnapshot() const { return currentSnapshot_; }
    int32_t GetSelectedSnapshot() const { return selectedSnapshot; }
    int32_t GetPreviousSnapshot() const { return previousSnapshot_; }

    // --- Fields the editor binds (GUI thread) ---
    // The presets selector's selection is bound here.
    int32_t selectedSnapshot = 0;
    // The editor's "presets" selector and "upsampling" switcher (the editor owns them).
    YSelector* presetsSelector = nullptr;
    YSwitcher* upsamplingSwitcher = nullptr;
    // The bar along the editor's bottom that holds them; deleted with the editor's contents.
    YControl* editorBar = nullptr;
    // The factor the user chose, 1 to 16.
    int32_t upsamplingNumber = 1;
    YValueNumber<int, int, 1, 0> upsamplingValue;

private:
    static void RunProgramChangeDelivery(void* context);

    YXmlItem snapshots_[SnapshotCount];
    int32_t currentSnapshot_ = 0;
    int32_t previousSnapshot_ = -1;
    // Set on the GUI thread once an editor exists; read by the audio thread.
    std::atomic<bool> programChangesArmed_{false};
    // The program's snapshot, -1 while none waits.
    std::atomic<int32_t> pendingProgram_{-1};
    std::atomic<bool> programChangePosted_{false};
    // What Initialize was given, for scratch shells.
    YPluginInterfaceFunction effectInterface_ = nullptr;
};

// One plug-in instance: an effect shell around the effect of the interface function, with the
// product's names and minimal editor size; null when the effect could not be created.
YAudioPlugin* YCreateEffectShellInstance(YPluginInterfaceFunction function);
