#pragma once
// Signals the audio benchmarks share.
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
