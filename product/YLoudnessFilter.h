#pragma once
// The detector's two-stage weighting filter: a high shelf of +4 dB above about 1.5 kHz and a
// high-pass at 38 Hz, run per channel over that channel's pair of stages.
#include "dsp/YBiquadFilter.h"

#include <cstdint>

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

private:
    // sink2 takes samples i and i + 1 of both channels, sink1 the last one of an odd count.
    template <class Sink2, class Sink1>
    void RunTwo(YIIRFilterPair& first, YIIRFilterPair& second, const float* firstInput, const float* secondInput,
                int32_t n, Sink2 sink2, Sink1 sink1);
};
