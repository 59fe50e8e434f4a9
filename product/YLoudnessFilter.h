#pragma once
// The detector's two-stage weighting filter: a high shelf of +4 dB above about 1.5 kHz and a
// high-pass at 38 Hz, run per channel over that channel's pair of stages.
#include "dsp/YBiquadFilter.h"

#include <cstdint>

// The delay lines of two channels' pairs of stages, kept from block to block in the lane
// order the two-channel kernels run them in: (stage 0, first), (stage 0, second), (stage 1,
// first), (stage 1, second). Starts, like a freed pair, from silence.
struct YLoudnessFilterLanes
{
    alignas(32) double x1[4] = {0.0, 0.0, 0.0, 0.0};
    alignas(32) double x2[4] = {0.0, 0.0, 0.0, 0.0};
    alignas(32) double y1[4] = {0.0, 0.0, 0.0, 0.0};
    alignas(32) double y2[4] = {0.0, 0.0, 0.0, 0.0};

    void Reset();
};

struct YLoudnessFilter
{
    YBiquadDesign designs[2];
    int32_t stageCount = 2;

    YLoudnessFilter();

    // Designs both stages for the sample rate in Hz.
    void Design(double sampleRate);
    // Filters n samples of one channel through its pair (input may equal output); each stage
    // adds 1e-15 to its output.
    void Process(YIIRFilterPair& pair, const float* input, float* output, int32_t n);
    // The same for two channels at once, side by side in one pass, so that the four serial
    // recursions overlap; every sample equals that of Process on each channel alone. The
    // outputs must not be each other's input.
    void ProcessTwo(YIIRFilterPair& first, YIIRFilterPair& second, const float* firstInput, const float* secondInput,
                    float* firstOutput, float* secondOutput, int32_t n);
    // ProcessTwo squared and summed into power (power[i] + first^2 + second^2 in that order,
    // or first^2 + second^2 with accumulate false), then times scale, as ippsAddProduct_32f
    // of the outputs onto power and ippsMulC_32f_I would give, without storing the outputs.
    void ProcessTwoPower(YIIRFilterPair& first, YIIRFilterPair& second, const float* firstInput,
                         const float* secondInput, float* power, int32_t n, bool accumulate, float scale = 1.0f);
    // The same on delay lines held in lanes, which saves moving them in and out of the
    // library's states every block: the samples equal those of pairs that went through the
    // same blocks.
    void ProcessTwoPower(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput, float* power,
                         int32_t n, bool accumulate, float scale = 1.0f);

private:
    // sink2 takes samples i and i + 1 of both channels, sink1 the last one of an odd count.
    template <class Sink2, class Sink1>
    void RunTwo(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput, int32_t n, Sink2 sink2,
                Sink1 sink1);
    // ProcessTwoPower of the two-stage design on lanes: the wide kernel, or the narrow one.
    void RunTwoPower(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput, float* power,
                     int32_t n, bool accumulate, float scale);
    void RunNarrowPower(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput, float* power,
                        int32_t n, bool accumulate, float scale);
    // ProcessTwoPower of fewer stages.
    void RunFewerStagesPower(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput,
                             float* power, int32_t n, bool accumulate, float scale);
    // Brings the lane taps up to date with the designs.
    void UpdateLaneTaps()
    {
        if (laneCounters_[0] != designs[0].changeCounter || laneCounters_[1] != designs[1].changeCounter)
            BuildLaneTaps();
    }
    void BuildLaneTaps();

    // b0, b1, b2, a1, a2 over the lanes: stage 0's design in lanes 0 and 1, stage 1's in 2
    // and 3; taken, as a stage takes its taps, when a design's counter moves.
    alignas(32) double laneTaps_[5][4] = {};
    int32_t laneCounters_[2] = {-1, -1};
};
