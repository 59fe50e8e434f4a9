// The built plug-in allocates nothing on the audio thread once processing is set up: after
// warm-up blocks at the extremes, 1,000 blocks with look-ahead and speed swept over their whole
// ranges, MIDI in, and whatever automation and MIDI the plug-in sends back make no heap
// allocation, through either entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "YOmbrelHosts.h"
#include "support/YAllocationCounter.h"

namespace {

using namespace YOmbrelHosts;

constexpr int kBlock = 512;
constexpr int kBlocks = 1000;

// The value of a parameter swept over its range: every block a new one, the extremes included.
double Sweep(int block, int stride)
{
    return static_cast<double>((block * stride) % 101) / 100.0;
}

constexpr double kDefaults = -1.0;

// Allocations during the counted blocks, after warm-up blocks with every parameter at each end
// of its range (work buffers that a setting needs grow there), back at its default (the
// counted blocks never run bypassed), and over the extremes of both swept parameters, one
// after the other and together.
template <class Extremes, class Block>
int64_t AllocationsAfterWarmUp(Extremes extremes, Block block)
{
    extremes(0.0);
    extremes(1.0);
    extremes(kDefaults);
    for (int i = 0; i < 202; ++i)
        block(i);
    // The audio thread's own: the plug-in's request thread may load presets meanwhile.
    YAllocationCounter::ThreadScope scope;
    for (int i = 0; i < kBlocks; ++i)
        block(i);
    return scope.Count();
}

} // namespace

TEST(YOmbrelAllocation, Vst2ProcessReplacingAllocatesNothing)
{
    LoadedVst2 loaded;
    ASSERT_TRUE(loaded.Ready()) << ::dlerror();
    Vst2Instance& instance = loaded.instance;
    const int lookAhead = loaded.lookAhead;
    const int speed = loaded.speed;
    instance.Prepare(48000.0, kBlock);
    Buffers buffers;

    auto block = [&](int i) {
        instance.effect->setParameter(instance.effect, lookAhead, static_cast<float>(Sweep(i, 37)));
        instance.effect->setParameter(instance.effect, speed, static_cast<float>(Sweep(i, 53)));
        instance.effect->setParameter(instance.effect, i % instance.effect->numParams, static_cast<float>(Sweep(i, 7)));
        instance.QueueMidi(i % kBlock, 0x90, static_cast<uint8_t>(36 + i % 48), 100);
        instance.QueueMidi((i * 3) % kBlock, 0xB0, static_cast<uint8_t>(i % 120), static_cast<uint8_t>(i % 128));
        instance.QueueMidi((i * 5) % kBlock, 0xE0, 0, static_cast<uint8_t>(i % 128));
        instance.QueueMidi((i * 7) % kBlock, 0x80, static_cast<uint8_t>(36 + (i + 47) % 48), 0);
        instance.Process(buffers, kBlock);
    };
    std::vector<float> defaults;
    for (VstInt32 index = 0; index < instance.effect->numParams; ++index)
        defaults.push_back(instance.effect->getParameter(instance.effect, index));
    auto extremes = [&](double value) {
        for (VstInt32 index = 0; index < instance.effect->numParams; ++index)
            instance.effect->setParameter(instance.effect, index,
                                          value == kDefaults ? defaults[static_cast<size_t>(index)]
                                                             : static_cast<float>(value));
        for (int i = 0; i < 4; ++i)
            instance.Process(buffers, kBlock);
    };
    EXPECT_EQ(AllocationsAfterWarmUp(extremes, block), 0);
    std::printf("VST 2: %d automation writes and %d MIDI events came back\n", instance.automationWrites.load(),
                instance.midiOut.load());
    // The hooks see the loaded library's heap: saving the state there allocates.
    YAllocationCounter::Scope saving;
    EXPECT_FALSE(instance.Chunk().empty());
    EXPECT_GT(saving.Count(), 0);
}

TEST(YOmbrelAllocation, Vst3ProcessAllocatesNothing)
{
    LoadedVst3 loaded;
    ASSERT_TRUE(loaded.Ready()) << ::dlerror();
    Vst3Instance& instance = loaded.instance;
    const Steinberg::Vst::ParamID lookAhead = loaded.lookAhead;
    const Steinberg::Vst::ParamID speed = loaded.speed;
    // The first of the parameters that stand for MIDI controllers, when the plug-in has them.
    Steinberg::Vst::ParamID controller = 0;
    Steinberg::Vst::IMidiMapping* mapping = nullptr;
    if (instance.component->queryInterface(Steinberg::Vst::IMidiMapping::iid, reinterpret_cast<void**>(&mapping)) ==
        Steinberg::kResultOk) {
        mapping->getMidiControllerAssignment(0, 0, Steinberg::Vst::kCtrlModWheel, controller);
        mapping->release();
    }
    ASSERT_TRUE(instance.Prepare(48000.0, kBlock));
    Buffers buffers;

    auto block = [&](int i) {
        instance.QueueChange(lookAhead, Sweep(i, 37), 0);
        instance.QueueChange(lookAhead, Sweep(i + 1, 37), kBlock / 2);
        instance.QueueChange(speed, Sweep(i, 53), (i * 11) % kBlock);
        instance.QueueChange(static_cast<Steinberg::Vst::ParamID>(i % 10), Sweep(i, 7), 0);
        if (controller != 0)
            instance.QueueChange(controller, Sweep(i, 13), (i * 3) % kBlock);
        instance.QueueNote(i % kBlock, true, 36 + i % 48);
        instance.QueueNote((i * 7) % kBlock, false, 36 + (i + 47) % 48);
        EXPECT_EQ(instance.Process(buffers, kBlock), Steinberg::kResultOk);
    };
    auto extremes = [&](double value) {
        for (Steinberg::int32 index = 0; index < instance.controller->getParameterCount(); ++index) {
            Steinberg::Vst::ParameterInfo info{};
            if (instance.controller->getParameterInfo(index, info) == Steinberg::kResultOk)
                instance.QueueChange(info.id, value == kDefaults ? info.defaultNormalizedValue : value, 0);
            // The block's queues hold a few parameters: the changes go in as they fill.
            if (index % 8 == 7)
                instance.Process(buffers, kBlock);
        }
        for (int i = 0; i < 4; ++i)
            instance.Process(buffers, kBlock);
    };
    EXPECT_EQ(AllocationsAfterWarmUp(extremes, block), 0);
    std::printf("VST 3: %d automation writes and %d MIDI events came back\n", instance.automationWrites,
                instance.midiOut);
}

namespace {

// 64, 512 and the declared maximum, then sizes drawn up to it: every block a size, many of
// them larger than any before.
std::vector<int> GrowingBlockSizes()
{
    std::vector<int> sizes{64, 512, kMaxBlock};
    uint32_t state = 12345u;
    for (int i = 0; i < 200; ++i) {
        state = state * 1664525u + 1013904223u;
        sizes.push_back(1 + static_cast<int>((state >> 8) % kMaxBlock));
    }
    return sizes;
}

} // namespace

TEST(YOmbrelAllocation, BlocksUpToTheDeclaredMaximumAllocateNothingFromTheFirst)
{
    {
        SCOPED_TRACE("VST 2");
        LoadedVst2 loaded;
        ASSERT_TRUE(loaded.Ready()) << ::dlerror();
        Vst2Instance& instance = loaded.instance;
        instance.Prepare(48000.0, kMaxBlock);
        Buffers buffers;
        const std::vector<int> sizes = GrowingBlockSizes();
        YAllocationCounter::ThreadScope scope;
        for (int n : sizes)
            instance.Process(buffers, n);
        EXPECT_EQ(scope.Count(), 0);
    }
    {
        SCOPED_TRACE("VST 3");
        LoadedVst3 loaded;
        ASSERT_TRUE(loaded.Ready()) << ::dlerror();
        Vst3Instance& instance = loaded.instance;
        ASSERT_TRUE(instance.Prepare(48000.0, kMaxBlock));
        Buffers buffers;
        const std::vector<int> sizes = GrowingBlockSizes();
        YAllocationCounter::ThreadScope scope;
        for (int n : sizes)
            EXPECT_EQ(instance.Process(buffers, n), Steinberg::kResultOk);
        EXPECT_EQ(scope.Count(), 0);
    }
}
