#include "plugin/vst2/YAudioPluginVSTAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/YBoundary.h"
#include "plugin/YPluginNativeWindows.h"
#include "plugin/YPluginState.h"
#include "plugin/YPluginWindowServices.h"
#include "plugin/vst2/YAudioPluginVSTEditor.h"
#include "system/YMemoryStream.h"

namespace {

// The adapter whose own automation call runs on this thread. The host's echo of that call
// comes back synchronously on the same thread; a change that the host makes on another
// thread in the meantime is its own and must reach the plug-in.
thread_local const YAudioPluginVSTAdapter* tSendingAdapter = nullptr;

constexpr int32_t GroupCount = YAudioPlugin::SlotCount / YAudioPlugin::SlotsPerGroup;

bool Equals(const char* text, const char* query)
{
    return std::strcmp(text, query) == 0;
}

bool IsOneOf(const char* text, const char* const (&queries)[4])
{
    for (const char* query : queries)
        if (Equals(text, query))
            return true;
    return false;
}

} // namespace

YAudioPluginVSTAdapter::YAudioPluginVSTAdapter(audioMasterCallback host, YAudioPlugin* plugin,
                                               YPluginInstanceCount count)
    : AudioEffectX(host, 0, plugin != nullptr ? plugin->GetParameterCount() : 0), plugin_(plugin),
      count_(std::move(count))
{
    YBoundary("YAudioPluginVSTAdapter::YAudioPluginVSTAdapter", [&] {
        midiPending_.reset(new VstMidiEvent[MIDIOutputCapacity]());
        midiSending_.reset(new VstMidiEvent[MIDIOutputCapacity]());
        midiEventList_.reset(new unsigned char[sizeof(VstEvents) + MIDIOutputCapacity * sizeof(VstEvent*)]());
        if (!count_.IsCounted())
            YEnsureModule(count_);
        if (plugin_ == nullptr)
            return;
        plugin_->adapter = this;

        YAudioPlugin& p = *plugin_;
        p.SetMaximumBlockSize(blockSize); // the SDK's until the host gives its own
        int32_t inputs = p.inputChannelNames.GetCount();
        int32_t outputs = p.outputChannelNames.GetCount();
        int32_t hostInputs = inputs;
        if (host != nullptr) {
            const VstInt32 version = getMasterVersion(); // an answer of 0 counts as 1
            if (version < 2300 && inputs > 0 && p.channelsPerGroup > 0) {
                // Older hosts know no surround: two channels per group.
                inputs = std::min(inputs, inputs / p.channelsPerGroup * 2);
                outputs = std::min(outputs, 2);
                p.inputChannelNames.SetCount(inputs);
                p.outputChannelNames.SetCount(outputs);
                p.channelsPerGroup = 2;
            }
            hostInputs = inputs;
            if (version < 100 && hostInputs < 2)
                hostInputs = 2;
        }

        canProcessReplacing(true);
        programsAreChunks(true);
        setNumInputs(hostInputs);
        setNumOutputs(outputs);
        setUniqueID(UniqueID);
        cEffect.version = YPluginVersionNumber;
        isSynth(p.midiInputWanted != 0 && inputs == 0);

        deferred_.Resize(p.GetParameterCount());
        ReportLatency();
        resume();
        setEditor(new YEditor(*this));
        p.InitProcessing();
    });
}

YAudioPluginVSTAdapter::~YAudioPluginVSTAdapter()
{
    YBoundary("YAudioPluginVSTAdapter::~YAudioPluginVSTAdapter", [&] { delete plugin_; });
    plugin_ = nullptr;
    count_.Release();
}

// --- SDK operations ---

void YAudioPluginVSTAdapter::resume()
{
    YBoundary("YAudioPluginVSTAdapter::resume", [&] {
        char query[] = "receiveVstMidiEvent";
        if ((cEffect.flags & effFlagsIsSynth) != 0 || canDo(query) == 1)
            wantEvents(1);
        if (plugin_ != nullptr)
            plugin_->InitProcessing();
    });
}

void YAudioPluginVSTAdapter::setSampleRate(float rate)
{
    YBoundary("YAudioPluginVSTAdapter::setSampleRate", [&] {
        AudioEffectX::setSampleRate(rate);
        if (rate > 100.0f && plugin_ != nullptr) {
            plugin_->SetSampleRate(rate);
            plugin_->InitProcessing();
        }
    });
}

void YAudioPluginVSTAdapter::setBlockSize(VstInt32 frames)
{
    YBoundary("YAudioPluginVSTAdapter::setBlockSize", [&] {
        AudioEffectX::setBlockSize(frames);
        // Taken when the host resumes the plug-in, as it does after changing the size.
        if (plugin_ != nullptr)
            plugin_->SetMaximumBlockSize(frames);
    });
}

void YAudioPluginVSTAdapter::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    PerformProcessing(inputs, outputs, sampleFrames, true);
}

void YAudioPluginVSTAdapter::process(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    PerformProcessing(inputs, outputs, sampleFrames, false);
}

bool YAudioPluginVSTAdapter::IsParameterIndex(VstInt32 index)
{
    return plugin_ != nullptr && index >= 0 && index < plugin_->GetParameterCount();
}

void YAudioPluginVSTAdapter::ApplyDeferredChanges()
{
    deferred_.Take([&](int32_t index, double value) {
        if (IsParameterIndex(index))
            plugin_->SetParameter(index, value, false);
    });
}

void YAudioPluginVSTAdapter::setParameter(VstInt32 index, float value)
{
    // A value that is not a number changes nothing; the others are held to the range.
    if (tSendingAdapter == this || !std::isfinite(value))
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    YBoundary("YAudioPluginVSTAdapter::setParameter", [&] {
        if (!IsParameterIndex(index))
            return;
        // Hosts call this on the audio thread too: it never waits for a settings or set-up
        // operation, and the change waits for the next block that gets the lock instead.
        const YAudioPlugin::ProcessingTry locks(*plugin_);
        if (!locks.TakesChanges()) {
            deferred_.Keep(index, value);
            return;
        }
        ApplyDeferredChanges();
        plugin_->SetParameter(index, value, false);
        // Speed and Look-ahead move the latency: the host hears of it before its next block.
        plugin_->UpdateLatency();
    });
}

float YAudioPluginVSTAdapter::getParameter(VstInt32 index)
{
    return YBoundary("YAudioPluginVSTAdapter::getParameter", 0.0f, [&] {
        if (!IsParameterIndex(index))
            return 0.0f;
        // The host's view: a change that waits for the lock is what it set.
        double waiting = 0.0;
        if (deferred_.Find(index, waiting))
            return static_cast<float>(waiting);
        return static_cast<float>(plugin_->GetParameter(index));
    });
}

void YAudioPluginVSTAdapter::CopyText(const YString& text, char* target, int32_t limit)
{
    if (target == nullptr || limit <= 0)
        return;
    target[0] = 0;
    const YByteArray bytes = text.ToAnsi(false);
    const int32_t length = std::min(bytes.GetSize(), limit - 1);
    if (length > 0)
        std::memcpy(target, bytes.GetData(), static_cast<size_t>(length));
    target[std::max(length, 0)] = 0;
}

void YAudioPluginVSTAdapter::getParameterLabel(VstInt32 index, char* label)
{
    if (label != nullptr)
        *label = 0;
    YBoundary("YAudioPluginVSTAdapter::getParameterLabel", [&] {
        if (IsParameterIndex(index))
            CopyText(plugin_->GetParameterUnitsName(index), label, ParameterTextRoom);
    });
}

void YAudioPluginVSTAdapter::getParameterDisplay(VstInt32 index, char* text)
{
    if (text != nullptr)
        *text = 0;
    YBoundary("YAudioPluginVSTAdapter::getParameterDisplay", [&] {
        if (IsParameterIndex(index))
            CopyText(plugin_->GetParameterValueName(index), text, ParameterTextRoom);
    });
}

void YAudioPluginVSTAdapter::getParameterName(VstInt32 index, char* text)
{
    if (text != nullptr)
        *text = 0;
    YBoundary("YAudioPluginVSTAdapter::getParameterName", [&] {
        if (IsParameterIndex(index))
            CopyText(plugin_->GetParameterID(index).Mid(0, ParameterNameLength), text, ParameterTextRoom);
    });
}

VstInt32 YAudioPluginVSTAdapter::getChunk(void** data, bool)
{
    return YBoundary("YAudioPluginVSTAdapter::getChunk", 0, [&]() -> VstInt32 {
        if (data == nullptr || plugin_ == nullptr)
            return 0;
        YMemoryStream stream;
        YSavePluginState(*plugin_, stream);
        const int64_t size = stream.GetSize();
        keptState_ = stream.ShareBuffer();
        *data = keptState_.GetData();
        return static_cast<VstInt32>(size);
    });
}

VstInt32 YAudioPluginVSTAdapter::setChunk(void* data, VstInt32 byteSize, bool)
{
    return YBoundary("YAudioPluginVSTAdapter::setChunk", 0, [&]() -> VstInt32 {
        if (data == nullptr || byteSize <= 0 || plugin_ == nullptr)
            return 0;
        YMemoryStream stream;
        stream.Write(data, byteSize);
        stream.Seek(0, YStreamOrigin::Begin);
        // Changes the host makes meanwhile wait for the next block: they are newer than the state.
        return YLoadPluginState(*plugin_, stream) ? 1 : 0;
    });
}

bool YAudioPluginVSTAdapter::GetPinProperties(const YStringList& names, VstInt32 index, VstPinProperties* properties)
{
    if (properties == nullptr || index < 0 || index >= names.GetCount())
        return false;
    CopyText(names[index], properties->label, kVstMaxLabelLen);
    // Hosts with narrow strips show the short label: the name cut to its room.
    CopyText(names[index], properties->shortLabel, kVstMaxShortLabelLen);
    switch (plugin_->channelsPerGroup) {
    case 1:
        properties->flags = kVstPinIsActive;
        properties->arrangementType = kSpeakerArrMono;
        break;
    case 2:
        properties->flags = kVstPinIsActive | kVstPinIsStereo;
        properties->arrangementType = kSpeakerArrStereo;
        break;
    default:
        properties->flags = kVstPinIsActive | kVstPinUseSpeaker;
        properties->arrangementType = kSpeakerArr80Music;
        break;
    }
    return true;
}

bool YAudioPluginVSTAdapter::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    return YBoundary("YAudioPluginVSTAdapter::getInputProperties", false, [&] {
        return plugin_ != nullptr && GetPinProperties(plugin_->inputChannelNames, index, properties);
    });
}

bool YAudioPluginVSTAdapter::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    return YBoundary("YAudioPluginVSTAdapter::getOutputProperties", false, [&] {
        return plugin_ != nullptr && GetPinProperties(plugin_->outputChannelNames, index, properties);
    });
}

bool YAudioPluginVSTAdapter::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output)
{
    return YBoundary("YAudioPluginVSTAdapter::setSpeakerArrangement", false, [&] {
        if (plugin_ == nullptr)
            return false;
        YAudioPlugin& p = *plugin_;
        if (input != nullptr && input->numChannels > p.inputChannelNames.GetCount())
            return false;
        if (output != nullptr && output->numChannels > p.outputChannelNames.GetCount())
            return false;
        const int32_t c = p.channelsPerGroup;
        int32_t inputs = 0;
        if (p.GetInputGroups() > 0)
            inputs = input == nullptr ? -1 : std::min(input->numChannels, c);
        const int32_t outputs = output == nullptr ? 1 : std::max(std::min(output->numChannels, c), 1);
        p.SetChannelCounts(inputs, outputs);
        return true;
    });
}

VstInt32 YAudioPluginVSTAdapter::getAutomationState()
{
    return YBoundary("YAudioPluginVSTAdapter::getAutomationState", 0, [&] {
        return plugin_ != nullptr && plugin_->GetParameterCount() > 0 ? kVstAutomationReadWrite : 0;
    });
}

VstInt32 YAudioPluginVSTAdapter::processEvents(VstEvents* events)
{
    YBoundary("YAudioPluginVSTAdapter::processEvents", [&] {
        if (events == nullptr || plugin_ == nullptr || events->numEvents <= 0)
            return;
        if (const VstTimeInfo* time = getTimeInfo(EventTimeFilter))
            TakeMusicalTime(*time);
        for (VstInt32 i = 0; i < events->numEvents; ++i) {
            const VstEvent* event = events->events[i];
            if (event == nullptr || event->type != kVstMidiType)
                continue;
            const VstMidiEvent* midi = reinterpret_cast<const VstMidiEvent*>(event);
            uint8_t bytes[4];
            std::memcpy(bytes, midi->midiData, 4);
            plugin_->ProcessMIDIEvent(midi->deltaFrames, bytes);
        }
        if (YThePluginWindowServices != nullptr && YThePluginWindowServices->HasGUIInstance())
            YThePluginWindowServices->RequestEventProcessing();
    });
    return 1;
}

bool YAudioPluginVSTAdapter::getEffectName(char* text)
{
    return getProductString(text);
}

bool YAudioPluginVSTAdapter::getProductString(char* text)
{
    if (text != nullptr)
        *text = 0;
    return YBoundary("YAudioPluginVSTAdapter::getProductString", false, [&] {
        if (plugin_ == nullptr)
            return false;
        CopyText(plugin_->GetPluginName(), text, kVstMaxEffectNameLen);
        return true;
    });
}

bool YAudioPluginVSTAdapter::getVendorString(char* text)
{
    if (text != nullptr)
        *text = 0;
    return YBoundary("YAudioPluginVSTAdapter::getVendorString", false, [&] {
        if (plugin_ == nullptr)
            return false;
        CopyText(plugin_->makerName, text, kVstMaxVendorStrLen);
        return true;
    });
}

VstInt32 YAudioPluginVSTAdapter::canDo(char* text)
{
    static const char* const receive[4] = {"receiveVstEvents", "receiveVstEvent", "receiveVstMidiEvents",
                                           "receiveVstMidiEvent"};
    static const char* const send[4] = {"sendVstEvents", "sendVstEvent", "sendVstMidiEvents", "sendVstMidiEvent"};
    static const char* const always[4] = {"plugAsChannelInsert", "canMono", "plugAsSend", "receiveVstTimeInfo"};
    if (text == nullptr || plugin_ == nullptr)
        return 0;
    if (IsOneOf(text, receive))
        return plugin_->midiInputWanted != 0 ? 1 : -1;
    if (IsOneOf(text, send))
        return plugin_->midiOutputWanted != 0 ? 1 : -1;
    if (IsOneOf(text, always))
        return 1;
    if (Equals(text, "bypass"))
        return -1;
    return 0;
}

// --- YAudioPluginAdapter ---

void YAudioPluginVSTAdapter::SendAutomation(int32_t index, double value)
{
    if (!IsParameterIndex(index))
        return;
    const YAudioPluginVSTAdapter* const previous = tSendingAdapter;
    tSendingAdapter = this;
    YBoundary("YAudioPluginVSTAdapter::SendAutomation",
              [&] { setParameterAutomated(index, static_cast<float>(value)); });
    tSendingAdapter = previous;
}

void YAudioPluginVSTAdapter::GenerateMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4])
{
    if (bytes == nullptr)
        return;
    YLockGuard guard(midiOutputLock_, -1);
    if (midiPending_ == nullptr || midiPendingCount_ >= MIDIOutputCapacity)
        return;
    VstMidiEvent& event = midiPending_[midiPendingCount_++];
    midiQueued_.store(true, std::memory_order_relaxed);
    event = VstMidiEvent();
    event.type = kVstMidiType;
    event.byteSize = static_cast<VstInt32>(sizeof(VstMidiEvent));
    event.deltaFrames = sampleOffset;
    std::memcpy(event.midiData, bytes, 4);
}

void YAudioPluginVSTAdapter::ReportLatency()
{
    if (plugin_ == nullptr)
        return;
    const int32_t latency = plugin_->GetTotalLatency();
    YDebugReport("Latency: ", latency);
    setInitialDelay(latency);
    ioChanged();
}

bool YAudioPluginVSTAdapter::ChangeEditorSize(YEditorSize size)
{
    if (plugin_ == nullptr || plugin_->editor == nullptr || plugin_->editorOpen.load(std::memory_order_relaxed) == 0)
        return false;
    if (sizeWindow(size.width, size.height)) {
        // The host sized its window; the X window under it is ours to follow.
        if (const HWND host = plugin_->adoptedHostWindow; host != nullptr)
            YThePluginNativeWindows->SetWindowSize(host, size.width, size.height);
        return true;
    }
    // The host cannot size its window itself: its frame windows are resized directly, which
    // may dispatch window messages.
    struct Walk
    {
        HWND editorWindow;
        YEditorSize size;
        bool answer;
    } walk{plugin_->editor->GetNativeWindow(), size, false};
    if (walk.editorWindow == nullptr)
        return false;
    YPluginPostedCall call;
    call.context = &walk;
    call.function = [](void* context) {
        Walk& w = *static_cast<Walk*>(context);
        w.answer = ResizeHostFrames(w.editorWindow, w.size);
    };
    if (YThePluginWindowServices != nullptr)
        YThePluginWindowServices->RunInMessageLoop(call);
    else
        call.function(call.context);
    return walk.answer;
}

bool YAudioPluginVSTAdapter::ResizeHostFrames(HWND editorWindow, YEditorSize size)
{
    YPluginNativeWindows& windows = *YThePluginNativeWindows;
    const auto resize = [&](HWND window, int32_t dx, int32_t dy) {
        windows.SetWindowSize(window, size.width + dx + 1, size.height + dy + 1);
    };
    HWND w = windows.GetParent(editorWindow);
    const int32_t limit = 2 * windows.GetDialogFrameHeight();
    int32_t dx = 0;
    int32_t dy = 0;
    if (limit != 0) {
        while (w != nullptr) {
            HWND p = windows.GetParent(w);
            if (p == nullptr)
                break;
            if (windows.GetClassName(p) == YString(u"MDIClient"))
                break;
            int32_t ownWidth = 0, ownHeight = 0, outerWidth = 0, outerHeight = 0;
            windows.GetWindowSize(w, ownWidth, ownHeight);
            windows.GetWindowSize(p, outerWidth, outerHeight);
            resize(w, dx, dy);
            dx += outerWidth - ownWidth;
            dy += outerHeight - ownHeight;
            if (dx > 80 || dy > 80)
                return true;
            dx = std::max(dx, 0);
            dy = std::max(dy, 0);
            w = p;
            if (dx == limit)
                break;
        }
    }
    if (w != nullptr)
        resize(w, dx, dy);
    return true;
}

// --- The block ---

bool YAudioPluginVSTAdapter::PassesHostChannels(int32_t channelsPerGroup, int32_t inputGroups, int32_t outputGroups)
{
    return channelsPerGroup == YAudioPlugin::SlotsPerGroup || (inputGroups == 1 && outputGroups == 1);
}

int32_t YAudioPluginVSTAdapter::RegroupChannels(float* const* host, int32_t channelCount, int32_t channelsPerGroup,
                                                float** table, int32_t dirtySlots)
{
    const int32_t c = std::clamp(channelsPerGroup, 1, static_cast<int32_t>(YAudioPlugin::SlotsPerGroup));
    const int32_t groups = std::clamp(channelCount / c, 0, GroupCount);
    // Every slot of the groups is written; of the slots the last block used beyond them,
    // only those are cleared.
    for (int32_t g = 0; g < groups; ++g) {
        float* const* source = host != nullptr ? host + g * c : nullptr;
        float** group = table + g * YAudioPlugin::SlotsPerGroup;
        const bool given = source != nullptr && source[0] != nullptr;
        float* const last = given ? source[c - 1] : nullptr;
        // The whole group first (a fixed count: a few vector stores), then the given channels.
        for (int32_t slot = 0; slot < YAudioPlugin::SlotsPerGroup; ++slot)
            group[slot] = last;
        if (given && c == 2)
            group[0] = source[0];
        else if (given)
            for (int32_t slot = 0; slot < c - 1; ++slot)
                group[slot] = source[slot];
    }
    // The pipeline fills missing channels within the groups only.
    const int32_t used = groups * YAudioPlugin::SlotsPerGroup;
    const int32_t dirty = std::clamp(dirtySlots, 0, static_cast<int32_t>(YAudioPlugin::SlotCount));
    if (dirty > used)
        std::fill(table + used, table + dirty, nullptr);
    return used;
}

void YAudioPluginVSTAdapter::TakeMusicalTime(const VstTimeInfo& time)
{
    YAudioPlugin& p = *plugin_;
    p.hasTimeInfo = 1;
    p.hasTimeInfoPosition = 1;
    p.songPosition = time.ppqPos;
    p.tempo = time.tempo;
    p.numerator = time.timeSigNumerator;
    p.denominator = time.timeSigDenominator;
    // The bar start on the grid of the time signature's beat.
    const int32_t r = std::max(time.timeSigDenominator / 4, 1);
    p.barStart = std::floor(r * time.barStartPos + 0.5) / r;
}

void YAudioPluginVSTAdapter::PrepareProcessing()
{
    YAudioPlugin& p = *plugin_;
    if (p.transportWanted == 0) {
        p.hasTimeInfo = 1;
        p.hasTimeInfoPosition = 1;
        return;
    }
    const VstTimeInfo* time = getTimeInfo(BlockTimeFilter);
    if (time == nullptr)
        return;
    TakeMusicalTime(*time);
    p.relocated = 0;
    if (time->cycleEndPos - 1e-20 > time->cycleStartPos) {
        p.cycleStart = time->cycleStartPos;
        p.cycleEnd = time->cycleEndPos;
    } else {
        p.cycleStart = -1.0;
        p.cycleEnd = -1.0;
    }
    const uint8_t wasPlaying = p.playing;
    if ((time->flags & kVstTransportPlaying) != 0) {
        // A jump while playing is a relocation; playing starts with the next steady block.
        if (std::fabs(lastPpqPosition_ - time->ppqPos) > 2.0)
            p.relocated = 1;
        else
            p.playing = 1;
        lastPpqPosition_ = time->ppqPos;
    } else {
        p.playing = 0;
    }
    p.transportChanged = p.playing != wasPlaying ? 1 : 0;
}

inline void YAudioPluginVSTAdapter::PerformProcessing(float** inputs, float** outputs, VstInt32 sampleFrames,
                                                      bool replacing)
{
    if (sampleFrames == 0 || outputs == nullptr || plugin_ == nullptr)
        return;
    YBoundary("YAudioPluginVSTAdapter::PerformProcessing", [&] {
        plugin_->NoteAudioThread();
        PrepareProcessing();
        YAudioPlugin& p = *plugin_;
        if (!deferred_.IsEmpty()) {
            const YAudioPlugin::ProcessingTry locks(p);
            if (locks.TakesChanges())
                ApplyDeferredChanges();
        }
        const int32_t c = p.channelsPerGroup;
        if (PassesHostChannels(c, p.GetInputGroups(), p.GetOutputGroups())) {
            // The pipeline points its table at its own copies of the inputs: the host's
            // pointer array stays as the host made it.
            float* ownInputs[YAudioPlugin::SlotCount];
            float** table = nullptr;
            if (inputs != nullptr) {
                const int32_t count = std::clamp(p.inputChannelNames.GetCount(), 0, YAudioPlugin::SlotCount);
                const int32_t used = std::min((count + YAudioPlugin::SlotsPerGroup - 1) / YAudioPlugin::SlotsPerGroup *
                                                  YAudioPlugin::SlotsPerGroup,
                                              static_cast<int32_t>(YAudioPlugin::SlotCount));
                std::copy(inputs, inputs + count, ownInputs);
                std::fill(ownInputs + count, ownInputs + used, nullptr);
                table = ownInputs;
            }
            p.ProcessBlock(table, outputs, sampleFrames, replacing);
        } else {
            groupedInputSlots_ =
                RegroupChannels(inputs, p.inputChannelNames.GetCount(), c, groupedInputs_, groupedInputSlots_);
            groupedOutputSlots_ =
                RegroupChannels(outputs, p.outputChannelNames.GetCount(), c, groupedOutputs_, groupedOutputSlots_);
            p.ProcessBlock(groupedInputs_, groupedOutputs_, sampleFrames, replacing);
        }
        SendQueuedMIDI();
    });
}

void YAudioPluginVSTAdapter::SendQueuedMIDI()
{
    if (!midiQueued_.load(std::memory_order_relaxed))
        return;
    int32_t count = 0;
    {
        YLockGuard guard(midiOutputLock_, -1);
        if (midiPendingCount_ > 0) {
            std::swap(midiPending_, midiSending_);
            count = midiPendingCount_;
            midiPendingCount_ = 0;
        }
        midiQueued_.store(false, std::memory_order_relaxed);
    }
    if (count == 0)
        return;
    VstEvents* list = reinterpret_cast<VstEvents*>(midiEventList_.get());
    list->numEvents = count;
    list->reserved = 0;
    VstEvent** slots = list->events;
    for (int32_t i = 0; i < count; ++i)
        slots[i] = reinterpret_cast<VstEvent*>(&midiSending_[i]);
    sendVstEventsToHost(list);
}
