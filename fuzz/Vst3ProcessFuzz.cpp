// Feeds made-up blocks to the VST 3 processor: block lengths, parameter queues (any id, any
// number of points at offsets within the block, values from 0 to 1) and events of every kind
// with any fields a host may send. The output must stay finite.
#include "YFuzzVst3.h"

#include <cmath>

namespace {

void QueueChanges(YFuzzVst3& plugin, YFuzzInput& input, int n)
{
    const uint32_t queues = input.Below(8);
    for (uint32_t q = 0; q < queues; ++q) {
        // Mostly the plug-in's own parameters, sometimes any id at all.
        const uint32_t pick = input.Take<uint32_t>();
        const Steinberg::Vst::ParamID id = (pick & 0x80000000u) != 0 ? pick : pick % 16 + ((pick & 0x100) ? 10000 : 0);
        Steinberg::int32 index = 0;
        Steinberg::Vst::IParamValueQueue* queue = plugin.blocks.inputChanges.addParameterData(id, index);
        if (queue == nullptr)
            return;
        const uint32_t points = input.Below(6);
        for (uint32_t p = 0; p < points; ++p)
            queue->addPoint(static_cast<Steinberg::int32>(input.Below(static_cast<uint32_t>(n > 0 ? n : 1))),
                            input.Unit(), index);
    }
}

void QueueEvents(YFuzzVst3& plugin, YFuzzInput& input, int n)
{
    using Steinberg::Vst::Event;
    const uint32_t events = input.Below(12);
    for (uint32_t e = 0; e < events; ++e) {
        Event event{};
        event.busIndex = input.Below(4) == 0 ? static_cast<Steinberg::int32>(input.Below(3)) : 0;
        event.sampleOffset = static_cast<Steinberg::int32>(input.Below(static_cast<uint32_t>(n > 0 ? n : 1)));
        event.flags = input.Take<uint16_t>();
        static constexpr uint16_t kTypes[] = {Event::kNoteOnEvent,  Event::kNoteOffEvent,
                                              Event::kDataEvent,    Event::kPolyPressureEvent,
                                              Event::kNoteExpressionValueEvent, Event::kLegacyMIDICCOutEvent};
        event.type = kTypes[input.Below(std::size(kTypes))];
        switch (event.type) {
        case Event::kNoteOnEvent:
            event.noteOn.channel = input.Take<int16_t>();
            event.noteOn.pitch = input.Take<int16_t>();
            event.noteOn.velocity = static_cast<float>(input.Unit());
            event.noteOn.noteId = input.Take<int32_t>();
            break;
        case Event::kNoteOffEvent:
            event.noteOff.channel = input.Take<int16_t>();
            event.noteOff.pitch = input.Take<int16_t>();
            event.noteOff.velocity = static_cast<float>(input.Unit());
            event.noteOff.noteId = input.Take<int32_t>();
            break;
        case Event::kDataEvent: {
            // The bytes lie in the fuzz input, which outlives the block.
            const uint32_t type = input.Below(2);
            const uint32_t wanted = input.Take<uint32_t>();
            event.data.type = type;
            event.data.size = wanted % static_cast<uint32_t>(input.RestSize() + 1);
            event.data.bytes = input.Rest();
            break;
        }
        case Event::kPolyPressureEvent:
            event.polyPressure.channel = input.Take<int16_t>();
            event.polyPressure.pitch = input.Take<int16_t>();
            event.polyPressure.pressure = static_cast<float>(input.Unit());
            break;
        case Event::kNoteExpressionValueEvent:
            event.noteExpressionValue.typeId = input.Take<uint32_t>();
            event.noteExpressionValue.noteId = input.Take<int32_t>();
            event.noteExpressionValue.value = input.Unit();
            break;
        default:
            event.midiCCOut.controlNumber = input.Take<uint8_t>();
            event.midiCCOut.channel = input.Take<int8_t>();
            event.midiCCOut.value = input.Take<int8_t>();
            event.midiCCOut.value2 = input.Take<int8_t>();
            break;
        }
        plugin.blocks.inputEvents.addEvent(event);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static YFuzzVst3 plugin;
    YFuzzInput input(data, size);
    for (int block = 0; block < 16 && !input.Empty(); ++block) {
        const int n = static_cast<int>(input.Below(YFuzzBuffers::kMaxBlock + 1));
        QueueChanges(plugin, input, n);
        QueueEvents(plugin, input, n);
        if (plugin.Process(n) != Steinberg::kResultOk)
            std::abort();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                if (!std::isfinite(plugin.buffers.Outputs()[c][i]))
                    std::abort();
    }
    return 0;
}
