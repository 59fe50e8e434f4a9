/*
 * Presents an audio effect and its host object as one audio plugin: effect parameter records
 * become automation adapters, and blocks, latency and editor calls are passed through to the
 * effect. Initialize creates the host, finds the effect, builds the parameters and starts the
 * update thread last; the destructor stops that thread before it takes anything down. Preset
 * switches, random settings and settings loads may be asked for on the audio thread, so they are
 * packed into one atomic word and run later by RunPendingRequest. The effect reads adapter state
 * through a pointer to processState and shares processingDataLock, so both must outlive it.
 */
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "plugin/ParameterSpecialMainBase.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginChannelNames.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginPresetManager.h"
#include "plugin/YPluginWindowServices.h"

// Drops the entries but deletes no parameter: the table holds plain pointers, while ownership went
// to AddAutomationAdapter.
void YParameterBucketTable::Clear()
{
    for (YArray<Pair>& bucket : buckets)
        bucket.Clear();
    count = 0;
}

// The mask must match the one CreateParameters uses when it adds a pair, or entries land in one
// bucket and are sought in another. Null is a normal answer: inactive records, text records and
// groups without a switch have an index but no parameter.
ParameterBase* YParameterBucketTable::Find(int32_t recordIndex) const
{
    const YArray<Pair>& bucket = buckets[recordIndex & (BucketCount - 1)];
    for (int32_t i = 0; i < bucket.GetCount(); ++i)
        if (bucket[i].recordIndex == recordIndex)
            return bucket[i].parameter;
    return nullptr;
}

namespace {
// Being noreturn lets the default branches below end without a break, so code after those switches
// can rely on a non-null parameter.
[[noreturn]] void ThrowInvalidType()
{
    throw YException(YString(), YString("Invalid plugin parameter type."));
}
} // namespace

// Runs one pass over the fixed records and, for an effect with dynamic parameters, a second over
// furtherRecords. The lookup table is emptied first, but the list of automation adapters is not,
// so adapters from an earlier run stay until something removes them.
void YAudioEffectPluginToAudioPluginAdapter::CreateParameters(YAudioEffectPluginHost* effectHost, YPlugin* wrapped,
                                                              YParameterBucketTable& table,
                                                              YPluginParameterPanel** panelPlace,
                                                              const YString& groupName)
{
    YPluginInfo& info = *effectHost->GetInfo();
    const uint8_t timeInfo = (info.flags & YPluginInfo::FlagTimeInfo) != 0 ? 1 : 0;
    transportWanted = timeInfo;
    timeInformationWanted = timeInfo;
    // The effect locks the adapter's own processingDataLock, the same one WithAllLocks takes, so
    // changes made under WithAllLocks exclude the effect's work under that lock.
    wrapped->SetLockPointer(&processingDataLock);
    // The effect's info now points into this object. The destructor therefore deletes the host
    // before it releases what processState owns.
    info.state = &processState;
    table.Clear();
    const bool dynamic = (info.flags & YPluginInfo::FlagDynamicParameters) != 0;
    if (dynamic)
        dynamicParameters = 1;

    // The index is not reset between passes and also advances for skipped records, so it names a
    // record and not a parameter. With 10 fixed records, of which 3 are inactive, the first
    // further record still gets index 10.
    int32_t recordIndex = 0;
    YString section;
    for (int32_t pass = 0; pass < (dynamic ? 2 : 1); ++pass) {
        const int32_t count = pass == 0 ? info.recordCount : info.furtherRecords.GetCount();
        for (int32_t i = 0; i < count; ++i, ++recordIndex) {
            YPluginParameterRecord* record = pass == 0 ? &info.records[i] : info.furtherRecords[i];
            // Tested before the active flag, so an inactive record can still end the current
            // section.
            if ((record->flags[1] & YPluginParameterRecord::Flag1SectionBreak) != 0)
                section = YString();
            if ((record->flags[0] & YPluginParameterRecord::Flag0Active) == 0)
                continue;
            std::unique_ptr<ParameterBase> parameter;
            switch (record->kind) {
            // The continue belongs to the record loop, not to the switch: these kinds get no
            // parameter but keep their index.
            case YPluginParameterRecord::KindNone:
            case YPluginParameterRecord::KindText:
                continue;
            case YPluginParameterRecord::KindFloat:
                parameter = std::make_unique<ParameterFloatT<ParameterBase>>();
                break;
            case YPluginParameterRecord::KindInteger:
                parameter = std::make_unique<ParameterIntT<ParameterBase>>();
                break;
            case YPluginParameterRecord::KindEnum:
                parameter = std::make_unique<ParameterEnumT<ParameterBase>>();
                break;
            case YPluginParameterRecord::KindSwitch:
                parameter = std::make_unique<ParameterBoolT<ParameterBase>>();
                break;
            // A group names the section for the records after it, up to the next group or section
            // break. It becomes a parameter itself when it has a switch to automate, and then
            // carries its own name as section.
            case YPluginParameterRecord::KindGroup:
                section = record->name;
                if (record->groupValue.switchPlace == nullptr)
                    continue;
                parameter = std::make_unique<ParameterGroupT<ParameterBase>>();
                break;
            default:
                ThrowInvalidType();
            }
            parameter->Init(this, wrapped, panelPlace, record, recordIndex, section);
            parameter->groupName = groupName;
            // 0 for fixed records and 1 for those from furtherRecords, which tells the two sorts
            // apart once they share one adapter list.
            parameter->temporary = static_cast<uint8_t>(pass);
            YParameterBucketTable::Pair pair;
            pair.recordIndex = recordIndex;
            // The plain pointer has to be taken before release() below empties the unique_ptr. Up
            // to that release, an exception from Init still frees the parameter.
            pair.parameter = parameter.get();
            table.buckets[recordIndex & (YParameterBucketTable::BucketCount - 1)].Add(pair);
            ++table.count;
            AddAutomationAdapter(parameter.release());
        }
    }

    // Modulation sources.
    for (int32_t pass = 0; pass < (dynamic ? 2 : 1); ++pass) {
        // Fixed modulations are stored as objects and further ones as pointers, hence the
        // different access. They come after the records, so their parameters follow the ones made
        // above.
        const int32_t count = pass == 0 ? info.modulationCount : info.furtherModulations.GetCount();
        for (int32_t i = 0; i < count; ++i)
            YCreateModulationParameters(*this, wrapped, pass == 0 ? info.modulations[i] : *info.furtherModulations[i],
                                        dynamic, groupName);
    }
}

// Makes a parameter for a record that is not part of the effect's own record list. It is not
// entered in a YParameterBucketTable, so OnEffectParameterChanged cannot find it by record index.
// Groups, text and empty records are refused with an exception here, where CreateParameters would
// accept or skip them.
ParameterBaseCustom* YAudioEffectPluginToAudioPluginAdapter::CreateCustomParameter(YPluginParameterRecord* record,
                                                                                   const YString& groupName,
                                                                                   int32_t order)
{
    std::unique_ptr<ParameterBaseCustom> parameter;
    switch (record->kind) {
    case YPluginParameterRecord::KindFloat:
        parameter = std::make_unique<ParameterFloatT<ParameterBaseCustom>>();
        break;
    case YPluginParameterRecord::KindInteger:
        parameter = std::make_unique<ParameterIntT<ParameterBaseCustom>>();
        break;
    case YPluginParameterRecord::KindEnum:
        parameter = std::make_unique<ParameterEnumT<ParameterBaseCustom>>();
        break;
    case YPluginParameterRecord::KindSwitch:
        parameter = std::make_unique<ParameterBoolT<ParameterBaseCustom>>();
        break;
    default:
        ThrowInvalidType();
    }
    parameter->Init(this, record);
    parameter->groupName = groupName;
    parameter->orderKey = order;
    ParameterBaseCustom* made = parameter.get();
    AddAutomationAdapter(parameter.release());
    // Lets code that has just the record reach its parameter. The pointer does not own it; the
    // adapter list does.
    record->pointers[2] = made;
    return made;
}

// --- Construction and destruction ---

YAudioEffectPluginToAudioPluginAdapter::YAudioEffectPluginToAudioPluginAdapter()
{
    processState.settingsVersion = 0x070A00;
    // A pointer, not a copy: the value Initialize later assigns to editorMode is seen through
    // processState without another step.
    processState.editorMode = &editorMode;
    midiInputWanted = 1;
    const YString previous("Preset trigger - previous");
    const YString next("Preset trigger - next");
    presetTriggerPrevious.InitFloat(previous, previous, YString(), 0.0, 1.0, 0.0, YString());
    presetTriggerNext.InitFloat(next, next, YString(), 0.0, 1.0, 0.0, YString());
    // A random value that rose past the threshold in CheckPresetTrigger would count as a request
    // to switch presets, so both triggers are marked as not randomizable.
    for (YPluginParameterRecord* record : {&presetTriggerPrevious, &presetTriggerNext})
        record->flags[0] = static_cast<uint8_t>(record->flags[0] & ~YPluginParameterRecord::Flag0Randomizable);
}

// The order matters: first the thread that calls into this object, then posted calls, then the
// editor and adapters, then the host, and last the system and state the host refers to.
YAudioEffectPluginToAudioPluginAdapter::~YAudioEffectPluginToAudioPluginAdapter()
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::~YAudioEffectPluginToAudioPluginAdapter", [&] {
        // The thread's tick runs RunPendingRequest, which uses the effect, the presets and the
        // adapters, so it has to end before those are taken apart.
        StopAutomationUpdateThread();
        constructed_.store(false, std::memory_order_release);
        // A posted call carries a bare pointer to this object and would otherwise run on freed
        // memory.
        if (YThePluginWindowServices != nullptr)
            YThePluginWindowServices->CancelPostedCalls(GetInitProcessingGUICall());
        if (host != nullptr) {
            DestroyEditor();
            ClearAutomationAdapters();
            // Code 1: the effect deletes itself once it holds its lock.
            YAudioEffectPluginHost* owned = host;
            // Both members are cleared before the delete, so a call that comes back into the
            // adapter while the host is going finds null and takes the no-effect path; GetLatency,
            // for one, then returns 0.
            host = nullptr;
            effect = nullptr;
            delete owned;
        } else {
            ClearAutomationAdapters();
        }
    });
    delete pluginSystem_;
    pluginSystem_ = nullptr;
    delete presetManager;
    presetManager = nullptr;
    YAdapterState::ReleaseOwned(processState);
    // A settings load that was requested but never run still owns its item here.
    delete pendingSettings_.exchange(nullptr);
    if (ownsControllerEditorWindow != 0)
        delete controllerEditorWindow;
    controllerEditorWindow = nullptr;
    controllerEditor = nullptr;
}

void YAudioEffectPluginToAudioPluginAdapter::ShowMIDISettings()
{
    YBoundary("LFOEditor", [&] {
        try {
            YObject* window = MakeMIDISettingsWindow();
            if (window == nullptr)
                return;
            // The new window is made before the old one is touched, so a failure leaves the
            // current window in place. The comparison below covers getting the same window back,
            // which must not be deleted while it is still in use.
            YObject* previous = controllerEditorWindow;
            controllerEditorWindow = window;
            if (ownsControllerEditorWindow != 0 && previous != window)
                DeleteMIDISettingsWindow(previous);
        } catch (const YException&) {
            // No window this time.
        }
    });
}

// Used on destruction, before the host goes, since the adapters were set up with records that live
// in the host's info. It waits without limit for the update thread, so it must not be called from
// that thread.
void YAudioEffectPluginToAudioPluginAdapter::ClearAutomationAdapters()
{
    YBoundary("ClearAutomationAdapters", [&] {
        // A failure to stop the thread does not stop the removal.
        YBoundary("ClearAutomationAdapters", [&] {
            if (automationUpdateThread != nullptr) {
                automationUpdateThread->RequestStop();
                automationUpdateThread->Wait(-1);
            }
        });
        {
            // The refresh list would point at the adapters removed below.
            YLockGuard guard(pendingLock, -1);
            pendingEditorUpdates.Clear();
            pendingEditorUpdateCount.store(0, std::memory_order_relaxed);
        }
        // The table points at the adapters, so it is emptied before they are removed.
        parameterTable.Clear();
        // Going backwards keeps the indices still to be visited valid while the list shrinks.
        for (int32_t i = automationAdapters.GetCount() - 1; i >= 0; --i)
            automationAdapters.RemoveAt(i, automationAdapters[i]->owned == 0);
        automationAdapters.Clear();
        totalParameterCount = 0;
        visibleParameterCount = 0;
        interpolationEntries.Clear();
        interpolatedEntries.Clear();
    });
}

// Each step builds on the ones before it: parameters need the host and effect, the index needs the
// complete adapter list, and the default settings need parameters to load into. Failing to create
// the host or to find the effect in it ends the set-up with an exception.
void YAudioEffectPluginToAudioPluginAdapter::Initialize(const YString& productName, const YString& maker,
                                                        YPluginInterfaceFunction function,
                                                        YEditorSize minimalEditorSizeGiven)
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::Initialize", [&] {
        // The host keeps a reference to the system that made it, so the system lives with it.
        std::unique_ptr<YPluginSystem> system = std::make_unique<YPluginSystem>();
        YAudioEffectPluginHost* created = nullptr;
        if (system->CreateAudioEffectPluginHost(function, productName, created) != YPluginSystem::StatusDone)
            throw YException(YString(), YString("Error creating plugin."));
        // Stored before the effect is looked up, so if the cast below fails, the destructor still
        // finds the host and deletes it along with its system.
        host = created;
        delete pluginSystem_;
        pluginSystem_ = system.release();
        effect = dynamic_cast<YAudioEffectPlugin*>(host->GetPluginObject());
        if (effect == nullptr)
            throw YException(YString(), YString("Error creating plugin."));
        minimalEditorSize = minimalEditorSizeGiven;
        pluginName = productName;
        makerName = maker;
        BuildChannelNames(host->GetInfo()->inputGroups);
        InstallHostHandlers(host, 0xFFFFFFFFu);
        BuildParameters();
        presetManager = CreatePresetManager();
        if (presetManager != nullptr) {
            presetManager->NamePrefix = productName;
            presetManager->RefreshControl = nullptr;
            const YString presetsPath = presetManager->GetPresetsFilePath();
            try {
                LoadFactoryPresets(presetsPath);
            } catch (const YException& e) {
                // A damaged presets file costs the presets alone: the parameters, the default
                // settings and the rest of the set-up go on.
                YDebugReport(YFormatter(YString("Could not read the presets file {0}: {1}"))
                                 .Arg(presetsPath)
                                 .Arg(e.GetMessage())
                                 .ToString());
            }
        }
        // Controller parameters are added after the effect's own and before the index is rebuilt,
        // so that the index covers both.
        RegisterControllerParameters();
        RebuildParameterIndex();
        editorMode = GetEditorMode();
        LoadDefaultSettings();
        UpdateMaxBlockSize();
        // Set when the set-up is complete. The thread starts after this, so its first tick cannot
        // meet a half-built object.
        constructed_.store(true, std::memory_order_release);
        // Pending requests run on this thread even in a session that never opens an editor.
        StartAutomationUpdateThread();
    });
}

// The lists are emptied first so that a repeated call does not add to old names. The group size
// comes from the same call that makes the names, which keeps the two in step.
void YAudioEffectPluginToAudioPluginAdapter::BuildChannelNames(int32_t inputGroups)
{
    inputChannelNames.Clear();
    outputChannelNames.Clear();
    channelsPerGroup =
        YBuildPluginChannelNames(inputGroups, ReadSurroundSetting(), inputChannelNames, outputChannelNames);
}

// The mask goes to the effect's MIDI processor, if it has one. Initialize passes a mask with all
// 32 bits set.
void YAudioEffectPluginToAudioPluginAdapter::InstallHostHandlers(YAudioEffectPluginHost* effectHost, uint32_t mask)
{
    RouteHostRequests(*effectHost);
    effectHost->SetHandler(YPluginHost::CodeParameterChanged, &OnEffectParameterChanged);
    YPluginInfo* info = effectHost->GetInfo();
    if (info != nullptr && info->midiProcessor != nullptr) {
        info->midiProcessor->channelMask = mask;
        AddSubProcessor(info->midiProcessor);
    }
}

// A static function, because the host calls it with just itself and a number; the adapter is
// looked up from the host. The new value goes on to the outer host as automation, and after that
// the listener is told.
void YAudioEffectPluginToAudioPluginAdapter::OnEffectParameterChanged(YPluginHost* effectHost, intptr_t recordIndex)
{
    auto* self = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(YPluginRequestTarget::Find(effectHost));
    // The range is checked before narrowing to 32 bits. Without that, 0x100000002 would become 2
    // and report a change of the wrong parameter.
    if (self == nullptr || recordIndex < 0 || recordIndex > 0x7FFFFFFF)
        return;
    const int32_t index = static_cast<int32_t>(recordIndex);
    ParameterBase* parameter = self->parameterTable.Find(index);
    if (parameter != nullptr)
        self->SendAutomationToHost(parameter->firstGlobalIndex, parameter->GetValue(0));
    // Called even when the record has no parameter, so the listener also hears of changes that
    // cannot be automated.
    if (self->parameterChangedListener_ != nullptr)
        self->parameterChangedListener_(self->parameterChangedContext_, index);
}

// A null listener turns the notice off. The context is handed back unchanged and is not owned
// here, so it must stay valid for as long as the listener is set.
void YAudioEffectPluginToAudioPluginAdapter::SetParameterChangedListener(ParameterChangedListener listener,
                                                                         void* context)
{
    parameterChangedListener_ = listener;
    parameterChangedContext_ = context;
}

// Supplies the contents of the editor. While it is null, creating and destroying the contents do
// nothing.
YAdapterEditorContents* YTheAdapterEditorContents = nullptr;

void YAudioEffectPluginToAudioPluginAdapter::CreateEditorContents()
{
    if (YTheAdapterEditorContents != nullptr)
        YTheAdapterEditorContents->Create(*this);
}

void YAudioEffectPluginToAudioPluginAdapter::DestroyEditorContents()
{
    if (YTheAdapterEditorContents != nullptr)
        YTheAdapterEditorContents->Destroy(*this);
}

void YAudioEffectPluginToAudioPluginAdapter::BuildParameters()
{
    CreateParameters(host, effect, parameterTable, &parameterPanel, YString());
}

void YAudioEffectPluginToAudioPluginAdapter::DestroyTemporaryParameters()
{
    DestroyTemporaryAutomationAdapters();
}

// The index is rebuilt after the new adapters exist, and controller targets are searched for after
// that, so they refer to the new parameters.
void YAudioEffectPluginToAudioPluginAdapter::RebuildParameters()
{
    BuildParameters();
    RebuildParameterIndex();
    FindControllerTargets();
}

void YAudioEffectPluginToAudioPluginAdapter::ConnectEditors()
{
    for (int32_t i = 0; i < automationAdapters.GetCount(); ++i)
        automationAdapters[i]->ConnectEditor();
}

// --- Processing ---

template <class Body>
void YAudioEffectPluginToAudioPluginAdapter::WithAllLocks(Body body)
{
    // The order is settings, processing, editor, data, and the guards release in reverse. Code
    // that takes several of these locks has to keep this order or two threads can block each
    // other. Callers may already hold some: GenerateRandomSettingsSmart calls InitProcessing
    // inside this function, so the same thread must be able to take each lock again.
    YLockGuard settingsGuard(settingsLock, -1);
    YLockGuard processingGuard(processingLock, -1);
    YLockGuard editorGuard(editorLock, -1);
    YLockGuard dataGuard(processingDataLock, -1);
    body();
}

// Resets the processing under the locks, then updates the latency after letting them go, and
// leaves the control layout to a posted call because the caller may be the automation-update
// thread. A caller that holds the locks itself, such as GenerateRandomSettingsSmart, keeps them
// through the later steps too.
void YAudioEffectPluginToAudioPluginAdapter::InitProcessing()
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::InitProcessing", [&] {
        WithAllLocks([&] { InitProcessing_LockedPart(); });
        OnProcessingInitialized();
        UpdateLatency();
        if (editorCreated != 0 && YThePluginWindowServices != nullptr)
            YThePluginWindowServices->PostCall(GetInitProcessingGUICall());
    });
}

void YAudioEffectPluginToAudioPluginAdapter::InitProcessing_LockedPart()
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::InitProcessing_LockedPart", [&] {
        YAudioPlugin::InitProcessing();
        heldNoteCount = 0;
        processState.midSide = channelModeActive >= 3 && channelModeActive <= 5 ? 1 : 0;
        // Without an effect, the base set-up, the note count and the mid-side state above are
        // still brought up to date.
        if (effect == nullptr)
            return;
        effect->InitProcessing(processedOutputChannels, sampleRate);
        effect->UpdateParameters();
        effect->ResetValueRamps();
    });
}

// Posting and cancelling both build their call here, so the destructor cancels exactly the
// function and context that InitProcessing posted.
YPluginPostedCall YAudioEffectPluginToAudioPluginAdapter::GetInitProcessingGUICall()
{
    YPluginPostedCall call;
    call.function = &RunInitProcessingGUI;
    call.context = this;
    return call;
}

void YAudioEffectPluginToAudioPluginAdapter::RunInitProcessingGUI(void* context)
{
    static_cast<YAudioEffectPluginToAudioPluginAdapter*>(context)->InitProcessingGUI();
}

void YAudioEffectPluginToAudioPluginAdapter::InitProcessingGUI()
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::InitProcessingGUI", [&] {
        if (effect == nullptr)
            return;
        // One hold of the window lock around the whole re-layout: each control's own short
        // hold then nests, and the thread yields once at the end rather than per control.
        YSynchronizationObject* windowLock = editor != nullptr ? editor->GetWindowLock() : nullptr;
        if (windowLock == nullptr) {
            effect->InitProcessingGUI();
            return;
        }
        YSyncGuard guard(windowLock, 1, -1);
        effect->InitProcessingGUI();
    });
}

// Keeps the block size at 1 or more: a declared 512 is used as it is, while 0 or -5 becomes 1.
// With no host or info, the earlier value stands and is returned.
int32_t YAudioEffectPluginToAudioPluginAdapter::UpdateMaxBlockSize()
{
    YPluginInfo* info = host != nullptr ? host->GetInfo() : nullptr;
    if (info != nullptr) {
        const int32_t declared = YLoadRelaxed(info->maxBlockSize);
        YStoreRelaxed(maxBlockSize, declared > 0 ? declared : 1);
    }
    return YLoadRelaxed(maxBlockSize);
}

// Copies the shared sizes into plain members, so the code that uses the copies sees one steady
// value even if another thread changes the originals meanwhile.
void YAudioEffectPluginToAudioPluginAdapter::PreProcess(float** /*inputs*/, float** /*outputs*/, int32_t /*count*/,
                                                        bool /*replacing*/)
{
    maxBlockLength = YLoadRelaxed(maxBlockSize);
    interpolationBlockLength = YLoadRelaxed(interpolationBlockSize);
}

// Refreshes the transport data that Process hands to the effect. An effect that did not set the
// time-information flag is spared the query.
void YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessing(float** /*inputs*/, int32_t /*count*/)
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessing", [&] {
        if (timeInformationWanted != 0)
            GetTransportInfo(processContext);
    });
}

// Waiting updates are applied just before the effect processes, so they count from this block on.
// OnProcessed runs with or without an effect.
void YAudioEffectPluginToAudioPluginAdapter::Process(float** inputs, float** outputs, int32_t count)
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::Process", [&] {
        PrepareForProcessing(inputs, count);
        if (effect != nullptr) {
            effect->ApplyUpdateRequest();
            effect->Process(&processContext, inputs, outputs, count);
        }
        OnProcessed(outputs, count);
    });
}

void YAudioEffectPluginToAudioPluginAdapter::ProcessBypassed(float** outputs, int32_t channels, int32_t count)
{
    if (effect != nullptr)
        effect->ProcessBypassed(outputs, channels, count);
}

void YAudioEffectPluginToAudioPluginAdapter::ProcessUpdate()
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::ProcessUpdate", [&] {
        // A GUI-thread entry: a request that waits runs here if the automation-update thread
        // has not taken it yet.
        RunPendingRequest();
        if (editor != nullptr && effect != nullptr)
            effect->ProcessUpdate();
    });
}

// Fires on the rise through two thirds, not while the value stays high; rampStart holds the value
// of the previous check. Going from 0.5 to 0.7 switches once, then 0.7 to 0.8 does nothing until
// the value has dropped below the threshold again. Exactly two thirds counts as reached.
inline void YAudioEffectPluginToAudioPluginAdapter::CheckPresetTrigger(YPluginParameterRecord& record, int32_t delta)
{
    constexpr double Threshold = 2.0 / 3.0;
    const double value = YLoadRelaxed(record.floatValue.value);
    if (YLoadRelaxed(record.floatValue.rampStart) < Threshold && !(value < Threshold))
        SwitchPreset(delta);
    YStoreRelaxed(record.floatValue.rampStart, value);
}

void YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessingOnce(float** /*inputs*/, float** /*outputs*/,
                                                                      int32_t /*count*/)
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessingOnce", [&] {
        // There is one slot for a waiting request, so if both triggers rise in the same call, the
        // one checked second replaces the first and the next preset is chosen.
        CheckPresetTrigger(presetTriggerPrevious, -1);
        CheckPresetTrigger(presetTriggerNext, +1);
        // The switch itself never runs here, on the audio thread: it waits for RunPendingRequest.
    });
}

void YAudioEffectPluginToAudioPluginAdapter::UpdateParameters()
{
    if (effect != nullptr)
        effect->UpdateParameters();
}

// This and the three functions below raise a count of 0 from the base class to 1, so callers can
// count on at least one channel.
int32_t YAudioEffectPluginToAudioPluginAdapter::GetProcessedInputChannels()
{
    return std::max(YAudioPlugin::GetProcessedInputChannels(), 1);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetProcessedOutputChannels()
{
    return std::max(YAudioPlugin::GetProcessedOutputChannels(), 1);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetInputChannels()
{
    return std::max(YAudioPlugin::GetInputChannels(), 1);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetOutputChannels()
{
    return std::max(YAudioPlugin::GetOutputChannels(), 1);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetInputGroups()
{
    const int32_t groups = YAudioPlugin::GetInputGroups();
    YPluginInfo* info = host != nullptr ? host->GetInfo() : nullptr;
    return info != nullptr ? std::min(groups, info->outputGroups) : groups;
}

// With no effect to ask, each group is reported as written.
bool YAudioEffectPluginToAudioPluginAdapter::WritesInputGroup(int32_t group)
{
    return effect == nullptr || effect->WritesInputGroup(group);
}

void YAudioEffectPluginToAudioPluginAdapter::InvalidateEditor()
{
    if (editor != nullptr)
        editor->InvalidateControl();
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetLatency()
{
    return effect != nullptr ? effect->GetLatency() : 0;
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetTail()
{
    return effect != nullptr ? effect->Query105() : YAudioPlugin::GetTail();
}

void YAudioEffectPluginToAudioPluginAdapter::SetEditorOpen(bool open)
{
    YAudioPlugin::SetEditorOpen(open);
    // The effect sees this through the state pointer in its info. Relaxed order is enough for a
    // flag that publishes no other data.
    processState.editorOpen.store(open ? 1 : 0, std::memory_order_relaxed);
}

// Applies a linear gain to the first record flagged as main gain, which is kept in decibels, and
// leaves later ones alone. The factor is read, never written back. False means nothing was
// changed, either because the factor was refused or because no record carries the flag.
bool YAudioEffectPluginToAudioPluginAdapter::AdjustMainParameter(double* linearFactor, double /*value*/)
{
    // A factor that has no level in decibels changes nothing.
    if (effect == nullptr || linearFactor == nullptr || !(*linearFactor > 0.0) || !std::isfinite(*linearFactor))
        return false;
    YPluginInfo& info = effect->GetInfo();
    for (int32_t i = 0; i < info.recordCount; ++i) {
        YPluginParameterRecord& record = info.records[i];
        if ((record.flags[2] & YPluginParameterRecord::Flag2MainGain) == 0)
            continue;
        // A factor of 2 adds about 6.02 dB and 0.5 takes off the same. From -3 dB, a factor of 2
        // gives about 3.02 dB, which the clamp below may still limit.
        YStoreRelaxed(record.floatValue.value,
                      YLoadRelaxed(record.floatValue.value) + 20.0 * std::log10(*linearFactor));
        ClampParameterRecord(record);
        InvalidateEditor();
        return true;
    }
    return false;
}

void YAudioEffectPluginToAudioPluginAdapter::ClampParameterRecord(YPluginParameterRecord& record)
{
    record.ClampValue();
}

// --- Requests that leave the audio thread ---

void YAudioEffectPluginToAudioPluginAdapter::StoreRequest(PendingKind kind, uint32_t value)
{
    // The kind sits in the low 32 bits and the value in the high 32, written as one word so a
    // reader cannot pair the kind of one request with the value of another. A newer request
    // replaces one that has not run. Zero means nothing waits, so real kinds must not be 0.
    pendingRequest_.store(static_cast<uint64_t>(static_cast<uint32_t>(kind)) | (static_cast<uint64_t>(value) << 32),
                          std::memory_order_release);
}

void YAudioEffectPluginToAudioPluginAdapter::SwitchPreset(int32_t delta)
{
    // Just the sign survives: -3 becomes -1, while 5 and 0 both become 1. As an unsigned value -1
    // is 0xFFFFFFFF, and the cast in RunPendingRequest turns it back into -1.
    StoreRequest(PendingPresetSwitch, static_cast<uint32_t>(delta < 0 ? -1 : 1));
}

void YAudioEffectPluginToAudioPluginAdapter::RequestRandomSettings(double amount)
{
    // The amount is narrowed to float so that its bits fit the 32-bit value half;
    // RunPendingRequest reverses the cast.
    StoreRequest(PendingRandomSettings, std::bit_cast<uint32_t>(static_cast<float>(amount)));
}

void YAudioEffectPluginToAudioPluginAdapter::RequestRandomSettingsSmart()
{
    StoreRequest(PendingRandomSettingsSmart, 0);
}

void YAudioEffectPluginToAudioPluginAdapter::RequestSettingsLoad(YXmlItem* item)
{
    // Takes ownership of the item and deletes one that was still waiting. The item is stored
    // before the request word, so a thread that sees the request also sees the item.
    delete pendingSettings_.exchange(item, std::memory_order_acq_rel);
    StoreRequest(PendingSettingsLoad, 0);
}

YAudioEffectPluginToAudioPluginAdapter::PendingKind YAudioEffectPluginToAudioPluginAdapter::GetPendingKind() const
{
    // Looks without claiming: the request stays in place and may be taken by another thread right
    // after this returns.
    return static_cast<PendingKind>(pendingRequest_.load(std::memory_order_acquire) & 0xFFFFFFFFu);
}

// Called from both the GUI thread and the automation-update thread. Returns true when a request
// was taken up and false when there was nothing to do.
bool YAudioEffectPluginToAudioPluginAdapter::RunPendingRequest()
{
    return YBoundary("YAudioEffectPluginToAudioPluginAdapter::RunPendingRequest", false, [&] {
        // A cheap look that avoids the lock in the usual case of no request.
        if (pendingRequest_.load(std::memory_order_acquire) == 0)
            return false;
        YLockGuard runner(requestLock_, -1);
        // Taking and clearing in one step means a request runs once. A second thread that passed
        // the first check waits for the lock, then reads 0 here and returns false.
        const uint64_t request = pendingRequest_.exchange(0, std::memory_order_acq_rel);
        const auto kind = static_cast<PendingKind>(request & 0xFFFFFFFFu);
        const auto value = static_cast<uint32_t>(request >> 32);
        switch (kind) {
        case PendingPresetSwitch:
            OnPresetSwitch(static_cast<int32_t>(value));
            return true;
        case PendingRandomSettings:
            GenerateRandomSettings(std::bit_cast<float>(value));
            return true;
        case PendingRandomSettingsSmart:
            GenerateRandomSettingsSmart();
            return true;
        case PendingSettingsLoad: {
            // The item can be gone already: if a second load was requested just as the first was
            // being taken up, the first run used the newer item and the second word finds none.
            std::unique_ptr<YXmlItem> item(pendingSettings_.exchange(nullptr, std::memory_order_acq_rel));
            if (item == nullptr)
                return false;
            // The load takes the locks itself once it has read the settings.
            YLockGuard settingsGuard(settingsLock, -1);
            YStoreContext context(false, item.get());
            Store(context);
            return true;
        }
        case PendingNone:
            break;
        }
        return false;
    });
}

void YAudioEffectPluginToAudioPluginAdapter::OnAutomationUpdateTick()
{
    RunPendingRequest();
}

void YAudioEffectPluginToAudioPluginAdapter::OnPresetSwitch(int32_t delta)
{
    if (presetManager == nullptr)
        return;
    // The preset's load takes the processing locks only to apply it.
    YLockGuard settingsGuard(settingsLock, -1);
    presetManager->LoadPresetRelative(presetManager->RefreshControl, delta);
}

void YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettings(double amount)
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettings", [&] {
        // Values change as host automation changes them, while blocks go on; only the
        // set-up that follows holds the processing locks.
        YLockGuard settingsGuard(settingsLock, -1);
        for (int32_t i = 0; i < automationAdapters.GetCount(); ++i)
            automationAdapters[i]->Randomize(amount);
        // Takes settingsLock again on the same thread, then resets the effect with the new values.
        // The restart mark follows under all the locks, so it cannot change in the middle of work
        // done under them.
        InitProcessing();
        WithAllLocks([&] { interpolationRestart = 1; });
    });
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsSmart()
{
    return YBoundary("YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsSmart", 0, [&] {
        int32_t result = 0;
        YLockGuard settingsGuard(settingsLock, -1);
        if (presetManager != nullptr)
            result = presetManager->Randomize();
        // Zero, which is also the result without a preset manager, or a negative number means no
        // new settings, so the running sound is left as it is.
        if (result <= 0)
            return result;
        // Modulators, attached presets and the reset are done in one hold of the locks, so
        // processing cannot run between them on a half-changed effect.
        WithAllLocks([&] {
            if (effect != nullptr) {
                effect->RandomizeModulators();
                effect->RandomizeAttachedPresets();
            }
            InitProcessing();
            interpolationRestart = 1;
        });
        return result;
    });
}

// --- Preset owner operations ---

YString YAudioEffectPluginToAudioPluginAdapter::GetPresetCaption(const YXmlItem& element)
{
    const YString name = element.GetAttribute(YString("name"));
    return name.IsEmpty() ? YString("Unnamed preset") : name;
}

// The name is settled first. If that returns false, no settings are written into the element. The
// true passed to the context selects writing, and LoadPreset calls the same StoreSettings with
// false to read.
bool YAudioEffectPluginToAudioPluginAdapter::StorePreset(YXmlItem& element, int32_t index, YControl* owner,
                                                         bool replacing)
{
    if (presetManager == nullptr || !presetManager->AskPresetName(element, index, owner, replacing))
        return false;
    YStoreContext context(true, &element);
    StoreSettings(context);
    return true;
}

bool YAudioEffectPluginToAudioPluginAdapter::LoadPreset(YXmlItem& element)
{
    YStoreContext context(false, &element);
    StoreSettings(context);
    // Loading changes the values without host automation, so the host is told the new value of
    // each parameter afterwards.
    SendAllParameters();
    return true;
}

bool YAudioEffectPluginToAudioPluginAdapter::DescribePreset(YXmlItem& element, YContentRef& content, YControl*)
{
    // The leading :: is needed because the member GetPresetCaption, which takes one argument,
    // hides the free function of that name inside the class.
    return ::GetPresetCaption(element, content);
}

bool YAudioEffectPluginToAudioPluginAdapter::ApplyPreset(YXmlItem& element, YControl*)
{
    return LoadPreset(element);
}

void YAudioEffectPluginToAudioPluginAdapter::SendAllParameters()
{
    const int32_t count = GetParameterCount();
    for (int32_t i = 0; i < count; ++i)
        SendAutomationToHost(i, GetParameter(i));
}
