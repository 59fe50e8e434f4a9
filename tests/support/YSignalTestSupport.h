#pragma once
// Test signals of the signal-processing tests.
#include <random>
#include <vector>

// n values spread evenly over -amplitude..amplitude, the same for the same seed.
inline std::vector<float> YTestNoise(size_t n, unsigned seed, float amplitude = 1.0f)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> x(n);
    for (float& v : x)
        v = d(random);
    return x;
}
