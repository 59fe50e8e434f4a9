// Three threads on the built plug-in, as a host runs them: one processes blocks, one changes
// parameters and saves and loads the state of the same instance, one opens and closes more
// instances of the module. Under ThreadSanitizer any unguarded sharing between them is reported.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "YOmbrelHosts.h"
#include "support/YThreadsAtOnce.h"

namespace {

using namespace YOmbrelHosts;

constexpr int kBlock = 256;
constexpr int kBlocks = 1500;

// These two are minimums, not totals: the audio thread goes on past kBlocks until both counters
// have reached them, so slow settings or instance rounds still overlap with processing.
constexpr int kSettingsRounds = 500;
constexpr int kInstanceRounds = 100;

// Runs the three bodies at once: audio(block) until it has done its blocks and the other two
// their rounds, which go on until the audio is done.
template <class Audio, class Settings, class Instances>
void RunThreeThreads(Audio audio, Settings settings, Instances instances)
{
    std::atomic<bool> done{false};
    // Finished rounds of thread 1 (settings) and thread 2 (instances), each at index thread - 1.
    std::atomic<int> rounds[2] = {0, 0};
    YRunOnThreadsAtOnce(3, [&](int thread) {
        if (thread == 0) {
            // The block number can run past kBlocks while the others catch up, so an audio body
            // must fold it into its own ranges.
            for (int block = 0; block < kBlocks || rounds[0].load() < kSettingsRounds ||
                                rounds[1].load() < kInstanceRounds;
                 ++block)
                audio(block);
            // This is the only thing that ends the loops of the other two threads; each still
            // finishes the round it is in.
            done = true;
            return;
        }
        for (int round = 0; !done.load(); ++round) {
            if (thread == 1)
                settings(round);
            else
                instances();
            // Counted after the body returns, so the audio thread waits for completed rounds only.
            rounds[thread - 1]++;
        }
    });
}

} // namespace

TEST(YOmbrelThreadStress, Vst2ProcessingSettingsAndInstancesAtOnce)
{
    const Library library(YOMBREL_PLUGIN_PATH);
    ASSERT_NE(library.handle, nullptr) << ::dlerror();
    Vst2Instance instance(library);
    ASSERT_NE(instance.effect, nullptr);
    instance.Prepare(48000.0, kBlock);
    // Taken before the threads start; from then on only the settings thread reads it, as a state
    // to go back to.
    const std::vector<uint8_t> initial = instance.Chunk();
    ASSERT_FALSE(initial.empty());
    std::atomic<int> failures{0};

    // The buffers sit behind a shared_ptr because a lambda that is not mutable sees its own
    // captures as const; the pointed-to buffers stay writable.
    RunThreeThreads(
        [&, buffers = std::make_shared<Buffers>()](int i) {
            // Block 300, for example, queues note 60 (40 + 300 % 40) at sample 44 (300 % 256).
            instance.QueueMidi(i % kBlock, 0x90, static_cast<uint8_t>(40 + i % 40), 90);
            instance.Process(*buffers, kBlock);
        },
        [&](int round) {
            AEffect* effect = instance.effect;
            const int index = round % effect->numParams;
            // Steps through the hundredths from 0 to 1 in a scattered order: round 3 gives 111 %
            // 101 = 10, so 0.10.
            effect->setParameter(effect, index, static_cast<float>((round * 37) % 101) / 100.0f);
            if (effect->getParameter(effect, index) < 0.0f)
                failures++;
            char text[256] = {};
            instance.Dispatch(effGetParamDisplay, index, 0, text);
            // Rounds 0, 16, 32 go back to the initial state; rounds 8, 24, 40 load what the
            // instance has just saved.
            if (round % 8 == 0 && !instance.SetChunk(round % 16 == 0 ? initial : instance.Chunk()))
                failures++;
        },
        [&] {
            Vst2Instance other(library);
            if (other.effect == nullptr)
                failures++;
        });
    EXPECT_EQ(failures.load(), 0);
}

TEST(YOmbrelThreadStress, Vst3ProcessingSettingsAndInstancesAtOnce)
{
    const Library library(YOMBREL_VST3_PLUGIN_PATH);
    ASSERT_NE(library.handle, nullptr) << ::dlerror();
    Vst3Instance instance(library);
    ASSERT_TRUE(instance.Ready());
    ASSERT_TRUE(instance.Prepare(48000.0, kBlock));
    const std::vector<uint8_t> initial = instance.State();
    ASSERT_FALSE(initial.empty());
    std::atomic<int> failures{0};

    RunThreeThreads(
        [&, buffers = std::make_shared<Buffers>()](int i) {
            // Ids 0 to 6 also lie within the settings thread's 0 to 9, so both threads write the
            // same parameters.
            instance.QueueChange(static_cast<Steinberg::Vst::ParamID>(i % 7), ((i * 53) % 101) / 100.0, 0);
            instance.QueueNote(i % kBlock, true, 40 + i % 40);
            if (instance.Process(*buffers, kBlock) != Steinberg::kResultOk)
                failures++;
        },
        [&](int round) {
            const auto id = static_cast<Steinberg::Vst::ParamID>(round % 10);
            instance.controller->setParamNormalized(id, ((round * 37) % 101) / 100.0);
            Steinberg::Vst::String128 text = {};
            // The text is made from the value the controller gives back, not from the one just
            // set.
            instance.controller->getParamStringByValue(id, instance.controller->getParamNormalized(id), text);
            if (round % 8 == 0 && !instance.SetState(round % 16 == 0 ? initial : instance.State()))
                failures++;
        },
        [&] {
            Vst3Instance other(library);
            if (!other.Ready())
                failures++;
        });
    EXPECT_EQ(failures.load(), 0);
}
