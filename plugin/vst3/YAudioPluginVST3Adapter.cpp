/*
 * Presents one YAudioPlugin to a VST 3 host as component and edit controller in a single object.
 * initialize has to come first, as it sizes the parameter tables. process applies parameter
 * changes, reads transport and events, runs the audio block and writes MIDI and parameter output.
 * The controller side answers values from controllerView, a table of atomics. Changes made by the
 * plug-in reach the host directly on the GUI thread and through pendingChanges from other threads.
 * YEditor is the host's view of the editor window and holds a reference to the adapter.
 */
#include "plugin/vst3/YAudioPluginVST3Adapter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/YBoundary.h"
#include "platform/vst3/ibstream.h"
#include "platform/x11/Vst3RunLoop.h"
#include "plugin/YPluginState.h"
#include "plugin/YPluginWindowServices.h"
#include "plugin/vst2/YVSTKeys.h"
#include "system/YMemoryStream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr ParamID BypassID = YAudioPlugin::BypassParameterID;
constexpr ParamID FirstControllerID = YAudioPlugin::FirstControllerParameterID;
// Numbers 0 to 127 are the MIDI controllers; in VST 3 numbering 128 is channel aftertouch and 129
// is pitch bend, which has a branch of its own in ApplyParameterChange.
constexpr ParamID PitchBendID = FirstControllerID + 129;
// The block tables give a group SlotsPerGroup channel pointers, so group g starts at slot g *
// GroupSlots. MaxGroups is how many whole groups fit in SlotCount.
constexpr int32_t GroupSlots = YAudioPlugin::SlotsPerGroup;
constexpr int32_t MaxGroups = YAudioPlugin::SlotCount / YAudioPlugin::SlotsPerGroup;
// The eight-channel arrangement offered when a group holds more than two channels.
constexpr SpeakerArrangement EightChannels = 0x737;
// MIDI output events kept for one block.
constexpr size_t MIDIOutputReserve = 512;

// A host's normalised value held to 0..1; false for one that is not finite.
bool HeldToRange(ParamValue& value)
{
    // Tested before the clamp: comparisons with NaN are false, so std::clamp would hand it through
    // unchanged. Infinities are refused here too, while a finite 1.2 becomes 1.0.
    if (!std::isfinite(value))
        return false;
    value = std::clamp(value, 0.0, 1.0);
    return true;
}

void CopyToString128(const YString& text, String128 destination)
{
    // String128 holds 128 units; stopping at 127 leaves room for the terminating zero, so a name
    // of 200 units is cut to its first 127.
    const int length = std::min(text.GetLength(), 127);
    for (int i = 0; i < length; ++i)
        destination[i] = text.GetAt(i);
    destination[length] = 0;
}

} // namespace

// Takes ownership of the plug-in, which the destructor deletes. The creating thread counts as the
// GUI thread until initialize stores the one it runs on.
YAudioPluginVST3Adapter::YAudioPluginVST3Adapter(YAudioPlugin* ownedPlugin, YPluginInstanceCount count)
    : plugin(ownedPlugin), instanceCount(std::move(count)), guiThread(std::this_thread::get_id())
{
    // Room is taken up front because GenerateMIDIEvent drops an event rather than let the queue
    // grow, which would allocate on the audio thread.
    midiOutputQueue.reserve(MIDIOutputReserve);
}

YAudioPluginVST3Adapter::~YAudioPluginVST3Adapter()
{
    // A posted latency restart carries a raw pointer to this object, so it is withdrawn before
    // anything is torn down; run afterwards, it would call into freed memory.
    if (YThePluginWindowServices != nullptr)
        YThePluginWindowServices->CancelPostedCalls(GetLatencyRestartCall());
    YBoundary("YAudioPluginVST3Adapter::~YAudioPluginVST3Adapter", [&] { delete plugin; });
    plugin = nullptr;
    // The instance count member is released after this body: the plug-in is gone first.
}

tresult PLUGIN_API YAudioPluginVST3Adapter::queryInterface(const TUID queryIid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // IEditController and IMidiMapping are answered here because the AudioEffect base does not
    // know them; other ids go on to the base.
    QUERY_INTERFACE(queryIid, obj, IEditController::iid, IEditController)
    QUERY_INTERFACE(queryIid, obj, IMidiMapping::iid, IMidiMapping)
    return AudioEffect::queryInterface(queryIid, obj);
}

bool YAudioPluginVST3Adapter::OnGUIThread() const
{
    // Relaxed order is enough: the id is compared by itself and guards no other data.
    return std::this_thread::get_id() == guiThread.load(std::memory_order_relaxed);
}

tresult PLUGIN_API YAudioPluginVST3Adapter::initialize(FUnknown* context)
{
    // The SDK base answers kResultFalse when it is initialised already. That second call then
    // succeeds without running the set-up below again, which would rebuild buses and parameters.
    const tresult result = AudioEffect::initialize(context);
    // The host initialises the component and the controller, which are this one object.
    if (result == kResultFalse)
        return kResultOk;
    if (result != kResultOk)
        return result;
    YBoundary("YAudioPluginVST3Adapter::initialize", [&] {
        // initialize comes in on the host's GUI thread, so from now on SendToHost and
        // ReportLatency may call the component handler directly when they run on this thread.
        guiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
        lastPpqPosition = 0.0;
        ownSend.store(0);
        resizing = 0;
        activating = 0;
        plugin->adapter = this;
        plugin->TakeControlThread();
        // The arrangements are set before BuildAudioBuses, which gives them to the buses it adds.
        inputArrangement = SpeakerArr::kStereo;
        outputArrangement = SpeakerArr::kStereo;
        plugin->SetChannelCounts(2, 2);
        BuildAudioBuses();
        removeEventBusses();
        if (plugin->midiInputWanted != 0)
            addEventInput(u"Midi In", 16);
        if (plugin->midiOutputWanted != 0)
            addEventOutput(u"Midi Out", 16);
        RegisterParameters();
        // A starting rate, so that processing can be initialised before the host names its own in
        // setupProcessing.
        plugin->SetSampleRate(44100.0);
        plugin->InitProcessing();
    });
    return kResultOk;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::terminate()
{
    return AudioEffect::terminate();
}

void YAudioPluginVST3Adapter::BuildAudioBuses()
{
    // setBusArrangements calls this again when an arrangement changes, so the old buses go first.
    // The order of adding sets the bus index, and FillBlockTable relies on it: bus g feeds group
    // g.
    removeAudioBusses();
    const int32_t inputGroups = plugin->GetInputGroups();
    const int32_t outputGroups = plugin->GetOutputGroups();
    if (inputGroups == 1 || inputGroups == 2)
        addAudioInput(u"Stereo In", inputArrangement);
    // The second input group is an auxiliary bus. Its flags are 0, without the default-active one,
    // so it stays off until the host activates it.
    if (inputGroups == 2)
        addAudioInput(u"Sidechain", inputArrangement, kAux, 0);
    if (outputGroups == 1) {
        addAudioOutput(u"Stereo Out", outputArrangement);
    } else {
        // Names count from 1, bus indices from 0: three groups give Stereo Out 1 to Stereo Out 3
        // at indices 0 to 2.
        for (int32_t g = 0; g < outputGroups; ++g) {
            const std::u16string name = u"Stereo Out " + YString::FromInt(g + 1).ToStdU16();
            addAudioOutput(name.c_str(), outputArrangement);
        }
    }
}

// Fills the SDK's parameter list from the plug-in's and sizes three tables over one slot
// numbering, which SlotOf and IdOf convert. With 100 parameters, slots 0 to 99 are those, 100 is
// bypass and 101 to 230 are the 130 controllers. pendingChanges ends with the bypass slot;
// deferredChanges and controllerView cover the full range.
void YAudioPluginVST3Adapter::RegisterParameters()
{
    YArray<YHostParameterInfo> list;
    plugin->BuildHostParameterList(list);
    parameters.removeAll();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const YHostParameterInfo& info = list[i];
        const std::u16string title = info.title.ToStdU16();
        const std::u16string units = info.units.ToStdU16();
        parameters.addParameter(title.c_str(), units.c_str(), info.stepCount, info.defaultValue, info.flags, info.id,
                                info.unit);
    }
    // Slots for the plug-in's parameters and the bypass switch, made before any block runs.
    const int32_t count = std::max(plugin->GetParameterCount(), 0) + 1;
    // Reallocated for a new count only, so initialising again with the same number of parameters
    // keeps the array. The flag is cleared before the old slots go, as it speaks of changes stored
    // in them.
    if (count != pendingChangeCount) {
        anyPendingChange.store(0);
        pendingChanges = std::make_unique<PendingChange[]>(static_cast<size_t>(count));
        pendingChangeCount = count;
    }
    // The same slots, then the controller parameters.
    const int32_t slots = count + YAudioPlugin::ControllerParameterCount;
    if (slots != deferredChanges.GetCount())
        deferredChanges.Resize(slots);
    if (slots != controllerViewCount) {
        controllerView = std::make_unique<std::atomic<double>[]>(static_cast<size_t>(slots));
        controllerViewCount = slots;
    }
    // A new table holds zeros until the plug-in's present values are copied in.
    TakeControllerView();
}

int32_t YAudioPluginVST3Adapter::SlotOf(ParamID id) const
{
    // Bypass is tested before the number ranges because its slot does not follow from its id. With
    // 100 parameters, id 99 gives slot 99 and FirstControllerID + 1 gives slot 102. An id without
    // a slot gives -1, which must be checked for before indexing.
    const int32_t bypassSlot = pendingChangeCount - 1;
    if (id == BypassID)
        return bypassSlot;
    if (id >= FirstControllerID && id < FirstControllerID + YAudioPlugin::ControllerParameterCount)
        return pendingChangeCount + static_cast<int32_t>(id - FirstControllerID);
    return id < static_cast<ParamID>(std::max(bypassSlot, 0)) ? static_cast<int32_t>(id) : -1;
}

YAudioPluginVST3Adapter::ParamID YAudioPluginVST3Adapter::IdOf(int32_t slot) const
{
    // The inverse of SlotOf: with 100 parameters, slot 100 gives BypassID and slot 102 gives
    // FirstControllerID + 1. The slot itself is not range-checked, so -1 must not come in here.
    if (slot == pendingChangeCount - 1)
        return BypassID;
    if (slot >= pendingChangeCount)
        return FirstControllerID + static_cast<ParamID>(slot - pendingChangeCount);
    return static_cast<ParamID>(slot);
}

// Copies the plug-in's parameters and bypass switch into the table the controller answers from. It
// is needed where those values can change without SendToHost or setParamNormalized taking part:
// after registration and after a state load.
void YAudioPluginVST3Adapter::TakeControllerView()
{
    const int32_t bypassSlot = pendingChangeCount - 1;
    for (int32_t slot = 0; slot < controllerViewCount; ++slot) {
        double value = 0.0;
        if (slot < bypassSlot)
            value = plugin->GetParameter(slot);
        else if (slot == bypassSlot)
            value = YLoadRelaxed(plugin->bypass) != 0 ? 1.0 : 0.0;
        controllerView[slot].store(value, std::memory_order_relaxed);
    }
}

tresult PLUGIN_API YAudioPluginVST3Adapter::setActive(TBool state)
{
    // Marks the whole of InitProcessing: a latency change reported meanwhile is dropped by
    // ReportLatency. Hosts commonly answer a latency restart by switching the component off and
    // on, so a report from inside setActive could start the cycle again.
    activating = 1;
    if (state)
        YBoundary("YAudioPluginVST3Adapter::setActive", [&] { plugin->InitProcessing(); });
    activating = 0;
    return kResultOk;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::setState(IBStream* state)
{
    if (!state)
        return kInvalidArgument;
    return YBoundary("YAudioPluginVST3Adapter::setState", tresult(kResultFalse), [&]() -> tresult {
        YMemoryStream memory;
        char buffer[1024];
        // The size is not known ahead, so the stream is read until it gives nothing more: with
        // full reads, a 2500-byte state arrives as 1024, 1024 and 452 bytes.
        for (;;) {
            int32 read = 0;
            if (state->read(buffer, sizeof(buffer), &read) != kResultOk || read <= 0)
                break;
            // The count is held to the buffer size, so a host that reports more than it was asked
            // for cannot make Write read past the buffer.
            memory.Write(buffer, std::min<int32>(read, sizeof(buffer)));
        }
        // Writing left the position at the end; the loader has to start from the first byte.
        memory.Seek(0, YStreamOrigin::Begin);
        const bool loaded = YLoadPluginState(*plugin, memory);
        // Done after a failed load too, so the controller shows what the plug-in holds now,
        // whatever part of the state it took.
        TakeControllerView();
        return loaded ? kResultOk : kResultFalse;
    });
}

tresult PLUGIN_API YAudioPluginVST3Adapter::getState(IBStream* state)
{
    if (!state)
        return kInvalidArgument;
    return YBoundary("YAudioPluginVST3Adapter::getState", tresult(kResultFalse), [&]() -> tresult {
        YMemoryStream memory;
        YSavePluginState(*plugin, memory);
        const int64_t size = memory.GetSize();
        memory.Seek(0, YStreamOrigin::Begin);
        uint8_t* bytes = memory.GetDataAtPosition();
        int64_t written = 0;
        // A host stream may take the bytes in several writes.
        while (written < size) {
            // Starts at 0 so that a host which leaves it unset ends the loop instead of repeating
            // it without end. If the host takes 4096 bytes of a 5000-byte state, the next write
            // begins at byte 4096 and offers the remaining 904.
            int32 count = 0;
            const tresult result = state->write(bytes + written, static_cast<int32>(size - written), &count);
            if (result != kResultOk || count <= 0)
                break;
            written += count;
        }
        return written == size ? kResultOk : kResultFalse;
    });
}

tresult PLUGIN_API YAudioPluginVST3Adapter::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                               SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    return YBoundary("YAudioPluginVST3Adapter::setBusArrangements", tresult(kResultFalse), [&]() -> tresult {
        // The first bus speaks for its direction; where the host names no bus, the present
        // arrangement stays.
        SpeakerArrangement proposedIn = numIns > 0 ? inputs[0] : inputArrangement;
        SpeakerArrangement proposedOut = numOuts > 0 ? outputs[0] : outputArrangement;
        int32 maxIn = 0;
        int32 maxOut = 0;
        for (int32 i = 0; i < numIns; ++i)
            maxIn = std::max(maxIn, SpeakerArr::getChannelCount(inputs[i]));
        for (int32 i = 0; i < numOuts; ++i)
            maxOut = std::max(maxOut, SpeakerArr::getChannelCount(outputs[i]));
        const int32 perGroup = plugin->channelsPerGroup;
        const SpeakerArrangement fallback = perGroup == 2 ? SpeakerArr::kStereo : EightChannels;
        // A proposal wider than a group is replaced, not narrowed: with two channels per group, a
        // six-channel input bus turns the proposal into stereo, and the host is told that its own
        // was not taken.
        if (perGroup < maxIn)
            proposedIn = fallback;
        if (perGroup < maxOut)
            proposedOut = fallback;
        // Every bus of a direction takes the one arrangement: a proposal that the buses do not
        // get answers kResultFalse (also when the fallback is what they have already), and the
        // host then reads the arrangements back.
        bool taken = perGroup >= maxIn && perGroup >= maxOut;
        // The first bus set the proposal, so the comparison starts at the second. Stereo followed
        // by mono fails here, because one arrangement has to serve both buses.
        for (int32 i = 1; i < numIns; ++i)
            taken = taken && inputs[i] == proposedIn;
        for (int32 i = 1; i < numOuts; ++i)
            taken = taken && outputs[i] == proposedOut;
        // The buses are rebuilt even for a proposal about to be refused, so that the host finds
        // the arrangement offered instead when it reads them back.
        if (proposedIn != inputArrangement || proposedOut != outputArrangement) {
            inputArrangement = proposedIn;
            outputArrangement = proposedOut;
            BuildAudioBuses();
        } else if (taken) {
            return kResultOk;
        }
        if (!taken)
            return kResultFalse;
        plugin->SetChannelCounts(maxIn, maxOut);
        return kResultOk;
    });
}

uint32 PLUGIN_API YAudioPluginVST3Adapter::getLatencySamples()
{
    // A negative total is reported as 0; without the limit, the cast to unsigned would turn -1
    // into 4294967295 samples.
    return YBoundary("YAudioPluginVST3Adapter::getLatencySamples", uint32(0),
                     [&] { return static_cast<uint32>(std::max(plugin->GetTotalLatency(), 0)); });
}

uint32 PLUGIN_API YAudioPluginVST3Adapter::getTailSamples()
{
    return YBoundary("YAudioPluginVST3Adapter::getTailSamples", kNoTail, [&] {
        const int32_t tail = plugin->GetTailSamples();
        // A negative tail stands for one without end, and 0 is the same as kNoTail.
        return tail < 0 ? kInfiniteTail : static_cast<uint32>(tail);
    });
}

tresult PLUGIN_API YAudioPluginVST3Adapter::setupProcessing(ProcessSetup& setup)
{
    YBoundary("YAudioPluginVST3Adapter::setupProcessing", [&] {
        plugin->SetMaximumBlockSize(setup.maxSamplesPerBlock);
        // A rate of 100 or below leaves the earlier one in place. Others are rounded to whole
        // hertz, 44099.7 to 44100, and processing is initialised once the new block size and rate
        // are both in.
        if (setup.sampleRate > 100.0) {
            plugin->SetSampleRate(std::floor(setup.sampleRate + 0.5));
            plugin->InitProcessing();
        }
    });
    return AudioEffect::setupProcessing(setup);
}

tresult PLUGIN_API YAudioPluginVST3Adapter::process(ProcessData& data)
{
    YBoundary("YAudioPluginVST3Adapter::process", [&] {
        plugin->NoteAudioThread();
        // Parameter changes also come in blocks without samples (a host's parameter flush).
        // Most blocks bring none and find none waiting.
        IParameterChanges* changes = data.inputParameterChanges;
        if ((changes != nullptr && changes->getParameterCount() > 0) || !deferredChanges.IsEmpty())
            ApplyParameterChanges(changes);
        // A parameter flush ends here, with its changes applied.
        if (data.numSamples <= 0)
            return;
        // Transport comes before events: ReadInputEvents places notes by the tempo and song
        // position that ReadProcessContext stores.
        if (data.processContext)
            ReadProcessContext(*data.processContext);
        if (data.inputEvents && data.inputEvents->getEventCount() > 0)
            ReadInputEvents(*data.inputEvents);
        if (data.numInputs > 0 || data.numOutputs > 0)
            ProcessAudio(data);
        // Comes after the audio, so that MIDI produced while the block ran leaves with the same
        // block.
        if (data.outputEvents && midiOutputPending.load(std::memory_order_relaxed))
            WriteMIDIOutput(*data.outputEvents);
    });
    // A call of its own, so that an early return above, as for a block without samples, does not
    // keep the plug-in's parameter changes from the host.
    YBoundary("YAudioPluginVST3Adapter::process", [&] {
        if (data.outputParameterChanges && anyPendingChange.load(std::memory_order_relaxed) != 0)
            WritePendingChanges(*data.outputParameterChanges);
    });
    return kResultOk;
}

void YAudioPluginVST3Adapter::ApplyParameterChanges(IParameterChanges* changes)
{
    const int32 count = changes ? changes->getParameterCount() : 0;
    if (count <= 0 && deferredChanges.IsEmpty())
        return;
    // The audio thread never waits for a settings or set-up operation holding the plug-in:
    // while one does, each change waits as its parameter's latest value for a later block.
    const YAudioPlugin::ProcessingTry locks(*plugin);
    const bool held = locks.TakesChanges();
    // Changes kept from earlier blocks go in before this block's, so the newer value for a
    // parameter is the one that stays.
    if (held)
        deferredChanges.Take([&](int32_t slot, double value) { ApplyParameterChange(IdOf(slot), value); });
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue)
            continue;
        // The last point of a queue stands for the whole block: 0.2 at offset 0 and 0.7 at offset
        // 200 give 0.7 from the block's start, since changes are applied before the audio runs. A
        // queue without points, or whose last value is not finite, is skipped.
        const int32 points = queue->getPointCount();
        int32 offset = 0;
        ParamValue value = 0.0;
        if (points <= 0 || queue->getPoint(points - 1, offset, value) != kResultOk || !HeldToRange(value))
            continue;
        const ParamID id = queue->getParameterId();
        // The host's echo of the plug-in's own performEdit.
        if (ownSend.load() != 0 && ownSendId.load() == static_cast<int32_t>(id) && ownSendValue.load() == value)
            continue;
        if (held)
            ApplyParameterChange(id, value);
        else
            deferredChanges.Keep(SlotOf(id), value);
    }
    // Speed and Look-ahead move the latency; the host hears of it from its GUI thread.
    if (held)
        plugin->UpdateLatency();
}

void YAudioPluginVST3Adapter::ApplyParameterChange(ParamID id, ParamValue value)
{
    const double position = plugin->songPosition;
    // Bypass is a switch: values above 0.5 turn it on, and exactly 0.5 is off.
    if (id == BypassID) {
        YStoreRelaxed(plugin->bypass, static_cast<uint8_t>(value > 0.5 ? 1 : 0));
    } else if (id == PitchBendID) {
        // The host's 0..1 becomes -1..1 with the centre at 0.5, so 0.75 gives a bend of 0.5.
        plugin->ProcessPitchBend(0, position, 0, 2.0 * value - 1.0);
    } else if (id >= FirstControllerID && id < PitchBendID) {
        plugin->ProcessMIDIController(0, position, 0, static_cast<int32_t>(id - FirstControllerID), value);
    } else if (id < FirstControllerID) {
        plugin->SetParameterIfChanged(static_cast<int32_t>(id), value, false);
    }
}

void YAudioPluginVST3Adapter::ReadProcessContext(const ProcessContext& context)
{
    YAudioPlugin& p = *plugin;
    p.hasTimeInfo = 1;
    p.hasTimeInfoPosition = 1;
    // The two time flags are set even for a plug-in that does not want the transport; the fields
    // below then keep their values.
    if (p.transportWanted == 0)
        return;
    p.relocated = 0;
    // Kept for the last line, which tells whether playing changed in this block.
    const uint8_t wasPlaying = p.playing;
    const uint32 state = context.state;
    // Position, tempo and time signature are copied on their valid bits; without its bit, a field
    // keeps the value of an earlier block.
    if (state & ProcessContext::kProjectTimeMusicValid)
        p.songPosition = context.projectTimeMusic;
    if (state & ProcessContext::kTempoValid)
        p.tempo = context.tempo;
    if (state & ProcessContext::kTimeSigValid) {
        p.numerator = context.timeSigNumerator;
        p.denominator = context.timeSigDenominator;
    }
    if (state & ProcessContext::kBarPositionValid) {
        // Rounds the bar start to a multiple of 1 / r, which takes small errors out of the host's
        // value: with denominator 8, r is 2 and 3.4999 becomes 3.5. The lower limit of 1 is for
        // denominators under 4, where the integer division gives 0.
        const int32_t r = std::max(context.timeSigDenominator / 4, 1);
        p.barStart = std::floor(r * context.barPositionMusic + 0.5) / r;
    }
    // An empty or reversed loop counts as none, which -1 in both fields marks.
    if ((state & ProcessContext::kCycleActive) && context.cycleEndMusic - 1e-20 > context.cycleStartMusic) {
        p.cycleStart = context.cycleStartMusic;
        p.cycleEnd = context.cycleEndMusic;
    } else {
        p.cycleStart = -1.0;
        p.cycleEnd = -1.0;
    }
    if (state & ProcessContext::kPlaying) {
        // A jump of more than two quarter notes since the last playing block counts as a
        // relocation, and playing then stays as it was. Stopped at 4.0 and started at 20.0, the
        // first block sets relocated with playing still 0; the next one, close to 20.0, sets
        // playing.
        if (std::fabs(lastPpqPosition - p.songPosition) > 2.0)
            p.relocated = 1;
        else
            p.playing = 1;
        // Stored while playing only, so the next start is compared with the place where playback
        // last ran.
        lastPpqPosition = p.songPosition;
    } else {
        p.playing = 0;
    }
    p.transportChanged = p.playing != wasPlaying ? 1 : 0;
}

void YAudioPluginVST3Adapter::ReadInputEvents(IEventList& events)
{
    YAudioPlugin& p = *plugin;
    const int32 count = events.getEventCount();
    for (int32 i = 0; i < count; ++i) {
        Event e{};
        if (events.getEvent(i, e) != kResultOk)
            continue;
        // Turns the sample offset into quarter notes: at tempo 120 and 48000 Hz, offset 24000 is
        // 24000 * 120 / 2880000 = 1.0 after the song position.
        const double time =
            p.transportWanted != 0 ? e.sampleOffset * p.tempo / (p.baseSampleRate * 60.0) + p.songPosition : 0.0;
        if (e.type == Event::kNoteOnEvent || e.type == Event::kNoteOffEvent) {
            const bool on = e.type == Event::kNoteOnEvent;
            const int16 channel = on ? e.noteOn.channel : e.noteOff.channel;
            const int16 pitch = on ? e.noteOn.pitch : e.noteOff.pitch;
            // The note-tracking arrays hold channels 0 to 15 and pitches 0 to 127 only.
            if (channel < 0 || channel > 15 || pitch < 0 || pitch > 127)
                continue;
            YMIDINoteEvent note;
            note.sampleOffset = e.sampleOffset;
            note.position = time;
            note.channel = static_cast<uint8_t>(channel);
            note.note = static_cast<uint8_t>(pitch);
            note.velocity = on ? e.noteOn.velocity : e.noteOff.velocity;
            note.noteOn = on ? 1 : 0;
            p.ProcessNotePerform(note);
        } else if (e.type == Event::kDataEvent && e.data.bytes) {
            uint8_t bytes[4] = {};
            // At most four bytes go into a zeroed array: a two-byte message has zeros behind it,
            // and a longer one is cut after the fourth byte.
            std::memcpy(bytes, e.data.bytes, std::min<uint32>(e.data.size, sizeof(bytes)));
            p.ProcessMIDIEvent(e.sampleOffset, bytes);
        }
    }
}

namespace {

// Each group's channels from its bus, the rest of the group null; the slots the table's
// groups took last block beyond these are cleared. Answers the slots the groups take.
int32_t FillBlockTable(float** table, int32_t groups, int32_t lastSlots, const AudioBusBuffers* buses, int32 busCount)
{
    // Buses beyond the groups are ignored and groups beyond the buses stay null. A null bus array
    // counts as no buses, whatever count comes with it.
    const int32_t filled = buses != nullptr ? std::min(groups, static_cast<int32_t>(std::max(busCount, 0))) : 0;
    for (int32_t g = 0; g < groups; ++g) {
        float** group = table + g * GroupSlots;
        // A fixed size: a few stores, no call.
        std::memset(group, 0, GroupSlots * sizeof(float*));
        if (g >= filled || buses[g].channelBuffers32 == nullptr)
            continue;
        float* const* source = buses[g].channelBuffers32;
        if (buses[g].numChannels == 2) {
            group[0] = source[0];
            group[1] = source[1];
            continue;
        }
        // Held to the group's slots, as a wider bus would run into the pointers of the next group.
        const int32_t channels = std::clamp(static_cast<int32_t>(buses[g].numChannels), 0, GroupSlots);
        for (int32_t c = 0; c < channels; ++c)
            group[c] = source[c];
    }
    const int32_t used = groups * GroupSlots;
    // The old pointers belong to the host and may no longer be valid. With three groups last block
    // and one now, the slots of groups 1 and 2 are nulled here; those of group 0 were rewritten
    // above.
    if (lastSlots > used)
        std::memset(table + used, 0, static_cast<size_t>(lastSlots - used) * sizeof(float*));
    return used;
}

} // namespace

void YAudioPluginVST3Adapter::ProcessAudio(ProcessData& data)
{
    // The tables hold float pointers, so a block of 64-bit samples is left alone.
    if (data.symbolicSampleSize != kSample32)
        return;
    // The block writes the slots of its groups only (the plug-in fills the missing channels
    // of those groups in place): what lies beyond stays null.
    const int32_t inputGroups = std::clamp(plugin->GetInputGroups(), 0, MaxGroups);
    const int32_t outputGroups = std::clamp(plugin->GetOutputGroups(), 0, MaxGroups);
    // The slot count passed in is last block's, and the answer replaces it; this is how the next
    // call knows which pointers to clear.
    blockInputSlots = FillBlockTable(blockInputs, inputGroups, blockInputSlots, data.inputs, data.numInputs);
    blockOutputSlots = FillBlockTable(blockOutputs, outputGroups, blockOutputSlots, data.outputs, data.numOutputs);
    plugin->ProcessBlock(blockInputs, blockOutputs, data.numSamples, true);
}

void YAudioPluginVST3Adapter::WriteMIDIOutput(IEventList& events)
{
    if (!midiOutputPending.load(std::memory_order_relaxed))
        return;
    // GenerateMIDIEvent fills the queue under the same lock. The flag above is a quick look that
    // spares most blocks the lock; an event it misses stays queued for a later block.
    YLockGuard guard(midiOutputLock, -1);
    for (Event& e : midiOutputQueue)
        events.addEvent(e);
    // clear keeps the capacity, and with it the room GenerateMIDIEvent measures against.
    midiOutputQueue.clear();
    midiOutputPending.store(false, std::memory_order_relaxed);
}

void YAudioPluginVST3Adapter::WritePendingChanges(IParameterChanges& changes)
{
    // Read before the exchange: most blocks have nothing to send.
    if (anyPendingChange.load(std::memory_order_relaxed) == 0 || anyPendingChange.exchange(0) == 0)
        return;
    // The common flag is down before the slots are walked. A change stored during the walk raises
    // it again, so at worst the next block looks once more; clearing it after the walk could lose
    // that change.
    for (int32_t slot = 0; slot < pendingChangeCount; ++slot) {
        PendingChange& change = pendingChanges[slot];
        // The slot's mark is taken before its value is read: a change arriving in between marks
        // the slot again and is sent with the next block. Several changes since the last block
        // become one point at offset 0 with the latest value.
        if (change.pending.exchange(0) == 0)
            continue;
        const ParamID id = slot == pendingChangeCount - 1 ? BypassID : static_cast<ParamID>(slot);
        int32 queueIndex = 0;
        IParamValueQueue* queue = changes.addParameterData(id, queueIndex);
        int32 pointIndex = 0;
        if (queue)
            queue->addPoint(0, change.value.load(), pointIndex);
    }
}

void YAudioPluginVST3Adapter::SendToHost(int32_t slot, ParamID id, double value)
{
    // The plug-in's own change is what the controller shows from now on.
    if (slot >= 0 && slot < controllerViewCount)
        controllerView[slot].store(value, std::memory_order_relaxed);
    if (OnGUIThread()) {
        IComponentHandler* handler = getComponentHandler();
        if (!handler)
            return;
        // Id and value are in place before the flag goes up, so that ApplyParameterChanges, seeing
        // the flag on the audio thread, compares with this edit. It drops the matching change a
        // host may send back while performEdit runs.
        ownSendId.store(static_cast<int32_t>(id));
        ownSendValue.store(value);
        ownSend.store(1);
        // VST 3 wants an edit enclosed by beginEdit and endEdit, so that the host can record it as
        // one gesture.
        handler->beginEdit(id);
        handler->performEdit(id, value);
        handler->endEdit(id);
        ownSend.store(0);
        return;
    }
    // The audio thread (and any other) reaches the host through the next block's output changes.
    if (slot < 0 || slot >= pendingChangeCount)
        return;
    // The value goes in before the slot's mark, and that before the common flag, as
    // WritePendingChanges reads them the other way round. With the mark raised first, a block
    // could send the old value and leave the new one unsent.
    pendingChanges[slot].value.store(value);
    pendingChanges[slot].pending.store(1);
    anyPendingChange.store(1);
}

void YAudioPluginVST3Adapter::SendAutomation(int32_t index, double value)
{
    // The bypass slot lies just past the parameters: without this check, an index equal to the
    // parameter count would land in it.
    if (index < 0 || index >= plugin->GetParameterCount())
        return;
    SendToHost(index, static_cast<ParamID>(index), value);
}

void YAudioPluginVST3Adapter::ReportParameterChange(int32_t index, double value)
{
    // As the plug-in's own automation: the controller's view takes it, and the host hears of
    // it through the block's output changes.
    SendAutomation(index, value);
}

void YAudioPluginVST3Adapter::SendBypassAutomation(bool on)
{
    SendToHost(pendingChangeCount - 1, BypassID, on ? 1.0 : 0.0);
}

// Turns a three-byte note message into a VST 3 event for the queue: status 0x93 is a note-on for
// channel 3, and velocity 64 becomes 64 / 127, about 0.504. Messages other than note-on and
// note-off are not passed on.
void YAudioPluginVST3Adapter::GenerateMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4])
{
    const uint8_t status = bytes[0];
    Event e{};
    e.busIndex = 0;
    e.sampleOffset = sampleOffset;
    e.ppqPosition = 0.0;
    e.flags = 0;
    if (status >= 0x90 && status <= 0x9F) {
        e.type = Event::kNoteOnEvent;
        e.noteOn.channel = static_cast<int16>(status & 0x0F);
        e.noteOn.pitch = bytes[1];
        e.noteOn.tuning = 0.0f;
        e.noteOn.velocity = static_cast<float>(bytes[2] / 127.0);
        e.noteOn.length = 0;
        // -1 says that the note carries no id, which leaves channel and pitch to pair it with its
        // note-off.
        e.noteOn.noteId = -1;
    } else if (status >= 0x80 && status <= 0x8F) {
        e.type = Event::kNoteOffEvent;
        e.noteOff.channel = static_cast<int16>(status & 0x0F);
        e.noteOff.pitch = bytes[1];
        e.noteOff.velocity = static_cast<float>(bytes[2] / 127.0);
        e.noteOff.noteId = -1;
        e.noteOff.tuning = 0.0f;
    } else {
        return;
    }
    YLockGuard guard(midiOutputLock, -1);
    // The audio thread never grows the queue: events beyond its room in one block are dropped.
    if (midiOutputQueue.size() < midiOutputQueue.capacity()) {
        midiOutputQueue.push_back(e);
        midiOutputPending.store(true, std::memory_order_relaxed);
    }
}

void YAudioPluginVST3Adapter::ReportLatency()
{
    if (activating.load() != 0)
        return;
    // The handler takes restart requests on the host's GUI thread: from elsewhere the request
    // goes there through the window system when it runs, else it is made here.
    if (!OnGUIThread() && YThePluginWindowServices != nullptr && YThePluginWindowServices->HasGUIInstance() &&
        YThePluginWindowServices->PostCall(GetLatencyRestartCall()))
        return;
    RestartForLatency();
}

void YAudioPluginVST3Adapter::RestartForLatency()
{
    IComponentHandler* handler = getComponentHandler();
    // activating is tested again because a posted call runs later, perhaps while setActive is at
    // work. Without a handler there is nobody to tell.
    if (activating.load() == 0 && handler)
        handler->restartComponent(kLatencyChanged);
}

YPluginPostedCall YAudioPluginVST3Adapter::GetLatencyRestartCall()
{
    // Posting and cancelling both build the call here, so they name the same function and context.
    // The lambda captures nothing; the object travels as the context.
    YPluginPostedCall call;
    call.function = [](void* context) { static_cast<YAudioPluginVST3Adapter*>(context)->RestartForLatency(); };
    call.context = this;
    return call;
}

bool YAudioPluginVST3Adapter::ChangeEditorSize(YEditorSize size)
{
    // A host may answer resizeView by calling onSize at once, and setting the client size there
    // can lead back here. With resizing set, that inner request ends with true and the host is not
    // asked a second time.
    if (resizing != 0)
        return true;
    if (!plugin->editor || !plugFrame)
        return false;
    return YBoundary("YAudioPluginVST3Adapter::ChangeEditorSize", false, [&] {
        resizing = 1;
        ViewRect rect(0, 0, size.width, size.height);
        plugFrame->resizeView(view, &rect);
        resizing = 0;
        return true;
    });
}

ParamValue PLUGIN_API YAudioPluginVST3Adapter::getParamNormalized(ParamID id)
{
    // Answers from the table, not from the plug-in, so a value set a moment ago shows even before
    // process has handed it over. An id without a slot gives 0.
    const int32_t slot = SlotOf(id);
    return slot >= 0 && slot < controllerViewCount ? controllerView[slot].load(std::memory_order_relaxed) : 0.0;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::setParamNormalized(ParamID id, ParamValue value)
{
    const int32_t slot = SlotOf(id);
    if (slot < 0 || slot >= controllerViewCount || !HeldToRange(value))
        return kResultFalse;
    // HeldToRange has limited value by now, so the table and the SDK's own parameter get the same
    // number: 1.2 is stored as 1.0 in both. The plug-in is not touched here; its changes come
    // through process.
    controllerView[slot].store(value, std::memory_order_relaxed);
    return EditControllerEx1::setParamNormalized(id, value);
}

tresult PLUGIN_API YAudioPluginVST3Adapter::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                                  String128 string)
{
    if (!string)
        return kInvalidArgument;
    // Emptied first, so that the host reads a terminated string even if making the name fails.
    string[0] = 0;
    YBoundary("YAudioPluginVST3Adapter::getParamStringByValue", [&] {
        CopyToString128(plugin->GetParameterValueNameFrom01(static_cast<int32_t>(id), valueNormalized), string);
    });
    return kResultOk;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::getParamValueByString(ParamID id, TChar* string,
                                                                  ParamValue& valueNormalized)
{
    if (!string)
        return kInvalidArgument;
    return YBoundary("YAudioPluginVST3Adapter::getParamValueByString", tresult(kResultFalse), [&]() -> tresult {
        const int32_t index = static_cast<int32_t>(id);
        if (id >= FirstControllerID || index >= plugin->GetParameterCount())
            return kResultFalse;
        const YString text = YString::CopyFromWide(string).Trimmed();
        double value = plugin->ParseParameterValueName(index, text);
        if (text.IsEmpty() || !HeldToRange(value))
            return kResultFalse;
        // The parsers read what they cannot as 0: a text is read when it holds a number or is
        // the name the parameter gives the value read.
        bool number = false;
        for (int32_t i = 0; i < text.GetLength() && !number; ++i)
            number = text[i] >= u'0' && text[i] <= u'9';
        // Off is accepted where the parameter shows 0 as Off, and 12 dB passes on its digits. Text
        // such as abc, read as 0, is refused because the name of 0 differs from it.
        if (!number && plugin->GetParameterValueNameFrom01(index, value).Trimmed() != text)
            return kResultFalse;
        valueNormalized = value;
        return kResultOk;
    });
}

tresult PLUGIN_API YAudioPluginVST3Adapter::setComponentHandler(IComponentHandler* handler)
{
    EditControllerEx1::setComponentHandler(handler);
    return kResultOk;
}

IPlugView* PLUGIN_API YAudioPluginVST3Adapter::createView(FIDString name)
{
    if (!name || std::strcmp(name, ViewType::kEditor) != 0)
        return nullptr;
    return YBoundary<IPlugView*>("YAudioPluginVST3Adapter::createView", nullptr, [&] {
        // view is a plain note of the latest editor, not a reference to it: the host releases the
        // view, and the destructor of YEditor clears the pointer.
        view = new YEditor(*this);
        return view;
    });
}

// The view keeps its controller alive: a host may release them in either order.
YAudioPluginVST3Adapter::YEditor::YEditor(YAudioPluginVST3Adapter& owner) : adapter(owner)
{
    adapter.addRef();
}

YAudioPluginVST3Adapter::YEditor::~YEditor()
{
    // A host that released the view without removed.
    if (runLoopClient != nullptr) {
        // Detached before it is released, so that the host's run loop does not call a handler of a
        // client that is going away.
        runLoopClient->Detach();
        runLoopClient->release();
    }
    // A later createView may have put a newer view here, and its pointer must stay.
    if (adapter.view == this)
        adapter.view = nullptr;
    // Comes last, because it may drop the final reference and delete the adapter that the lines
    // above still use.
    adapter.release();
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::queryInterface(const TUID queryIid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // FUnknown is answered through IPlugView, so both ids give the same address. For other ids the
    // pointer is nulled, which keeps the caller from using an old value.
    QUERY_INTERFACE(queryIid, obj, FUnknown::iid, IPlugView)
    QUERY_INTERFACE(queryIid, obj, IPlugView::iid, IPlugView)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API YAudioPluginVST3Adapter::YEditor::addRef()
{
    return static_cast<uint32>(references.fetch_add(1) + 1);
}

uint32 PLUGIN_API YAudioPluginVST3Adapter::YEditor::release()
{
    // The new count is kept in a local: after delete this the member is gone, and reading it again
    // could show another thread's change and delete twice or not at all.
    const int32_t left = references.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return static_cast<uint32>(std::max(left, 0));
}

// An X window of the host's, or a window of the layer's own (headless hosts and tests).
tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::isPlatformTypeSupported(FIDString type)
{
    if (type == nullptr)
        return kResultFalse;
    return std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 || std::strcmp(type, kPlatformTypeHWND) == 0
               ? kResultTrue
               : kResultFalse;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::attached(void* parent, FIDString type)
{
    return YBoundary("YAudioPluginVST3Adapter::YEditor::attached", tresult(kResultFalse), [&]() -> tresult {
        // A runLoopClient means that the view already sits in an X window, so a second attach
        // without removed in between is refused.
        if (type == nullptr || runLoopClient != nullptr)
            return kResultFalse;
        // A window of the layer's own works without the host's run loop, so runLoopClient stays
        // null on this path.
        if (std::strcmp(type, kPlatformTypeHWND) == 0)
            return adapter.plugin->OpenEditor(static_cast<HWND>(parent)) ? kResultOk : kResultFalse;
        if (std::strcmp(type, kPlatformTypeX11EmbedWindowID) != 0 || parent == nullptr)
            return kResultFalse;
        // Without the host's run loop nothing would ever drain the X connection.
        Linux::IRunLoop* loop = X11HostLoop::RunLoopOf(adapter.plugFrame, adapter.AudioEffect::getHostContext());
        if (loop == nullptr) {
            // Where the layer's X presenter reports too: the host's log.
            std::fputs("The host offers no run loop (Steinberg::Linux::IRunLoop) for the editor's X window; "
                       "the editor is not embedded.\n",
                       stderr);
            return kResultFalse;
        }
        // An X window id is no window of the layer's: the open path adopts it.
        if (!adapter.plugin->OpenEditor(reinterpret_cast<HWND>(parent))) {
            // The reference to the loop is given back on this path as on the successful one below.
            loop->release();
            return kResultFalse;
        }
        // Has to follow OpenEditor, since the client is made for the host window that the open
        // path adopted. The loop is released only after Attach has been given it.
        runLoopClient = X11HostLoop::Vst3RunLoopClient::Create(adapter.plugin->adoptedHostWindow);
        runLoopClient->Attach(loop);
        loop->release();
        return kResultOk;
    });
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::removed()
{
    YBoundary("YAudioPluginVST3Adapter::YEditor::removed", [&] {
        // Off the run loop first: its handlers must not see the host window go.
        if (runLoopClient != nullptr) {
            runLoopClient->Detach();
            runLoopClient->release();
            runLoopClient = nullptr;
        }
        // Reached for both kinds of window; for one of the layer's own there was no client to
        // detach.
        adapter.plugin->CloseEditor();
    });
    return kResultFalse;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::onWheel(float /*distance*/)
{
    return kResultFalse;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::onKeyDown(char16 key, int16 keyCode, int16 /*modifiers*/)
{
    YAudioPlugin& owner = *adapter.plugin;
    // Without an editor no control can use the key, so the host keeps it. keyCode goes on as the
    // virtual key and key as the character; the host's modifiers are unused because
    // ProcessVSTKeyDown reads them from the control.
    if (owner.editorCreated == 0)
        return kResultFalse;
    return ProcessVSTKeyDown(true, keyCode, key, owner.editor) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::onKeyUp(char16 key, int16 keyCode, int16 /*modifiers*/)
{
    YAudioPlugin& owner = *adapter.plugin;
    if (owner.editorCreated == 0)
        return kResultFalse;
    // A release sends no character event, so letting go of a punctuation key answers kResultFalse.
    return ProcessVSTKeyDown(false, keyCode, key, owner.editor) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    return YBoundary("YAudioPluginVST3Adapter::YEditor::getSize", tresult(kResultFalse), [&]() -> tresult {
        YEditorSize current;
        // If the plug-in has no rectangle to give, the host's size stays as it was.
        if (!adapter.plugin->GetEditorRect(current))
            return kResultFalse;
        *size = ViewRect(0, 0, current.width, current.height);
        return kResultOk;
    });
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::onSize(ViewRect* newSize)
{
    YBoundary("YAudioPluginVST3Adapter::YEditor::onSize", [&] {
        YAudioPlugin& owner = *adapter.plugin;
        if (!newSize || owner.editorCreated == 0 || !owner.editor)
            return;
        // The host gave this size: it is not asked for it again.
        const uint8_t wasResizing = adapter.resizing;
        adapter.resizing = 1;
        try {
            owner.editor->SetClientSize(YEditorSize{newSize->getWidth(), newSize->getHeight()});
            // The X window follows its host window; this may run inside the host's resizeView.
            if (owner.adoptedHostWindow != nullptr)
                SetWindowPos(owner.adoptedHostWindow, nullptr, 0, 0, newSize->getWidth(), newSize->getHeight(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } catch (...) {
            adapter.resizing = wasResizing;
            throw;
        }
        // The former value is put back, not 0: when this runs inside the resizeView call of
        // ChangeEditorSize, resizing has to stay set until that call returns. The catch block does
        // the same before it passes the exception on.
        adapter.resizing = wasResizing;
        owner.editor->InvalidateControl();
    });
    return kResultFalse;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::onFocus(TBool /*state*/)
{
    return kResultFalse;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::setFrame(IPlugFrame* frame)
{
    // Used later by ChangeEditorSize to ask the host for a new size, and by attached to look for
    // the host's run loop.
    adapter.plugFrame = frame;
    return kResultFalse;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::canResize()
{
    return kResultTrue;
}

tresult PLUGIN_API YAudioPluginVST3Adapter::YEditor::checkSizeConstraint(ViewRect* rect)
{
    YAudioPlugin& owner = *adapter.plugin;
    if (!rect || owner.editorCreated == 0 || !owner.editor)
        return kResultFalse;
    return YBoundary("YAudioPluginVST3Adapter::YEditor::checkSizeConstraint", tresult(kResultFalse), [&] {
        const YEditorSize minimal = owner.editor->GetMinimalSize();
        // Grows the rectangle from its top left corner to the smallest size the editor takes: with
        // a minimum of 600 by 400, a proposal of 500 by 450 becomes 600 by 450. A larger one
        // passes unchanged.
        rect->right = std::max(rect->right, rect->left + minimal.width);
        rect->bottom = std::max(rect->bottom, rect->top + minimal.height);
        return tresult(kResultOk);
    });
}

tresult PLUGIN_API YAudioPluginVST3Adapter::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                                        CtrlNumber midiControllerNumber, ParamID& id)
{
    (void)busIndex;
    (void)channel;
    // Only the 130 controller numbers have a parameter.
    if (midiControllerNumber < 0 || midiControllerNumber >= YAudioPlugin::ControllerParameterCount)
        return kResultFalse;
    // Bus and channel do not enter the id, so one parameter serves a controller on all channels:
    // number 1 gives FirstControllerID + 1, and 129 gives PitchBendID. The host then sends the
    // controller as a parameter change, which ApplyParameterChange turns back into MIDI.
    id = FirstControllerID + static_cast<ParamID>(midiControllerNumber);
    return kResultOk;
}
