#pragma once
// The objects a VST 3 host hands to a plug-in: the host context, the component handler, a memory
// stream for the state, the parameter-change queues and the event list of each block. They live
// as long as the host's plug-in object; their reference counts only track the plug-in's holds.
// Queues and lists are sized before processing, so that a block allocates nothing.
#include "platform/vst3/ibstream.h"
#include "platform/vst3/ivstaudioprocessor.h"
#include "platform/vst3/ivsteditcontroller.h"
#include "platform/vst3/ivstevents.h"
#include "platform/vst3/ivstparameterchanges.h"
#include "platform/vst3/ivstprocesscontext.h"
#include "platform/vst3/iplugview.h"

#include "host/Plugin.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Reference counting for objects the host owns: the count is kept, never acted upon.
template <typename Interface>
class HostOwned : public Interface
{
public:
    // After the interface's functions in the table, so the plug-in never sees it.
    virtual ~HostOwned() = default;
    uint32 PLUGIN_API addRef() override { return ++references_; }
    uint32 PLUGIN_API release() override { return --references_; }

protected:
    tresult Answer(const TUID queryIid, void** obj)
    {
        if (!obj)
            return kInvalidArgument;
        if (iidEqual(queryIid, FUnknown::iid) || iidEqual(queryIid, Interface::iid)) {
            addRef();
            *obj = static_cast<Interface*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }

private:
    std::atomic<uint32> references_{1};
};

// The context given to initialize: a host that offers no further interfaces.
class HostContext final : public FUnknown
{
public:
    virtual ~HostContext() = default;
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override
    {
        if (!obj)
            return kInvalidArgument;
        if (iidEqual(queryIid, FUnknown::iid)) {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// The frame around a view: it agrees to every size the view asks for and gives it at once.
class PlugFrame final : public HostOwned<IPlugFrame>
{
public:
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override { return Answer(queryIid, obj); }
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        if (!view || !newSize)
            return kInvalidArgument;
        view->onSize(newSize);
        return kResultOk;
    }
};

// Takes the controller's edits and restart requests.
class ComponentHandler final : public HostOwned<IComponentHandler>
{
public:
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override { return Answer(queryIid, obj); }
    tresult PLUGIN_API beginEdit(ParamID id) override { return Tell(EditCall::Kind::Begin, id, 0.0); }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override
    {
        return Tell(EditCall::Kind::Perform, id, value);
    }
    tresult PLUGIN_API endEdit(ParamID id) override { return Tell(EditCall::Kind::End, id, 0.0); }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        restartFlags |= flags;
        return kResultOk;
    }

    std::atomic<int32> restartFlags{0};
    EditObserver observer;

private:
    tresult Tell(EditCall::Kind kind, ParamID id, double value)
    {
        if (observer)
            observer(EditCall{kind, id, value, std::this_thread::get_id()});
        return kResultOk;
    }
};

// The state as bytes in memory, read from the start or written at the end.
class MemoryStream final : public HostOwned<IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override { return Answer(queryIid, obj); }
    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override;
    tresult PLUGIN_API tell(int64* pos) override;

private:
    std::vector<uint8_t> bytes_;
    int64 position_ = 0;
};

// The points of one parameter in one block.
class ParamValueQueue final : public HostOwned<IParamValueQueue>
{
public:
    ParamValueQueue(ParamID id, size_t capacity) : id_(id) { points_.reserve(capacity); }

    void Clear() { points_.clear(); }
    void Reset(ParamID id)
    {
        id_ = id;
        points_.clear();
    }
    bool Empty() const { return points_.empty(); }

    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override { return Answer(queryIid, obj); }
    ParamID PLUGIN_API getParameterId() override { return id_; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points_.size()); }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

private:
    struct Point
    {
        int32 offset;
        ParamValue value;
    };
    ParamID id_;
    std::vector<Point> points_;
};

// The changes of one block: one queue per parameter that changes in it.
class ParameterChanges final : public HostOwned<IParameterChanges>
{
public:
    // Room for this many parameters with this many points each.
    void Reserve(size_t parameters, size_t points);
    void Clear();

    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override { return Answer(queryIid, obj); }
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(used_); }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues_; // the first used_ are in use
    size_t used_ = 0;
    size_t points_ = 0;
};

// The events of one block.
class EventList final : public HostOwned<IEventList>
{
public:
    void Reserve(size_t events) { events_.reserve(events); }
    void Clear() { events_.clear(); }

    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override { return Answer(queryIid, obj); }
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(events_.size()); }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override;
    tresult PLUGIN_API addEvent(Event& e) override;

private:
    std::vector<Event> events_;
};

// The host's side of stereo blocks: the changes and events going in and coming out and the
// transport, reserved up front, handed to a processor with a main and a side-chain input bus
// and one output bus. What came out stays until the next block.
class StereoBlocks
{
public:
    void Reserve(size_t parameters, size_t points, size_t events)
    {
        inputChanges.Reserve(parameters, points);
        outputChanges.Reserve(parameters, points);
        inputEvents.Reserve(events);
        outputEvents.Reserve(events);
    }
    // One block of n frames; main and side hold two channels each, outputs two.
    tresult Process(IAudioProcessor& processor, float** main, float** side, float** outputs, int32 n)
    {
        AudioBusBuffers in[2] = {};
        in[0].numChannels = 2;
        in[0].channelBuffers32 = main;
        in[1].numChannels = 2;
        in[1].channelBuffers32 = side;
        AudioBusBuffers out{};
        out.numChannels = 2;
        out.channelBuffers32 = outputs;
        ProcessData data;
        data.numSamples = n;
        data.numInputs = 2;
        data.numOutputs = 1;
        data.inputs = in;
        data.outputs = &out;
        data.inputParameterChanges = &inputChanges;
        data.outputParameterChanges = &outputChanges;
        data.inputEvents = &inputEvents;
        data.outputEvents = &outputEvents;
        data.processContext = &context;
        outputChanges.Clear();
        outputEvents.Clear();
        const tresult result = processor.process(data);
        inputChanges.Clear();
        inputEvents.Clear();
        context.projectTimeSamples += n;
        if (context.sampleRate > 0.0)
            context.projectTimeMusic = static_cast<double>(context.projectTimeSamples) / context.sampleRate *
                                       context.tempo / 60.0;
        return result;
    }

    ParameterChanges inputChanges;
    ParameterChanges outputChanges;
    EventList inputEvents;
    EventList outputEvents;
    ProcessContext context{};
};

} // namespace host
