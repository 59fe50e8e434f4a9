#pragma once
// The common effect shell around the product: the effect-to-plug-in adapter with the shell's
// own settings (upsampling, the audition difference and eight settings snapshots A to H with
// switching, A/B compare, morphing and program-change selection) and the preset manager of
// the presets layer.
#include <atomic>
#include <cstdint>

#include "core/YString.h"
#include "core/YValueNumber.h"
#include "core/YXmlItem.h"
#include "gui/core/YEvent.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

class YControl;
class YSelector;
class YSwitcher;
struct YOnClickParams;
struct YOnNotifyParams;

// The shell is the target of its editor's handlers.
class YCorvalenAudioEffectPlugin : public YAudioEffectPluginToAudioPluginAdapter, public YEventTarget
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
    YPluginPresetManager* CreatePresetManager() override;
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
    // The selector's change handler.
    void OnPresetsSelectorChange(YOnNotifyParams*) { OnChangePreset(); }
    // Selects the snapshot (in the presets selector when there is one, without its change
    // event) and switches to it. The control bar's A to H and program changes come here.
    void SelectSnapshot(int32_t index);
    // The A/B button: back to the previous snapshot, or B before the first switch.
    void ShowPreviousSnapshot();
    void OnShowPreviousSnapshotClicked(YOnClickParams*) { ShowPreviousSnapshot(); }
    // The "Morph" button: runs the morph window modally over the editor.
    void OnPresetMorph();
    void OnPresetMorphClicked(YOnClickParams*) { OnPresetMorph(); }
    // The "copy" and "paste" buttons: the live settings (a snapshot's content) through the
    // clipboard format "YAudioPluginSettings"; pasting makes them the current snapshot's
    // live settings. Failures change nothing and show nothing.
    void CopySettingsToClipboard();
    void PasteSettingsFromClipboard();
    void OnCopyClicked(YOnClickParams*) { CopySettingsToClipboard(); }
    void OnPasteClicked(YOnClickParams*) { PasteSettingsFromClipboard(); }
    // GUI thread: switches to the snapshot a program change recorded, if any.
    void DeliverProgramChange();

    // --- Upsampling ---
    // The upsampling value to the block pipeline.
    void UpdateUpsamplingFactor();
    void OnUpsamplingChange(YOnNotifyParams*);

    // The live settings into the current snapshot's item (cleared first).
    void RefreshCurrentSnapshot();
    // A shell of the same product, made as instances are made but never given to a host; null
    // when its effect cannot be created. The caller owns it.
    YCorvalenAudioEffectPlugin* CreateScratchShell() const;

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
    // The factor the user chose, 1 to 16.
    int32_t upsamplingNumber = 1;
    YValueNumber<int, int, 1, 0> upsamplingValue;
    // Non-zero: host parameter indices as the earlier versions assigned them.
    uint8_t automationCompatibilityMode = 1;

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
