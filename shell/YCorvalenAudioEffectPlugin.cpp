#include "shell/YCorvalenAudioEffectPlugin.h"

#include "core/YBoundary.h"
#include "core/YValueList.h"
#include "core/YContentData.h"
#include "core/YFormatter.h"
#include "core/YStoreContext.h"
#include "core/YTranslate.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YSwitcher.h"
#include "gui/lists/YMenu.h"
#include "plugin/YPluginWindowServices.h"
#include "presets/YPresetManagerT.h"
#include "shell/ABCDEditor.h"
#include "shell/YCustomEditor.h"
#include "shell/YSettingsWindow.h"
#include "shell/YSpecialEventTarget.h"
#include "system/YClipboard.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// The attribute as an integer, when the item has it; a reading beyond 32 bits saturates
// rather than wrapping into the range.
bool ReadInteger(YXmlItem& item, const YString& name, int32_t& value)
{
    if (!item.HasAttribute(name))
        return false;
    value = static_cast<int32_t>(std::clamp<int64_t>(item.GetAttribute(name).ToInt64(), INT32_MIN, INT32_MAX));
    return true;
}

void ClearKeepingName(YXmlItem& item)
{
    item.ClearAttributes();
    item.Text = YString();
    item.ClearSubItems();
}

YString SnapshotItemName(int32_t index)
{
    return YString("Preset") + YString::FromInt(index);
}

} // namespace

YCorvalenAudioEffectPlugin::YCorvalenAudioEffectPlugin()
    : upsamplingValue(YValueBinding<int>(&upsamplingNumber), 1, MaxUpsamplingFactor)
{
    upsamplingValue.SetSteps(1, 10);
    upsamplingValue.SetDefault(1);
    upsamplingValue.SetDisplayFormat(YString("{0}x"));
    upsamplingFactor = upsamplingValue.GetValue();
    // New instances open with knobs unless the user chose another mode.
    defaultEditorMode = 1;
    // Every sub-block of a block keeps the block's position.
    subBlockPositionsAdvance = 0;
    YXmlItem configuration;
    LoadGlobalConfiguration(configuration);
    int32_t mode = 1;
    ReadInteger(configuration, YString("AutomationCompatibilityMode"), mode);
    automationCompatibilityMode = mode != 0 ? 1 : 0;
}

YCorvalenAudioEffectPlugin::~YCorvalenAudioEffectPlugin()
{
    // A delivery still queued must not reach a shell that is gone.
    if (YThePluginWindowServices != nullptr)
        YThePluginWindowServices->CancelPostedCalls(YPluginPostedCall{&RunProgramChangeDelivery, this});
    // While the shell's contents can still be taken down, and with no pass of the
    // automation-update thread running into them.
    StopAutomationUpdateThread();
    // The shell's own windows before the editor that owns them.
    delete settingsWindow;
    delete mainMenu;
    delete channelModeMenu;
    if (ownsControllerEditorWindow != 0)
        delete controllerEditorWindow;
    controllerEditorWindow = nullptr;
    DestroyEditor();
    // Nothing of the shell may run on the automation-update thread once its part is gone.
    ClearAutomationAdapters();
}

void YCorvalenAudioEffectPlugin::Initialize(const YString& productName, const YString& maker,
                                            YPluginInterfaceFunction function, YEditorSize minimalEditorSizeGiven)
{
    YBoundary("YCorvalenAudioEffectPlugin::Initialize", [&] {
        effectInterface_ = function;
        YAudioEffectPluginToAudioPluginAdapter::Initialize(productName, maker, function, minimalEditorSizeGiven);
        if (!HasEffect())
            return;
        currentSnapshot_ = 0;
        selectedSnapshot = 0;
        previousSnapshot_ = -1;
        // A snapshot holds the settings alone: none of the shell's keys or other snapshots.
        YStoreContext context(true, &snapshots_[0]);
        StoreSettings(context);
        for (int32_t i = 1; i < SnapshotCount; ++i)
            snapshots_[i].Assign(snapshots_[0]);
    });
}

// A failure ends at the failing key, the keys before it done. It still reaches the caller,
// as the adapter's does: the caller of a failed load puts the earlier settings back. Any other
// exception is reported here and goes on as a YException, so that no caller reports it again.
void YCorvalenAudioEffectPlugin::Store(YStoreContext& context)
{
    try {
        StoreKeys(context);
    } catch (const YException&) {
        throw;
    } catch (...) {
        YReportSystemException("Store");
        throw YException(YString("Store"), YString("The settings could not be stored."), 0);
    }
}

void YCorvalenAudioEffectPlugin::StoreKeys(YStoreContext& context)
{
    YLockGuard settingsGuard(GetSettingsLock(), -1);
    YXmlItem& item = *context.GetItem();
    if (context.IsStoring()) {
        item.SetAttribute(YString("upsampling"), upsamplingValue.GetValue());
        item.SetAttribute(YString("hqupsampling"), static_cast<int32_t>(highQualityOversampling));
        item.SetAttribute(YString("AuditionDifference"), static_cast<int32_t>(YLoadRelaxed(auditionDifference)));
        item.SetAttribute(YString("PresetIndex"), currentSnapshot_);
        // The editor's snapshot selector is bound to it.
        YStoreRelaxed(selectedSnapshot, currentSnapshot_);
        for (int32_t i = 0; i < SnapshotCount; ++i) {
            if (i == currentSnapshot_)
                continue;
            const YString name = SnapshotItemName(i);
            YXmlItem* sub = item.GetSubItem(name);
            sub->Assign(snapshots_[i]);
            sub->Name = name;
        }
    } else {
        int32_t value = 0;
        // The editor offers 1 to 16; a damaged text is held to that.
        if (ReadInteger(item, YString("upsampling"), value))
            upsamplingValue.SetValue(std::clamp(value, 1, static_cast<int32_t>(MaxUpsamplingFactor)));
        highQualityOversampling = 1;
        if (ReadInteger(item, YString("hqupsampling"), value))
            highQualityOversampling = value != 0 ? 1 : 0;
        // The controls follow on the editor's thread (UpdateEditorAfterLoad).
        YBoundary("UpdateUpsamplingFactor", [&] { SetUpsamplingFactor(upsamplingValue.GetValue()); });
        if (ReadInteger(item, YString("AuditionDifference"), value))
            YStoreRelaxed(auditionDifference, static_cast<uint8_t>(value != 0 ? 1 : 0));
        // An index no snapshot has is not taken.
        if (ReadInteger(item, YString("PresetIndex"), value) && value >= 0 && value < SnapshotCount)
            currentSnapshot_ = value;
        YStoreRelaxed(selectedSnapshot, currentSnapshot_);
        for (int32_t i = 0; i < SnapshotCount; ++i) {
            if (i == currentSnapshot_)
                continue;
            if (const YXmlItem* sub = item.FindSubItem(SnapshotItemName(i)))
                snapshots_[i].Assign(*sub);
        }
    }
    YAudioEffectPluginToAudioPluginAdapter::Store(context);
}

YPluginPresetManager* YCorvalenAudioEffectPlugin::CreatePresetManager()
{
    return new YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>(this);
}

YAudioPlugin::YEditor* YCorvalenAudioEffectPlugin::CreateEditorControl(YControl* parent, const YString& name)
{
    return new YCustomEditor(parent, name, this);
}

void YCorvalenAudioEffectPlugin::CreateEditorContents()
{
    // Contents rebuilt in a window that was arranged before are built and then sized as a new
    // window's are: arranged once complete, not by what the window knew of the old ones.
    auto* window = dynamic_cast<YCustomEditor*>(GetEditor());
    const bool live = window != nullptr && window->PauseArrangement();
    YAudioEffectPluginToAudioPluginAdapter::CreateEditorContents();
    BuildEditor();
    if (window != nullptr)
        window->ResumeArrangement(live);
    if (programChangesArmed_.load(std::memory_order_relaxed) || YThePluginWindowServices == nullptr)
        return;
    // The first post from here makes the queue entry, so that the audio thread's posts
    // find it made and allocate nothing; the delivery finds nothing to do.
    programChangePosted_.store(true, std::memory_order_relaxed);
    if (!YThePluginWindowServices->PostCall(YPluginPostedCall{&RunProgramChangeDelivery, this}))
        programChangePosted_.store(false, std::memory_order_relaxed);
    programChangesArmed_.store(true, std::memory_order_release);
}

void YCorvalenAudioEffectPlugin::DestroyEditorContents()
{
    // A rebuild builds the bar again: the old one must not stay beside it, reading values
    // that the new one replaced.
    presetsSelector = nullptr;
    upsamplingSwitcher = nullptr;
    channelModeButton = nullptr;
    delete editorBar;
    editorBar = nullptr;
    YAudioEffectPluginToAudioPluginAdapter::DestroyEditorContents();
}

// --- Program change ---

void YCorvalenAudioEffectPlugin::ForwardEvent(int32_t sampleOffset, double position, int32_t channel,
                                              int32_t program)
{
    YAudioEffectPluginToAudioPluginAdapter::ForwardEvent(sampleOffset, position, channel, program);
    if (!programChangesArmed_.load(std::memory_order_acquire) || YThePluginWindowServices == nullptr)
        return;
    pendingProgram_.store(static_cast<int32_t>(static_cast<uint32_t>(program) % SnapshotCount),
                          std::memory_order_release);
    // One delivery waits at a time; it takes the latest program when it runs.
    if (!programChangePosted_.exchange(true, std::memory_order_acq_rel) &&
        !YThePluginWindowServices->PostCall(YPluginPostedCall{&RunProgramChangeDelivery, this}))
        programChangePosted_.store(false, std::memory_order_release);
}

void YCorvalenAudioEffectPlugin::RunProgramChangeDelivery(void* context)
{
    static_cast<YCorvalenAudioEffectPlugin*>(context)->DeliverProgramChange();
}

void YCorvalenAudioEffectPlugin::DeliverProgramChange()
{
    programChangePosted_.store(false, std::memory_order_release);
    const int32_t program = pendingProgram_.exchange(-1, std::memory_order_acq_rel);
    if (program >= 0)
        SelectSnapshot(program);
}

// --- Snapshots ---

void YCorvalenAudioEffectPlugin::RefreshCurrentSnapshot()
{
    YLockGuard settingsGuard(GetSettingsLock(), -1);
    YXmlItem& item = snapshots_[currentSnapshot_];
    ClearKeepingName(item);
    YStoreContext context(true, &item);
    StoreSettings(context);
}

void YCorvalenAudioEffectPlugin::OnChangePreset()
{
    bool switched = false;
    YBoundary("OnChangePreset", [&] {
        YLockGuard settingsGuard(GetSettingsLock(), -1);
        const int32_t target = selectedSnapshot;
        if (target == currentSnapshot_)
            return;
        if (target < 0 || target >= SnapshotCount) {
            selectedSnapshot = currentSnapshot_;
            return;
        }
        RefreshCurrentSnapshot();
        try {
            YStoreContext context(false, &snapshots_[target]);
            StoreSettings(context);
        } catch (const YException&) {
            // The current snapshot stays current and live, so that the next switch stores
            // its own settings into it, not a half-loaded other one.
            selectedSnapshot = currentSnapshot_;
            YBoundary("OnChangePreset", [&] {
                YStoreContext back(false, &snapshots_[currentSnapshot_]);
                StoreSettings(back);
            });
            throw;
        }
        previousSnapshot_ = currentSnapshot_;
        currentSnapshot_ = target;
        switched = true;
    });
    if (switched)
        SendAllParameters();
    else if (presetsSelector != nullptr && presetsSelector->GetSelection() != selectedSnapshot)
        presetsSelector->SelectItem(YValueBinding<int32_t>(selectedSnapshot), false);
}

void YCorvalenAudioEffectPlugin::SelectSnapshot(int32_t index)
{
    if (index < 0 || index >= SnapshotCount)
        return;
    if (presetsSelector != nullptr) {
        presetsSelector->SelectItem(YValueBinding<int32_t>(index), false);
        selectedSnapshot = presetsSelector->GetSelection();
    } else {
        selectedSnapshot = index;
    }
    OnChangePreset();
}

void YCorvalenAudioEffectPlugin::ShowPreviousSnapshot()
{
    const int32_t target = previousSnapshot_ < 0 ? 1 : previousSnapshot_;
    if (presetsSelector != nullptr) {
        // The selector's change event runs the switch.
        presetsSelector->SelectItem(YValueBinding<int32_t>(target), true);
        selectedSnapshot = presetsSelector->GetSelection();
        return;
    }
    selectedSnapshot = target;
    OnChangePreset();
}

void YCorvalenAudioEffectPlugin::OnPresetMorph()
{
    YBoundary("OnPresetMorph", [&] {
        RefreshCurrentSnapshot();
        YControl* owner = dynamic_cast<YControl*>(GetEditor());
        ABCDEditor window(owner, this);
        if (window.ShowModal(owner) != 1) {
            // Cancelled: the settings of the opening come back, and the host hears them.
            YStoreContext context(false, &window.savedSettings);
            StoreSettings(context);
            SendAllParameters();
            return;
        }
        if (currentSnapshot_ < 0 || currentSnapshot_ > 3)
            return;
        const YString letter = YString::FromChar(static_cast<char16_t>(u'A' + currentSnapshot_));
        YString text = YFormatter(YTranslate(YString::BorrowStatic(
                                      "Preset {0} is currently selected, which means that the changes you have made "
                                      "using ABCD morphing will replace it. ABCD morphing uses presets A,B,C and D, "
                                      "so next time you use it you would be morphing different presets, because you "
                                      "are going to change one of them.<p><p><b>Would you like to select preset E, "
                                      "so that the ABCD settings will be preseved?")))
                           .Arg(letter)
                           .ToString();
        YContentRef question = YContentRef::MakeNew();
        question->SetSTML(text);
        if (!ShowQuestionMessage(question, owner, true, YString()))
            return;
        {
            // E takes the morphed settings as its live ones; its item is replaced when the
            // shell next leaves it.
            YLockGuard settingsGuard(GetSettingsLock(), -1);
            currentSnapshot_ = 4;
            selectedSnapshot = 4;
        }
        if (presetsSelector != nullptr)
            presetsSelector->SelectItem(YValueBinding<int32_t>(4), false);
    });
}

void YCorvalenAudioEffectPlugin::CopySettingsToClipboard()
{
    YBoundary("CopySettingsToClipboard", [&] {
        YXmlItem root;
        root.Name = YString("YAudioPluginSettings");
        YStoreContext context(true, &root);
        StoreSettings(context);
        root.CopyToClipboard(YClipboard::RegisterFormat(YString("YAudioPluginSettings")));
    });
}

void YCorvalenAudioEffectPlugin::PasteSettingsFromClipboard()
{
    bool loaded = false;
    YBoundary("PasteSettingsFromClipboard", [&] {
        YXmlItem root;
        root.Name = YString("YAudioPluginSettings");
        if (!root.PasteFromClipboard(YClipboard::RegisterFormat(YString("YAudioPluginSettings"))))
            return;
        YStoreContext context(false, &root);
        StoreSettings(context);
        loaded = true;
    });
    // The host's view follows, as after a preset.
    if (loaded)
        SendAllParameters();
}

YCorvalenAudioEffectPlugin* YCorvalenAudioEffectPlugin::CreateScratchShell() const
{
    if (effectInterface_ == nullptr)
        return nullptr;
    std::unique_ptr<YCorvalenAudioEffectPlugin> scratch(new YCorvalenAudioEffectPlugin());
    scratch->Initialize(pluginName, makerName, effectInterface_, minimalEditorSize);
    if (!scratch->HasEffect())
        return nullptr;
    return scratch.release();
}

// --- Upsampling ---

void YCorvalenAudioEffectPlugin::UpdateUpsamplingFactor()
{
    YBoundary("UpdateUpsamplingFactor", [&] {
        SetUpsamplingFactor(upsamplingValue.GetValue());
        if (upsamplingSwitcher != nullptr)
            upsamplingSwitcher->InvalidateControl();
        UpdateChannelModeButton();
    });
}

void YCorvalenAudioEffectPlugin::UpdateEditorAfterLoad()
{
    YBoundary("UpdateUpsamplingFactor", [&] {
        if (upsamplingSwitcher != nullptr)
            upsamplingSwitcher->InvalidateControl();
        UpdateChannelModeButton();
    });
}

void YCorvalenAudioEffectPlugin::OnUpsamplingChange()
{
    YBoundary("YSpecialEventTarget::OnUpsamplingChange", [&] {
        UpdateUpsamplingFactor();
        if (editorOpen.load(std::memory_order_relaxed) != 0 && GetEditor() != nullptr)
            GetEditor()->InvalidateControl();
    });
}
