#pragma once
// What a VST 3 host hands a plug-in, for the tests of the VST 3 layer and adapter: a stream
// whose writes can be cut short or fail, a component handler that logs its calls,
// parameter-change lists and an event list. Their reference counts are kept and never acted upon.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst3/ibstream.h"
#include "platform/vst3/ivsteditcontroller.h"
#include "platform/vst3/ivstevents.h"
#include "platform/vst3/ivstparameterchanges.h"

namespace vst3test {

using namespace Steinberg;
using namespace Steinberg::Vst;

template <typename Interface>
class HostObject : public Interface
{
public:
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override
    {
        if (iidEqual(queryIid, FUnknown::iid) || iidEqual(queryIid, Interface::iid)) {
            addRef();
            *obj = static_cast<Interface*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return static_cast<uint32>(++references); }
    uint32 PLUGIN_API release() override { return static_cast<uint32>(--references); }
    virtual ~HostObject() = default;

    int references = 1;
};

class Stream final : public HostObject<IBStream>
{
public:
    Stream() = default;
    explicit Stream(const std::string& text) : bytes(text.begin(), text.end()) {}

    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto count = std::min<size_t>(static_cast<size_t>(std::max(numBytes, 0)), bytes.size() - position);
        if (count > 0)
            std::memcpy(buffer, bytes.data() + position, count);
        position += count;
        if (numBytesRead)
            *numBytesRead = static_cast<int32>(count);
        return kResultOk;
    }
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (writesLeft-- == 0) {
            if (numBytesWritten)
                *numBytesWritten = 0;
            return kResultFalse;
        }
        ++writeCalls;
        const int32 count = std::min(numBytes, maxWrite);
        const auto* data = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), data, data + count);
        if (numBytesWritten)
            *numBytesWritten = count;
        return kResultOk;
    }
    tresult PLUGIN_API seek(int64 pos, int32, int64* result) override
    {
        position = static_cast<size_t>(pos);
        if (result)
            *result = pos;
        return kResultOk;
    }
    tresult PLUGIN_API tell(int64* pos) override
    {
        *pos = static_cast<int64>(position);
        return kResultOk;
    }

    std::vector<uint8_t> bytes;
    size_t position = 0;
    // The most one write takes, and how many writes succeed before they fail (-1: all).
    int32 maxWrite = 1 << 30;
    int writesLeft = -1;
    int writeCalls = 0;
};

class Handler final : public HostObject<IComponentHandler>
{
public:
    tresult PLUGIN_API beginEdit(ParamID id) override { return Log("begin", id, 0.0); }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override
    {
        Log("perform", id, value);
        if (onPerform)
            onPerform(id, value);
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(ParamID id) override { return Log("end", id, 0.0); }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        return Log("restart", static_cast<ParamID>(flags), 0.0);
    }

    std::vector<std::string> calls;
    std::function<void(ParamID, ParamValue)> onPerform;

private:
    tresult Log(const char* name, ParamID id, ParamValue value)
    {
        std::string entry = std::string(name) + " " + std::to_string(id);
        if (value != 0.0)
            entry += " " + std::to_string(value);
        calls.push_back(entry);
        return kResultOk;
    }
};

class Queue final : public HostObject<IParamValueQueue>
{
public:
    explicit Queue(ParamID parameter) : id(parameter) {}

    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kInvalidArgument;
        sampleOffset = points[static_cast<size_t>(index)].first;
        value = points[static_cast<size_t>(index)].second;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override
    {
        index = getPointCount();
        points.emplace_back(sampleOffset, value);
        return kResultOk;
    }

    ParamID id;
    std::vector<std::pair<int32, ParamValue>> points;
};

class Changes final : public HostObject<IParameterChanges>
{
public:
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues.size()); }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? queues[static_cast<size_t>(index)].get() : nullptr;
    }
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
            if (queues[i]->id == id) {
                index = static_cast<int32>(i);
                return queues[i].get();
            }
        index = getParameterCount();
        queues.push_back(std::make_unique<Queue>(id));
        return queues.back().get();
    }

    // One queue with the given points at offsets 0, 1, 2, ...
    void Add(ParamID id, std::initializer_list<ParamValue> values)
    {
        int32 index = 0;
        IParamValueQueue* queue = addParameterData(id, index);
        int32 offset = 0;
        for (ParamValue value : values)
            queue->addPoint(offset++, value, index);
    }
    // The last value sent for an id, or -1.
    ParamValue Last(ParamID id) const
    {
        for (const auto& queue : queues)
            if (queue->id == id && !queue->points.empty())
                return queue->points.back().second;
        return -1.0;
    }

    std::vector<std::unique_ptr<Queue>> queues;
};

class Events final : public HostObject<IEventList>
{
public:
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(events.size()); }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return kInvalidArgument;
        e = events[static_cast<size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Event& e) override
    {
        events.push_back(e);
        return kResultOk;
    }

    void AddNote(bool on, int16 channel, int16 pitch, float velocity)
    {
        Event e{};
        e.type = on ? Event::kNoteOnEvent : Event::kNoteOffEvent;
        if (on) {
            e.noteOn.channel = channel;
            e.noteOn.pitch = pitch;
            e.noteOn.velocity = velocity;
            e.noteOn.noteId = -1;
        } else {
            e.noteOff.channel = channel;
            e.noteOff.pitch = pitch;
            e.noteOff.velocity = velocity;
            e.noteOff.noteId = -1;
        }
        events.push_back(e);
    }

    std::vector<Event> events;
};

} // namespace vst3test
