// The block pipeline of YAudioPlugin: locks, missing channels, the denormal offset, bypass
// with latency compensation, oversampling, channel modes, sub-blocks and parameter
// interpolation.
#include "plugin/YAudioPlugin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/YBoundary.h"
#include "dsp/YVectorOperations.h"
#include "platform/ipp/ippsVector.h"

namespace {

// Bounds each group index, so that g * SlotsPerGroup + c stays inside the fixed pointer tables of
// SlotCount entries.
constexpr int32_t GroupCount = YAudioPlugin::SlotCount / YAudioPlugin::SlotsPerGroup;

int32_t ClampGroups(int32_t groups)
{
    return std::clamp(groups, 0, GroupCount);
}

// A channel index held below SlotsPerGroup cannot spill into the slots of the next group, since
// the channels of a group lie side by side in the tables.
int32_t ClampChannels(int32_t channels)
{
    return std::clamp(channels, 0, YAudioPlugin::SlotsPerGroup);
}

// The bits of groups 0 to groups - 1.
uint32_t GroupMask(int32_t groups)
{
    // Shifting a 32-bit value by 32 is undefined, so a full mask is its own case. Three groups
    // give 0b111, none gives 0.
    return groups >= 32 ? ~0u : (1u << groups) - 1u;
}

// Grows without shrinking (a smaller count would give storage back).
float* Grow(YArray<float>& buffer, int32_t n)
{
    if (n > buffer.count)
        buffer.Resize(n);
    return buffer.items;
}

// Grows the way Grow does and zeroes the buffer whenever it grew.
float* GrowZeroed(YArray<float>& buffer, int32_t n)
{
    // The old count tells whether Grow resized. A buffer that was already large enough keeps its
    // contents, so the silence holds only as long as nothing writes into it.
    const int32_t before = buffer.count;
    float* items = Grow(buffer, n);
    if (buffer.count > before)
        ippsZero_32f(items, buffer.count);
    return items;
}

// The output is the input delayed through the queue; a queue without samples delays by 0.
void DelayThrough(YArrayQueue<float>& queue, const float* input, float* output, int32_t n)
{
    if (queue.GetSize() > 0) {
        // Writing before reading keeps the fill level, which is the delay, constant: with 64
        // samples held and a block of 16, the queue rises to 80, gives up the oldest 16 and holds
        // 64 again. It also lets input and output be the same buffer.
        queue.Write(input, n);
        queue.Read(output, n);
    } else if (input != output) {
        ippsCopy_32f(input, output, n);
    }
}

// Whether an input channel the effect reads from the host's memory is also an output: the
// channels of the host's groups, and those past the copied ones in the copied groups.
bool SharesBuffer(float* const* inputs, int32_t inGroups, uint32_t hostGroups, int32_t copiedChannels,
                  float* const* outputs, int32_t outGroups, int32_t channels)
{
    // There may still be several input groups here; it is the output side that is fixed at two
    // pointers.
    if (outGroups == 1 && channels == 2) {
        // The usual stereo case, without the nested loops.
        const float* first = outputs[0];
        const float* second = outputs[1];
        bool shared = false;
        for (int32_t g = 0; g < inGroups; ++g) {
            const float* left = inputs[g * YAudioPlugin::SlotsPerGroup];
            const float* right = inputs[g * YAudioPlugin::SlotsPerGroup + 1];
            // The first channel of the group that still reads host memory. With hostGroups 0b10
            // and copiedChannels 1, group 0 is checked from its second channel on and group 1 from
            // its first.
            const int32_t from = (hostGroups >> g & 1u) != 0 ? 0 : copiedChannels;
            if (from == 0)
                shared |= (left == first) | (left == second);
            if (from <= 1)
                shared |= (right == first) | (right == second);
        }
        return shared;
    }
    // The general case compares start addresses of each remaining host input with those of all
    // output channels, and goes through all pairs without leaving early.
    bool shared = false;
    for (int32_t gi = 0; gi < inGroups; ++gi)
        for (int32_t ci = (hostGroups >> gi & 1u) != 0 ? 0 : copiedChannels; ci < channels; ++ci) {
            const float* input = inputs[gi * YAudioPlugin::SlotsPerGroup + ci];
            for (int32_t go = 0; go < outGroups; ++go) {
                float* const* group = outputs + go * YAudioPlugin::SlotsPerGroup;
                for (int32_t co = 0; co < channels; ++co)
                    shared |= input == group[co];
            }
        }
    return shared;
}

// Whether PrepareChannelPointers would leave the table as it is: every channel of every group
// given, none taken from a stand-in.
bool IsTableComplete(float* const* table, int32_t connected, int32_t groups, int32_t channels)
{
    // Fewer connected channels than a group has: the rest take stand-ins.
    if (connected > 0 && connected < channels)
        return false;
    // The two-channel case joins the null tests with a plain &, so it takes no branch per slot.
    if (channels == 2) {
        bool complete = true;
        for (int32_t g = 0; g < groups; ++g)
            complete &= (table[g * YAudioPlugin::SlotsPerGroup] != nullptr) &
                        (table[g * YAudioPlugin::SlotsPerGroup + 1] != nullptr);
        return complete;
    }
    // With no groups the loops do not run and the table counts as complete, so nothing is prepared
    // for it.
    for (int32_t g = 0; g < groups; ++g)
        for (int32_t c = 0; c < channels; ++c)
            if (table[g * YAudioPlugin::SlotsPerGroup + c] == nullptr)
                return false;
    return true;
}

} // namespace

void YAudioPlugin::PrepareChannelPointers(float** table, int32_t connected, int32_t groups, bool isInput, int32_t n)
{
    const int32_t c = ClampChannels(channelsPerGroup);
    const int32_t a = connected;
    const int32_t count = ClampGroups(groups);
    // A connected count of 0 is not partial: then the null pointers alone decide. With two
    // channels per group, 1 is partial, while 0 and 2 are not.
    const bool partial = a > 0 && a < c;
    const bool monoCopy = isInput && a == 1 && c == 2;
    // The stand-in buffer is only reached for when a slot needs it: most blocks fill none.
    float* filler = nullptr;
    const auto stand = [&] {
        if (filler == nullptr)
            filler = isInput ? GrowZeroed(silenceBuffer, n) : Grow(discardBuffer, n);
        return filler;
    };
    for (int32_t g = 0; g < count; ++g) {
        float** group = table + g * SlotsPerGroup;
        if (group[0] == nullptr) {
            float* const f = stand();
            for (int32_t ch = 0; ch < c; ++ch)
                group[ch] = f;
        } else {
            const int32_t own = partial ? a : c;
            // Starts at 1 because group[0] is known to be set here. Going upwards lets one pointer
            // fill a run of gaps: L, null, null becomes L, L, L.
            for (int32_t ch = 1; ch < own; ++ch)
                if (group[ch] == nullptr)
                    group[ch] = group[ch - 1];
            if (partial) {
                float* const f = stand();
                for (int32_t ch = a; ch < c; ++ch)
                    group[ch] = f;
            }
        }
        // This comes after the partial step, which has just put the silence buffer into group[1].
        // The copy also gives the two channels different addresses, which the stereo channel modes
        // in ProcessSubBlocks require before they work in place.
        if (monoCopy) {
            // A buffer of its own, so that other slots on the silence buffer still read zeros.
            float* copy = Grow(monoInputCopies[g], n);
            ippsCopy_32f(group[0], copy, n);
            group[1] = copy;
        }
    }
}

void YAudioPlugin::SetMaximumBlockSize(int32_t n)
{
    // Stores the number and nothing more; the buffers follow when SizeBlockBuffers runs. A
    // negative size becomes 0, for which SizeBlockBuffers does nothing.
    maximumBlockSize.store(std::max(n, 0), std::memory_order_relaxed);
}

void YAudioPlugin::SizeBlockBuffers()
{
    // A very large announced size is prepared only up to the limit. Longer blocks still work,
    // because the block path calls Grow with the real length, at the cost of a resize there.
    const int32_t n = std::min(GetMaximumBlockSize(), MaximumPreparedBlockSize);
    if (n <= 0)
        return;
    // Growing everything here means that blocks of up to n samples find their buffers large enough
    // and Grow has nothing to resize while audio runs.
    GrowZeroed(silenceBuffer, n);
    Grow(discardBuffer, n);
    EnsureScratchBuffers(n);
    const int32_t inGroups = ClampGroups(GetInputGroups());
    // The larger of the two counts covers both users of the table: TakeInputCopies goes by
    // inputChannels, PrepareChannelPointers by channelsPerGroup.
    const int32_t channels = ClampChannels(std::max(inputChannels, channelsPerGroup));
    for (int32_t g = 0; g < inGroups; ++g) {
        Grow(monoInputCopies[g], n);
        for (int32_t c = 0; c < channels; ++c)
            Grow(inputCopies[g * SlotsPerGroup + c], n);
    }
}

// Redirects the marked input groups to the plug-in's own buffers and returns the mask of the
// groups that still point to the host's. The table must be complete up to the given channel count,
// since each slot is read without a null test.
uint32_t YAudioPlugin::TakeInputCopies(float** inputs, int32_t groups, int32_t channels, int32_t n)
{
    const uint32_t all = GroupMask(groups);
    uint32_t copied = copiedInputGroups & all;
    // Taken before the loop, which uses up the bits of copied.
    const uint32_t hosts = all & ~copied;
    // Each turn clears the lowest set bit. For 0b101 it handles group 0, is left with 0b100,
    // handles group 2 and ends.
    for (; copied != 0; copied &= copied - 1) {
        const int32_t g = __builtin_ctz(copied);
        for (int32_t c = 0; c < channels; ++c) {
            const int32_t slot = g * SlotsPerGroup + c;
            float* copy = Grow(inputCopies[slot], n);
            // The offset goes into the copy, so the host's buffer stays unchanged. It turns exact
            // zeros into 1e-15, well inside the normal float range, while a sample of 0.5 is too
            // large to be altered by it.
            ippsAddC_32f(inputs[slot], 1e-15f, copy, n);
            inputs[slot] = copy;
        }
    }
    return hosts;
}

// The pointer table is written again on each call, so that it matches the buffers after one has
// grown. The larger of the input and output counts is used because the scratch buffers serve as
// inputs in one path of ProcessBlock and as outputs in another.
void YAudioPlugin::EnsureScratchBuffers(int32_t n)
{
    const int32_t groups = ClampGroups(std::max(GetInputGroups(), GetOutputGroups()));
    const int32_t channels = ClampChannels(std::max(inputChannels, outputChannels));
    for (int32_t g = 0; g < groups; ++g)
        for (int32_t c = 0; c < channels; ++c) {
            const int32_t slot = g * SlotsPerGroup + c;
            scratchPointers[slot] = Grow(scratchBuffers[slot], n);
        }
}

// Sends the dry signal to the outputs, delayed where the queues hold samples. Groups are paired by
// index, and the tables must already be complete up to outputChannels.
void YAudioPlugin::WriteBypassed(float** inputs, float** outputs, int32_t n, bool replacing)
{
    const int32_t outCh = ClampChannels(outputChannels);
    const int32_t inGroups = inputs == nullptr ? 0 : ClampGroups(GetInputGroups());
    const int32_t outGroups = ClampGroups(GetOutputGroups());
    const int32_t common = std::min(inGroups, outGroups);
    if (!replacing)
        EnsureScratchBuffers(n);
    for (int32_t g = 0; g < common; ++g)
        for (int32_t c = 0; c < outCh; ++c) {
            const int32_t slot = g * SlotsPerGroup + c;
            float* input = inputs[slot];
            float* output = outputs[slot];
            YArrayQueue<float>& queue = bypassQueues[slot];
            // Both conditions count: with no latency, or with a queue not yet filled, the dry
            // signal passes straight through.
            const bool delayed = totalLatency > 0 && queue.GetSize() > 0;
            if (replacing) {
                if (delayed)
                    DelayThrough(queue, input, output, n);
                else if (input != output)
                    ippsCopy_32f(input, output, n);
            } else {
                // The accumulating entry adds the dry signal to what the output held.
                const float* dry = input;
                // The delayed signal needs a buffer of its own here, because reading the queue
                // into the output would overwrite what the dry signal is to be added to.
                if (delayed) {
                    DelayThrough(queue, input, scratchPointers[slot], n);
                    dry = scratchPointers[slot];
                }
                ippsAdd_32f_I(dry, output, n);
            }
        }
    // Output groups without a matching input group fall silent. The accumulating entry skips this,
    // since adding silence would change nothing.
    if (replacing)
        for (int32_t g = common; g < outGroups; ++g)
            for (int32_t c = 0; c < outCh; ++c)
                ippsZero_32f(outputs[g * SlotsPerGroup + c], n);
}

// Serves the blocks for which ProcessBlock did not get its locks. It tries for the dry signal
// under bypassLock and falls back to zeros, leaving the effect's processing untouched.
void YAudioPlugin::ProcessBusyBlock(float** inputs, float** outputs, int32_t n, bool replacing)
{
    if (outputs == nullptr || outputs[0] == nullptr || n <= 0)
        return;
    // The bypass delays, when no set-up holds them: the host hears the dry signal in time.
    if (bypassLock.Lock(0) == 0) {
        // Releases the lock on each way out of the scope, also when growing a buffer throws.
        struct Held
        {
            YOrderedLock& lock;
            ~Held() { lock.Unlock(); }
        } bypassHeld{bypassLock};
        // A host without inputs counts as zero groups: the input table is then not touched, and
        // WriteBypassed fills the outputs with zeros.
        const int32_t inGroups = inputs == nullptr ? 0 : ClampGroups(GetInputGroups());
        if (inGroups > 0)
            PrepareChannelPointers(inputs, connectedInputChannels, inGroups, true, n);
        PrepareChannelPointers(outputs, connectedOutputChannels, ClampGroups(GetOutputGroups()), false, n);
        WriteBypassed(inputs, outputs, n, replacing);
        return;
    }
    // Silence otherwise, in the channels the host gave (a host's own table may hold no more).
    if (!replacing)
        return;
    const int32_t groups = ClampGroups(GetOutputGroups());
    const int32_t channels = ClampChannels(channelsPerGroup);
    // The output table has not been prepared on this path, so each pointer is tested before it is
    // cleared.
    for (int32_t g = 0; g < groups; ++g)
        for (int32_t c = 0; c < channels; ++c)
            if (float* output = outputs[g * SlotsPerGroup + c])
                ippsZero_32f(output, n);
}

// Runs one host block: complete the tables, take copies, keep the bypass delays fed, then process
// by one of three routes (oversampled, replacing or accumulating). The order of the first steps
// matters, since each relies on the pointers the one before it left in the tables.
void YAudioPlugin::ProcessBlock(float** inputs, float** outputs, int32_t n, bool replacing)
{
    YBoundary("YAudioPlugin::ProcessBlock", [&] {
        // Tried only: while another thread sets processing up or loads settings, the block
        // goes round the effect, which keeps its state for the next block.
        const ProcessingTry locks(*this);
        if (!locks.Held()) {
            ProcessBusyBlock(inputs, outputs, n, replacing);
            return;
        }
        // A separate load and store, not one atomic increment. It counts right as long as one
        // thread at a time gets here, which holding the locks ensures.
        blocksBegun.store(blocksBegun.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        // Comes before any channel or group count is read, so that the whole block works with one
        // set of settings. It also comes before the test for an empty block, so a block of zero
        // samples still takes the settings over.
        ApplyStagedSettings();

        const int32_t inCh = ClampChannels(inputChannels);
        const int32_t outCh = ClampChannels(outputChannels);
        const int32_t inGroups = inputs == nullptr ? 0 : ClampGroups(GetInputGroups());
        const int32_t outGroups = ClampGroups(GetOutputGroups());
        if (outputs == nullptr || outputs[0] == nullptr || n <= 0)
            return;

        // Most hosts give every channel of every group: then the tables stand as they came.
        const int32_t prepared = ClampChannels(channelsPerGroup);
        if (inGroups > 0 && !IsTableComplete(inputs, connectedInputChannels, inGroups, prepared))
            PrepareChannelPointers(inputs, connectedInputChannels, inGroups, true, n);
        if (!IsTableComplete(outputs, connectedOutputChannels, outGroups, prepared))
            PrepareChannelPointers(outputs, connectedOutputChannels, outGroups, false, n);

        // Follows the preparation of the tables, because TakeInputCopies reads each input slot up
        // to inCh. Without inputs the mask is 0.
        const uint32_t allGroups = GroupMask(inGroups);
        const uint32_t hostGroups =
            (copiedInputGroups & allGroups) != 0 ? TakeInputCopies(inputs, inGroups, inCh, n) : allGroups;

        // WriteBypassed moves the delay queues on by itself, so this branch returns before the
        // loop below, which would otherwise advance them a second time for the same block.
        if (YLoadRelaxed(bypass) != 0) {
            WriteBypassed(inputs, outputs, n, replacing);
            ProcessBypassed(outputs, outCh, n);
            return;
        }
        // The bypass delays hold the latest input, so that a block that meets a busy lock
        // hears it delayed by the latency the host compensates.
        if (totalLatency > 0)
            for (int32_t g = 0; g < std::min(inGroups, outGroups); ++g)
                for (int32_t c = 0; c < outCh; ++c) {
                    YArrayQueue<float>& queue = bypassQueues[g * SlotsPerGroup + c];
                    if (queue.GetSize() > 0) {
                        // The same step as DelayThrough with the delayed samples thrown away. The
                        // fill level stays the latency, and switching to the dry signal continues
                        // without a gap.
                        queue.Write(inputs[g * SlotsPerGroup + c], n);
                        queue.DiscardFront(n);
                    }
                }

        // The delay queues have taken the input by now, so changes PreProcess makes to the buffers
        // are not heard in the bypass signal.
        PreProcess(inputs, outputs, n, replacing);

        const int32_t factor = upsamplingFactor;
        // The product is checked in 64 bits because the upsampled length is passed on as int32_t.
        // A block of 536870912 samples at factor 4 would be 2147483648, one too many, and takes a
        // route without oversampling.
        if (factor > 1 && inputs != nullptr && static_cast<int64_t>(n) * factor <= 0x7FFFFFFF) {
            // Covers inputs and outputs alike: a slot that only has an output still needs a
            // resampler for Downsample.
            const int32_t groups = ClampGroups(std::max(inGroups, outGroups));
            const int32_t channels = ClampChannels(channelsPerGroup);
            // A new largest block sizes the resamplers once; from then on they never grow.
            const bool larger = n > resamplerBlockSize;
            if (larger)
                resamplerBlockSize = n;
            for (int32_t g = 0; g < groups; ++g)
                for (int32_t c = 0; c < outCh; ++c) {
                    const int32_t slot = g * SlotsPerGroup + c;
                    // Has to come first, as the next line dereferences the slot's resampler
                    // without a test.
                    ConfigureResampler(slot, true);
                    YOversampler& resampler = *resamplers[slot];
                    if (larger)
                        resampler.SetMaximumBlockSize(n);
                    // A slot the host gave no input for upsamples silence.
                    const float* input = g < inGroups && c < channels ? inputs[slot] : nullptr;
                    if (input == nullptr)
                        input = GrowZeroed(silenceBuffer, n);
                    resampler.Upsample(input, n);
                    // Fetched after the calls above, so the tables hold the resampler's buffers as
                    // those calls left them.
                    inputPointers[slot] = resampler.upsampledInput.items;
                    outputPointers[slot] = resampler.upsampledOutput.items;
                }
            // From here on lengths count upsampled samples: 512 at factor 4 become 2048, and the
            // queues and ramps in ProcessSubBlocks advance by that number.
            ProcessSubBlocks(inputPointers, outputPointers, n * factor, inGroups, outGroups);
            const double clip = GetClipLevel();
            for (int32_t g = 0; g < outGroups; ++g)
                for (int32_t c = 0; c < outCh; ++c) {
                    const int32_t slot = g * SlotsPerGroup + c;
                    float* output = outputs[slot];
                    resamplers[slot]->Downsample(output, n, !replacing);
                    // A negative level turns the limit off, while 0 would mute the output. The
                    // limit applies to what the output buffer holds after Downsample, and this
                    // route alone has it.
                    if (clip >= 0.0) {
                        const float level = static_cast<float>(clip);
                        for (int32_t i = 0; i < n; ++i)
                            output[i] = std::clamp(output[i], -level, level);
                    }
                }
        } else if (replacing) {
            float** processInputs = inputs;
            if (inputs != nullptr) {
                // Any shared buffer counts: the effect must never read an input it already
                // overwrote through an output. The channels taken into our own copies above
                // share nothing with the host; the groups left the host's are looked at whole.
                const bool shared = (hostGroups != 0 || inCh < prepared) &&
                                    SharesBuffer(inputs, inGroups, hostGroups, inCh, outputs, outGroups, prepared);
                if (shared) {
                    // One shared buffer moves all groups to scratch, not just the one concerned,
                    // so that the effect gets a single consistent table. Slots without an input
                    // are zeroed, because scratch still holds samples of earlier use.
                    EnsureScratchBuffers(n);
                    const int32_t groups = ClampGroups(std::max(inGroups, outGroups));
                    const int32_t channels = ClampChannels(std::max(inputChannels, outputChannels));
                    for (int32_t g = 0; g < groups; ++g)
                        for (int32_t c = 0; c < channels; ++c) {
                            const int32_t slot = g * SlotsPerGroup + c;
                            const float* input = g < inGroups && c < prepared ? inputs[slot] : nullptr;
                            if (input != nullptr)
                                ippsCopy_32f(input, scratchPointers[slot], n);
                            else
                                ippsZero_32f(scratchPointers[slot], n);
                        }
                    processInputs = scratchPointers;
                }
            }
            ProcessSubBlocks(processInputs, outputs, n, inGroups, outGroups);
        } else {
            // The effect writes to scratch and the result is added afterwards, so the outputs keep
            // their contents until then. An input that shares a buffer with an output therefore
            // stays readable while the effect runs.
            EnsureScratchBuffers(n);
            ProcessSubBlocks(inputs, scratchPointers, n, inGroups, outGroups);
            for (int32_t g = 0; g < outGroups; ++g)
                for (int32_t c = 0; c < outCh; ++c) {
                    const int32_t slot = g * SlotsPerGroup + c;
                    ippsAdd_32f_I(scratchPointers[slot], outputs[slot], n);
                }
        }

        PostProcess(inputs, outputs, n, replacing);
        MarkChangedLatency();
    });
}

// Wraps the effect's Process in three layers: the audition copy outside, the channel mode inside
// it, and the split into parts with parameter ramps innermost. The layers are undone in reverse
// order, so a new step before the loop needs its counterpart at the mirrored place after it.
void YAudioPlugin::ProcessSubBlocks(float** inputs, float** outputs, int32_t n, int32_t inGroups,
                                    int32_t outGroups)
{
    const int32_t inCh = ClampChannels(inputChannels);
    const int32_t outCh = ClampChannels(outputChannels);
    PrepareForProcessingOnce(inputs, outputs, n);

    // The audition difference needs the inputs as they came, before any channel mode.
    float** const originalInputs = inputs;
    // Mode 7 points inputs and outputs at the packed surround tables; the audition step at the end
    // still needs the caller's slots.
    float** const originalOutputs = outputs;
    // Read once for the whole block. If writing and reading the queues could see different values,
    // their fill level, and with it the delay, would drift.
    const bool audition = YLoadRelaxed(auditionDifference) != 0;
    const int32_t auditionGroups = std::min(inGroups, outGroups);
    const auto auditioned = [&](int32_t slot) {
        return originalInputs[slot] != nullptr && originalOutputs[slot] != nullptr;
    };
    if (audition)
        for (int32_t g = 0; g < auditionGroups; ++g)
            for (int32_t c = 0; c < outCh; ++c) {
                const int32_t slot = g * SlotsPerGroup + c;
                if (auditioned(slot))
                    auditionQueues[slot].Write(originalInputs[slot], n);
            }

    // Channel mode before processing. Output groups are transformed only where an input
    // group feeds them.
    const int32_t mode = channelModeActive;
    const int32_t pairedGroups = std::min(inGroups, outGroups);
    int32_t transform = 0;
    int32_t inUsed = inCh;
    int32_t outUsed = outCh;
    // Modes 1 and 2 process the first or the second channel alone, 3 and 4 do the same with the
    // encoded mid/side pair, 5 processes both encoded channels, and 6 inverts the second input.
    // All work in place, so the two channels need separate buffers; otherwise transform stays 0
    // and both halves of the mode are skipped.
    if (mode >= 1 && mode <= 6) {
        if (inCh == 2 && inputs != nullptr && inputs[0] != inputs[1] && outputs[0] != outputs[1]) {
            transform = mode;
            for (int32_t g = 0; g < inGroups; ++g) {
                float** in = inputs + g * SlotsPerGroup;
                float** out = outputs + g * SlotsPerGroup;
                if (mode == 6)
                    YVectorMulC(in[1], n, -1.0f);
                if (mode >= 3 && mode <= 5)
                    MidSideEncode(in[0], in[1], in[0], in[1], n);
                if (mode == 2 || mode == 4) {
                    // Modes 2 and 4 swap pointers, not samples, so that the wanted channel sits in
                    // slot 0. Slot 1 is then the channel left unprocessed, whichever mode is
                    // chosen.
                    std::swap(in[0], in[1]);
                    if (g < pairedGroups)
                        std::swap(out[0], out[1]);
                }
            }
        }
    } else if (mode == 7) {
        const int32_t m = std::max(inCh, outCh);
        // With all channels enabled, packing would change nothing and the caller's tables are used
        // directly.
        if (activeEnableCount != m) {
            for (int32_t g = 0; g < inGroups; ++g) {
                // Enabled channels are packed to the front of their group. With enables 1, 0, 1, 0
                // the effect sees channels 0 and 2 as its channels 0 and 1.
                int32_t k = g * SlotsPerGroup;
                for (int32_t c = 0; c < m; ++c) {
                    const int32_t slot = g * SlotsPerGroup + c;
                    if (surroundEnablesActive[c] != 0)
                        surroundInputs[k++] = inputs[slot];
                    else if (g < outGroups && inputs[slot] != outputs[slot])
                        DelayThrough(surroundQueues[slot], inputs[slot], outputs[slot], n);
                }
            }
            // Packs the outputs in the same order as the inputs, so that packed channel k means
            // the same speaker on both sides. A disabled output without an input group has nothing
            // to pass through and is cleared.
            for (int32_t g = 0; g < outGroups; ++g) {
                int32_t k = g * SlotsPerGroup;
                for (int32_t c = 0; c < m; ++c) {
                    const int32_t slot = g * SlotsPerGroup + c;
                    if (surroundEnablesActive[c] != 0)
                        surroundOutputs[k++] = outputs[slot];
                    else if (g >= inGroups)
                        ippsZero_32f(outputs[slot], n);
                }
            }
            inputs = inputs == nullptr ? nullptr : surroundInputs;
            outputs = surroundOutputs;
            inUsed = activeEnableCount;
            outUsed = activeEnableCount;
        }
    }

    int32_t length = maxBlockLength;
    bool interpolating = false;
    if (n > interpolationBlockLength) {
        interpolating = InterpolationPrepare(n) != 0;
        // Shorter parts make finer parameter steps: with an interpolation length of 64 and a large
        // enough maxBlockLength, 256 samples run as four parts.
        if (interpolating)
            length = std::min(length, interpolationBlockLength);
    } else {
        // Too short to ramp: the next long block starts from the values heard now.
        if (interpolatedEntries.count > 0)
            YBoundary("YAudioPlugin::InterpolationPrepare", [&] { InterpolationRestartFromCurrent(); });
    }
    // A length of 0 would leave done unchanged, and the loop below would not end.
    if (length < 1)
        length = 256;

    if (n <= length) {
        Process(inputs, outputs, n);
    } else {
        double position = 0.0;
        double step = 0.0;
        if (transportWanted != 0) {
            position = songPosition;
            // Quarter notes per sample: a tempo of 120 at 48000 Hz gives 120 / 2880000, so 24000
            // samples advance the position by one. An unknown sample rate leaves the position
            // standing.
            if (subBlockPositionsAdvance != 0)
                step = sampleRate > 0.0 ? tempo / (sampleRate * 60.0) : 0.0;
        }
        // The loop moves these copies forward. The caller's tables keep their start addresses,
        // which the channel mode and audition steps below still need.
        float* localInputs[SlotCount] = {};
        float* localOutputs[SlotCount] = {};
        for (int32_t g = 0; g < inGroups; ++g)
            for (int32_t c = 0; c < inUsed; ++c)
                localInputs[g * SlotsPerGroup + c] = inputs[g * SlotsPerGroup + c];
        for (int32_t g = 0; g < outGroups; ++g)
            for (int32_t c = 0; c < outUsed; ++c)
                localOutputs[g * SlotsPerGroup + c] = outputs[g * SlotsPerGroup + c];
        int32_t done = 0;
        for (;;) {
            // The last part takes what is left: 300 samples with a length of 128 run as 128, 128
            // and 44.
            const int32_t part = std::min(length, n - done);
            songPosition = position;
            Process(inputs == nullptr ? nullptr : localInputs, localOutputs, part);
            done += part;
            if (done >= n)
                break;
            position += part * step;
            // Placed after the exit test, so parameters move between parts and not after the last
            // one. Each part hears the value that belongs to its first sample.
            if (interpolating)
                InterpolationProcess(part);
            for (float*& pointer : localInputs)
                if (pointer != nullptr)
                    pointer += part;
            for (float*& pointer : localOutputs)
                if (pointer != nullptr)
                    pointer += part;
        }
    }

    if (interpolating)
        InterpolationFinish();

    if (transform != 0) {
        for (int32_t g = 0; g < inGroups; ++g) {
            float** in = inputs + g * SlotsPerGroup;
            float** out = outputs + g * SlotsPerGroup;
            const bool paired = g < pairedGroups;
            if (paired && transform >= 1 && transform <= 4) {
                // Replaces whatever the effect left in slot 1 by the delayed input, in step with
                // the processed channel. It must precede the swap and the decoding, as slot 1
                // names the unprocessed channel only until then.
                DelayThrough(monoDelayQueues[g], in[1], out[1], n);
                OnUnprocessedChannel(out[1], n, true);
            }
            // Restores the pointers for all input groups, as they were swapped for all of them.
            // Decoding follows, so that it finds mid and side in their usual slots.
            if (transform == 2 || transform == 4) {
                std::swap(in[0], in[1]);
                if (paired)
                    std::swap(out[0], out[1]);
            }
            if (paired && transform >= 3 && transform <= 5)
                MidSideDecode(out[0], out[1], out[0], out[1], n);
        }
    }

    if (audition) {
        float* delayed = Grow(auditionBuffer, n);
        for (int32_t g = 0; g < auditionGroups; ++g)
            for (int32_t c = 0; c < outCh; ++c) {
                const int32_t slot = g * SlotsPerGroup + c;
                if (!auditioned(slot))
                    continue;
                // Reads as many samples as were written at the start, which keeps the delay
                // constant. Output minus delayed input remains: 0.7 against 0.5 leaves 0.2, and a
                // signal the effect only delays by that amount leaves silence.
                auditionQueues[slot].Read(delayed, n);
                ippsSub_32f_I(delayed, originalOutputs[slot], n);
            }
    }
}

// The list holds positions in interpolationEntries, not the entries themselves: with a list of 2
// and 5, listed 1 gives entry 5. A position out of range gives null, which the callers skip.
YAudioPlugin::InterpolationEntry* YAudioPlugin::GetInterpolationEntry(int32_t listed)
{
    const int32_t index = interpolatedEntries[listed];
    return index >= 0 && index < interpolationEntries.count ? &interpolationEntries[index] : nullptr;
}

// Makes the present values the start of the next ramp, so that it does not begin at a value from
// long ago.
void YAudioPlugin::InterpolationRestartFromCurrent()
{
    for (int32_t i = 0; i < interpolatedEntries.count; ++i) {
        InterpolationEntry* entry = GetInterpolationEntry(i);
        if (entry != nullptr)
            entry->previous = GetInterpolatedValue(*entry);
    }
}

// Starts a ramp and returns 1, or returns 0 when the block should run with the values as they
// stand. Only after a 1 does the caller shorten its parts and call InterpolationProcess and
// InterpolationFinish.
int32_t YAudioPlugin::InterpolationPrepare(int32_t n)
{
    return YBoundary("YAudioPlugin::InterpolationPrepare", 0, [&]() -> int32_t {
        const int32_t count = interpolatedEntries.count;
        if (count == 0)
            return 0;
        if (interpolationRestart != 0) {
            interpolationRestart = 0;
            InterpolationRestartFromCurrent();
            return 0;
        }
        bool anyChanging = false;
        for (int32_t i = 0; i < count; ++i) {
            InterpolationEntry* entry = GetInterpolationEntry(i);
            if (entry == nullptr)
                continue;
            // Saved here because the ramp overwrites the adapter's own value; the entry is then
            // what remembers where to end.
            entry->target = GetInterpolatedValue(*entry);
            entry->changing = std::fabs(entry->target - entry->previous) > 1e-5 ? 1 : 0;
            anyChanging = anyChanging || entry->changing != 0;
        }
        // previous is left alone here, so slow changes add up: three blocks of 4e-6 each make
        // 1.2e-5, which passes the threshold and starts a ramp.
        if (!anyChanging)
            return 0;
        if (n <= 1) {
            // Nothing to ramp over: the values stand, and the next ramp starts from them.
            for (int32_t i = 0; i < count; ++i) {
                InterpolationEntry* entry = GetInterpolationEntry(i);
                if (entry != nullptr) {
                    entry->previous = entry->target;
                    entry->changing = 0;
                }
            }
            return 0;
        }
        for (int32_t i = 0; i < count; ++i) {
            InterpolationEntry* entry = GetInterpolationEntry(i);
            if (entry == nullptr)
                continue;
            if (entry->changing != 0) {
                // The step is per sample, so parts of unequal length still follow one straight
                // line.
                entry->step = (entry->target - entry->previous) / n;
                entry->current = entry->previous;
                SetInterpolationMark(*entry, true);
                SetInterpolatedValue(*entry, entry->current);
            } else {
                entry->previous = entry->target;
            }
        }
        // Called once after all values are written, here and in the two methods below, so that the
        // effect does not update on a half-changed set.
        UpdateParameters();
        return 1;
    });
}

void YAudioPlugin::InterpolationProcess(int32_t k)
{
    YBoundary("YAudioPlugin::InterpolationProcess", [&] {
        for (int32_t i = 0; i < interpolatedEntries.count; ++i) {
            InterpolationEntry* entry = GetInterpolationEntry(i);
            if (entry == nullptr || entry->changing == 0)
                continue;
            // k is the length of the part just processed. A ramp from 0 to 1 over 256 samples has
            // a step of 1/256, so 64 samples add 0.25.
            entry->current += k * entry->step;
            SetInterpolatedValue(*entry, entry->current);
        }
        UpdateParameters();
    });
}

// Ends the ramp on the exact target, which the parts do not reach: over 256 samples in parts of 64
// they hear 0, 0.25, 0.5 and 0.75, and 1 is set here. It also removes the rounding of the added
// steps.
void YAudioPlugin::InterpolationFinish()
{
    YBoundary("YAudioPlugin::InterpolationFinish", [&] {
        for (int32_t i = 0; i < interpolatedEntries.count; ++i) {
            InterpolationEntry* entry = GetInterpolationEntry(i);
            if (entry == nullptr)
                continue;
            entry->previous = entry->target;
            if (entry->changing != 0) {
                entry->changing = 0;
                SetInterpolationMark(*entry, false);
                SetInterpolatedValue(*entry, entry->target);
            }
        }
        UpdateParameters();
    });
}
