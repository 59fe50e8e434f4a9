#pragma once
// Signals the audio benchmarks share.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Two channels of programme-like noise: uniform noise under a slow level envelope.
inline void YMakeProgrammeNoise(std::vector<float> (&channels)[2], int32_t length)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> d(-0.3f, 0.3f);
    channels[0].assign(static_cast<size_t>(length), 0.0f);
    channels[1].assign(static_cast<size_t>(length), 0.0f);
    for (int32_t i = 0; i < length; ++i) {
        const float envelope = 0.2f + 0.8f * static_cast<float>(std::fabs(std::sin(i * 2e-4)));
        channels[0][i] = envelope * d(random);
        channels[1][i] = envelope * d(random);
    }
}

// A host's blocks of n samples: programme noise fed into the main pair of four inputs (the
// side chain stays silent) and two outputs, and the position in the source.
struct YBenchHostBuffers
{
    static constexpr int32_t SourceLength = 48000;

    explicit YBenchHostBuffers(int32_t n) : size(n)
    {
        YMakeProgrammeNoise(source, SourceLength + n);
        for (auto& channel : in)
            channel.assign(static_cast<size_t>(n), 0.0f);
        for (auto& channel : out)
            channel.assign(static_cast<size_t>(n), 0.0f);
    }
    // Copies the next block into the main inputs.
    void Next()
    {
        for (int32_t c = 0; c < 2; ++c)
            std::copy(source[c].begin() + at, source[c].begin() + at + size, in[c].begin());
        at = at + size < SourceLength ? at + size : 0;
    }

    int32_t size;
    int32_t at = 0;
    std::vector<float> source[2];
    std::vector<float> in[4];
    std::vector<float> out[2];
};
