/*
 * Carries the part of a plug-in that does not depend on its effect: start-up and teardown, calls
 * out to the host adapter, the processing set-up and the answers to host queries. Settings are
 * kept as requested values, and InitProcessing turns them into the active channel mode, channel
 * counts, resamplers and delay queues that later blocks work with. Latency changes take a path of
 * their own: UpdateLatency resizes the delays and then tells the host, or hands the job to the
 * automation-update thread when called on the audio thread. Where several locks are held, the
 * order is settings, processing, editor, processing data, bypass.
 */
#include "plugin/YAudioPlugin.h"

#include <algorithm>

#include "core/YBoundary.h"
#include "plugin/YPluginWindowServices.h"
#include "system/YModule.h"

// While this is null, InitializeYWindows answers false.
YPluginWindowServices* YThePluginWindowServices = nullptr;

const YAudioPlugin::ChannelMode YAudioPlugin::ChannelModes[ChannelModeCount] = {
    {2, 2, false}, {1, 2, false}, {1, 2, false}, {1, 2, true}, {1, 2, true}, {2, 2, true}, {2, 2, true}, {8, 8, false},
};

namespace {

// Empties the queue and fills it with n zeros (no allocation when it held as many before).
void RefillWithZeros(YArrayQueue<float>& queue, int32_t n)
{
    queue.DiscardFront(queue.GetSize());
    queue.PushFill(0.0f, n);
}

// Keeps the held samples: a shorter queue is padded with zeros, a longer one drops its oldest.
void BringToSize(YArrayQueue<float>& queue, int32_t n)
{
    if (queue.GetSize() < n)
        queue.PushFill(0.0f, n - queue.GetSize());
    else if (queue.GetSize() > n)
        queue.DiscardFront(queue.GetSize() - n);
}

} // namespace

// A missing module or a YException while loading the presets leaves the plug-in without factory
// presets, but construction still completes.
YAudioPlugin::YAudioPlugin()
{
    makerName = YString("Corvalen");
    automationUpdateThread = new AutomationUpdateRequestThread(*this);
    YModule* module = YTheModule.load();
    if (module == nullptr)
        return;
    try {
        YResourceEntry* entry = module->ResourceArchive.GetResource(YString("ypresets"));
        presetsDocument.Load(entry->GetReadStream());
        CollectFactoryPresets();
    } catch (const YException&) {
        factoryPresets.Clear();
    }
}

// The automation-update thread is stopped before the automation adapters are released, so it
// cannot run while they go. The derived part is already destroyed here, so a virtual call made
// from this body reaches this class's version.
YAudioPlugin::~YAudioPlugin()
{
    DestroyEditor();
    StopAutomationUpdateThread();
    ReleaseAutomationAdapters();
    // Only resamplers that ConfigureResampler made carry the ownership flag; a pointer placed in a
    // slot without the flag is cleared but not deleted.
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (ownsResampler[slot] != 0)
            delete resamplers[slot];
        resamplers[slot] = nullptr;
    }
}

// The list holds the document's own item pointers, so presetsDocument must outlive it, and the
// list has to be collected again after another load. Only direct children named "preset" count;
// nested ones are not searched.
void YAudioPlugin::CollectFactoryPresets()
{
    factoryPresets.Clear();
    for (int32_t i = 0; i < presetsDocument.GetSubItemCount(); ++i) {
        YXmlItem* item = presetsDocument.GetSubItemAt(i);
        if (item->Name == YString("preset"))
            factoryPresets.Add(item);
    }
}

void YAudioPlugin::SendMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4])
{
    if (adapter != nullptr)
        adapter->GenerateMIDIEvent(sampleOffset, bytes);
}

void YAudioPlugin::SendAutomationToHost(int32_t index, double value)
{
    if (adapter != nullptr)
        adapter->SendAutomation(index, value);
}

void YAudioPlugin::ReportParameterChange(int32_t index, double value)
{
    if (adapter != nullptr)
        adapter->ReportParameterChange(index, value);
}

// The host is asked first: when it refuses, or there is no adapter, the editor keeps its size.
// With no editor open the answer is still true once the host has accepted.
bool YAudioPlugin::ChangeEditorSize(YEditorSize size)
{
    if (adapter == nullptr || !adapter->ChangeEditorSize(size))
        return false;
    if (editor != nullptr)
        editor->SetClientSize(size);
    return true;
}

bool YAudioPlugin::InitializeYWindows()
{
    return YBoundary("InitializeYWindows", false, [] {
        if (YThePluginWindowServices == nullptr)
            return false;
        // The instance is created only when none exists, so repeated calls do not make a second
        // one.
        return YThePluginWindowServices->HasGUIInstance() || YThePluginWindowServices->CreateGUIInstance();
    });
}

// --- Processing set-up ---

void YAudioPlugin::InitProcessing()
{
    YBoundary("YAudioPlugin::InitProcessing", [&] {
        YLockGuard editorGuard(editorLock, -1);
        YLockGuard dataGuard(processingDataLock, -1);
        YLockGuard bypassGuard(bypassLock, -1);

        // The MIDI reader uses the rate on the audio thread without these locks.
        YStoreRelaxed(sampleRate, baseSampleRate * upsamplingFactor);

        channelModeActive = channelModeRequested;
        if (channelModeActive < 0 || channelModeActive >= ChannelModeCount)
            channelModeActive = 0; // the table has no other rows
        const bool modeWrites = channelModeActive >= 1 && channelModeActive <= 6;
        copiedInputGroups = 0;
        // One bit per input group. Modes 1 to 6 set the bit of every group; in modes 0 and 7
        // WritesInputGroup decides, so writing to group 1 alone gives the value 2.
        for (int32_t g = 0; g < SlotCount / SlotsPerGroup; ++g)
            if (modeWrites || WritesInputGroup(g))
                copiedInputGroups |= 1u << g;
        processedChannelCount = ChannelModes[channelModeActive].processed;
        hostChannelCount = ChannelModes[channelModeActive].host;
        if (channelModeActive == 7) {
            activeEnableCount = 0;
            for (int32_t c = 0; c < SurroundChannels; ++c) {
                surroundEnablesActive[c] = surroundEnablesRequested[c];
                if (surroundEnablesActive[c] != 0)
                    ++activeEnableCount;
            }
            // With three surround channels enabled the processed count drops from 8 to 3; with
            // none enabled it is 0.
            processedChannelCount = std::min(processedChannelCount, activeEnableCount);
        }

        // The base versions of these queries read hostChannelCount and processedChannelCount, and
        // GetProcessedOutputChannels also reads inputChannels, so the mode comes first and the
        // order of these lines matters.
        inputChannels = GetInputChannels();
        outputChannels = GetOutputChannels();
        processedInputChannels = GetProcessedInputChannels();
        processedOutputChannels = GetProcessedOutputChannels();
        const int32_t n = std::clamp(std::max(inputChannels, outputChannels), 0, SlotsPerGroup);
        const int32_t groups = std::clamp(std::max(GetInputGroups(), GetOutputGroups()), 0, SlotCount / SlotsPerGroup);

        // Blocks up to the host's declared maximum find their buffers made.
        SizeBlockBuffers();
        // The prepared size only grows here: a host that declares 512 after 1024 leaves it at
        // 1024.
        resamplerBlockSize = std::max(resamplerBlockSize, std::min(GetMaximumBlockSize(), MaximumPreparedBlockSize));
        for (int32_t g = 0; g < groups; ++g)
            for (int32_t c = 0; c < n; ++c) {
                const int32_t slot = g * SlotsPerGroup + c;
                ConfigureResampler(slot, true);
                resamplers[slot]->Reset();
                resamplers[slot]->SetMaximumBlockSize(resamplerBlockSize);
            }

        // SizeDelayQueues reads totalLatency for the bypass queues, so it has to be set first.
        totalLatency = GetTotalLatency();
        SizeDelayQueues(true);
    });
}

void YAudioPlugin::SetUpsamplingFactor(int32_t factor)
{
    // The factor multiplies the work and the buffers of every block.
    factor = std::clamp(factor, 1, MaxUpsamplingFactor);
    // An unchanged factor returns before any lock is taken, so setting the same value again does
    // not restart processing.
    if (factor == upsamplingFactor)
        return;
    YLockGuard settingsGuard(settingsLock, -1);
    YLockGuard processingGuard(processingLock, -1);
    YLockGuard editorGuard(editorLock, -1);
    YLockGuard dataGuard(processingDataLock, -1);
    upsamplingFactor = factor;
    InitProcessing();
}

// Tells whether the last InitProcessing still matches the settings. Slots without a resampler are
// skipped, and the surround enables count only in mode 7.
bool YAudioPlugin::IsProcessingArrangedForSettings() const
{
    if (channelModeRequested != channelModeActive)
        return false;
    if (channelModeActive == 7)
        for (int32_t c = 0; c < SurroundChannels; ++c)
            if (surroundEnablesRequested[c] != surroundEnablesActive[c])
                return false;
    for (const YOversampler* resampler : resamplers)
        if (resampler != nullptr && (resampler->factor != upsamplingFactor ||
                                     resampler->firMode != (highQualityOversampling != 0) ||
                                     resampler->baseSampleRate != baseSampleRate))
            return false;
    return true;
}

int32_t YAudioPlugin::GetTotalLatency()
{
    // The factor and the resamplers change under this lock.
    YLockGuard dataGuard(processingDataLock, -1);
    return TotalLatencyHeld();
}

// Converts a latency at the upsampled rate to the host's rate and adds the resampler's own. The
// division drops the remainder: 100 samples at factor 8 become 12.
int32_t YAudioPlugin::OversampledLatency(int32_t latency)
{
    latency /= upsamplingFactor;
    // Only makes sure slot 0 exists, so the next line has an object to ask; its settings are not
    // touched.
    ConfigureResampler(0, false);
    return latency + resamplers[0]->GetLatency();
}

// A host that processes on its control thread makes both ids equal. The answer is then false, and
// such a call takes the direct path in UpdateLatency.
bool YAudioPlugin::OnAudioThread() const
{
    const std::thread::id self = std::this_thread::get_id();
    return self == audioThread.load(std::memory_order_relaxed) && self != controlThread.load(std::memory_order_relaxed);
}

void YAudioPlugin::UpdateLatency()
{
    if (OnAudioThread()) {
        // Hosts take a latency change only off the audio thread.
        if (latencyReportPending.exchange(1) == 0 && automationUpdateThread != nullptr)
            automationUpdateThread->GetWakeSemaphore().Unlock();
        return;
    }
    {
        YLockGuard dataGuard(processingDataLock, -1);
        const int32_t latency = GetTotalLatency();
        // Nothing is resized or reported for an unchanged total, which also ends the loop if the
        // host's answer leads back here.
        if (latency == lastReportedLatency)
            return;
        lastReportedLatency = latency;
        // A busy block reads the bypass delays under their own lock alone.
        YLockGuard bypassGuard(bypassLock, -1);
        FollowLatency(latency);
    }
    // With no lock held: a host may answer by setting processing up again.
    if (adapter != nullptr)
        adapter->ReportLatency();
}

void YAudioPlugin::RunPendingLatencyReport()
{
    // The flag is cleared before the work, so a request that arrives during the report sets it
    // again and is not lost.
    if (latencyReportPending.exchange(0) != 0)
        UpdateLatency();
}

void YAudioPlugin::FollowLatency(int32_t total)
{
    if (total == totalLatency)
        return;
    totalLatency = total;
    SizeDelayQueues(false);
}

// With restart the mono, surround and audition queues are emptied and refilled with zeros; without
// it they keep what samples they can. The bypass queues keep theirs in both cases. Relies on the
// channel counts and totalLatency being up to date.
void YAudioPlugin::SizeDelayQueues(bool restart)
{
    const auto size = [restart](YArrayQueue<float>& queue, int32_t n) {
        if (restart)
            RefillWithZeros(queue, n);
        else
            BringToSize(queue, n);
    };
    const int32_t n = std::clamp(std::max(inputChannels, outputChannels), 0, SlotsPerGroup);
    const int32_t groups = std::clamp(std::max(GetInputGroups(), GetOutputGroups()), 0, SlotCount / SlotsPerGroup);
    // Bypass and audition need a group on both sides: two input groups and one output group give
    // two groups for the surround queues but one here.
    const int32_t bypassGroups =
        std::clamp(std::min(GetInputGroups(), GetOutputGroups()), 0, SlotCount / SlotsPerGroup);
    // This is the value at the processing rate, not divided by the upsampling factor; only the
    // bypass queues follow totalLatency.
    const int32_t latency = GetLatency();
    if (processedChannelCount < 2) {
        for (YArrayQueue<float>& queue : monoDelayQueues)
            size(queue, latency);
        monoDelayLatency = latency;
    } else if (channelModeActive == 7 && activeEnableCount != n) {
        for (int32_t g = 0; g < groups; ++g)
            for (int32_t c = 0; c < n; ++c)
                size(surroundQueues[g * SlotsPerGroup + c], latency);
    }
    for (int32_t g = 0; g < bypassGroups; ++g)
        for (int32_t c = 0; c < n; ++c) {
            const int32_t slot = g * SlotsPerGroup + c;
            size(auditionQueues[slot], latency);
            // With a total latency of 0 bypass copies and the queues are left as they are.
            if (totalLatency > 0)
                BringToSize(bypassQueues[slot], totalLatency);
        }
}

void YAudioPlugin::MarkLatencyReport()
{
    if (latencyReportPending.exchange(1) == 0 && automationUpdateThread != nullptr)
        automationUpdateThread->GetWakeSemaphore().Unlock();
}

// Creates the slot's resampler on first use and, when asked, brings it in line with the settings.
// Each difference resets it and so discards its history; a matching resampler is left running. An
// index out of range is ignored.
void YAudioPlugin::ConfigureResampler(int32_t slot, bool configure)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    if (resamplers[slot] == nullptr) {
        resamplers[slot] = new YOversampler();
        ownsResampler[slot] = 1;
    }
    if (!configure)
        return;
    YLockGuard dataGuard(processingDataLock, -1);
    YOversampler& resampler = *resamplers[slot];
    if (resampler.factor != upsamplingFactor) {
        resampler.factor = upsamplingFactor;
        resampler.Reset();
    }
    if (resampler.firMode != (highQualityOversampling != 0)) {
        resampler.firMode = highQualityOversampling != 0;
        resampler.Reset();
    }
    if (resampler.baseSampleRate != baseSampleRate) {
        resampler.baseSampleRate = baseSampleRate;
        resampler.Reset();
    }
}

// --- Host-facing queries ---

int32_t YAudioPlugin::GetChannelCountForQueries() const
{
    // A negative count means SetChannelCounts has not supplied one yet.
    return channelCountInUse < 0 ? channelsPerGroup : channelCountInUse;
}

int32_t YAudioPlugin::GetProcessedInputChannels()
{
    if (inputChannelNames.GetCount() == 0)
        return 0;
    return std::min(GetChannelCountForQueries(), processedChannelCount);
}

int32_t YAudioPlugin::GetProcessedOutputChannels()
{
    const int32_t c = GetChannelCountForQueries();
    // In a mode with twoInputs the processed count applies only when two input channels are
    // present; otherwise the full channel count is given.
    if (channelModeActive >= 0 && channelModeActive < ChannelModeCount && ChannelModes[channelModeActive].twoInputs)
        return inputChannels == 2 ? processedChannelCount : c;
    return std::min(c, processedChannelCount);
}

int32_t YAudioPlugin::GetInputChannels()
{
    if (inputChannelNames.GetCount() == 0)
        return 0;
    return std::min(GetChannelCountForQueries(), hostChannelCount);
}

int32_t YAudioPlugin::GetOutputChannels()
{
    return std::min(GetChannelCountForQueries(), hostChannelCount);
}

// Appends to the list without clearing it. Plug-in parameters use their index as id, so ids shift
// when parameters are reordered. Bypass and the controllers use ids of their own, and the
// controllers get no CanAutomate flag here.
void YAudioPlugin::BuildHostParameterList(YArray<YHostParameterInfo>& list)
{
    const int32_t count = GetParameterCount();
    for (int32_t i = 0; i < count; ++i) {
        YHostParameterInfo info;
        info.title = GetParameterID(i);
        info.stepCount = GetParameterType(i) == 4 ? 1 : 0; // a switch
        info.defaultValue = static_cast<float>(GetParameterDefaultValue(i));
        info.flags = YHostParameterInfo::CanAutomate;
        info.id = i;
        list.Add(info);
    }
    YHostParameterInfo bypassInfo;
    bypassInfo.title = YString("Bypass");
    bypassInfo.stepCount = 1;
    bypassInfo.flags = YHostParameterInfo::CanAutomate | YHostParameterInfo::IsBypass;
    bypassInfo.id = BypassParameterID;
    list.Add(bypassInfo);
    for (int32_t n = 0; n < ControllerParameterCount; ++n) {
        YHostParameterInfo info;
        info.title = "Controller " + YString::FromInt(n + 1);
        info.id = FirstControllerParameterID + n;
        list.Add(info);
    }
}

void YAudioPlugin::SetChannelCounts(int32_t inputs, int32_t outputs)
{
    connectedInputChannels = inputs;
    connectedOutputChannels = outputs;
    const int32_t count = std::max(inputs, outputs);
    // Only the larger count matters: going from 2 in and 2 out to 1 in and 2 out stores the
    // connected counts but does not set processing up again.
    if (count == channelCountInUse)
        return;
    channelCountInUse = count;
    InitProcessing();
}

// Stores the rates only: 48000 at factor 4 gives a sampleRate of 192000. Existing resamplers keep
// the old base rate until InitProcessing runs, and IsProcessingArrangedForSettings answers false
// until then.
void YAudioPlugin::SetSampleRate(double rate)
{
    baseSampleRate = rate;
    YStoreRelaxed(sampleRate, rate * upsamplingFactor);
}

// The effect's tail counts upsampled samples, so 1000 at factor 4 becomes 250, plus the fixed
// 16384, 16634 in all. At factor 1 it passes unchanged.
int32_t YAudioPlugin::GetTailSamples()
{
    int32_t tail = GetTail();
    if (tail > 0 && upsamplingFactor > 0)
        tail /= upsamplingFactor;
    return upsamplingFactor > 1 ? tail + 16384 : tail;
}

// The tempo is given even when stopped; the position, bar start and time signature are then -1, so
// a reader must check for that before using them.
void YAudioPlugin::GetTransportInfo(YPluginProcessContext& record) const
{
    record.tempo = tempo;
    if (playing != 0) {
        record.position = songPosition;
        record.barStart = barStart;
        record.numerator = numerator;
        record.denominator = denominator;
    } else {
        record.position = -1.0;
        record.barStart = -1.0;
        record.numerator = -1;
        record.denominator = -1;
    }
}
