// The host's streaming loudness meter against libebur128's integrated loudness, on signals that
// exercise the filter, both gates and the channel weights, fed in uneven pieces.
#include "host/Loudness.h"

#include <gtest/gtest.h>

#include <ebur128.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

double Reference(const std::vector<float>& frames, int channels, int rate)
{
    ebur128_state* state =
        ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate), EBUR128_MODE_I);
    ebur128_add_frames_float(state, frames.data(), frames.size() / static_cast<size_t>(channels));
    double loudness = 0.0;
    ebur128_loudness_global(state, &loudness);
    ebur128_destroy(&state);
    return loudness;
}

double Measured(const std::vector<float>& frames, int channels, int rate)
{
    host::LoudnessMeter meter(channels, rate);
    const size_t total = frames.size() / static_cast<size_t>(channels);
    size_t at = 0;
    for (size_t piece = 1; at < total; piece = piece * 7 % 5003 + 1) {
        const size_t count = std::min(piece, total - at);
        meter.Add(frames.data() + at * static_cast<size_t>(channels), static_cast<int64_t>(count));
        at += count;
    }
    return meter.Integrated();
}

// Noise and a low tone per channel, each channel at its own level, in stretches of changing level
// (with near-silence, which the gates drop).
std::vector<float> Signal(int channels, int rate, double seconds)
{
    std::mt19937 random(17);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * static_cast<size_t>(channels));
    constexpr double kLevels[] = {0.0, -20.0, 6.0, -80.0, -3.0, -12.0};
    for (size_t i = 0; i < frames; ++i) {
        const double level = kLevels[i / static_cast<size_t>(rate) % std::size(kLevels)];
        const double gain = std::pow(10.0, level / 20.0);
        for (int c = 0; c < channels; ++c) {
            const double tone = 0.2 * std::sin(2.0 * M_PI * (50.0 + 40.0 * c) * static_cast<double>(i) / rate);
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<float>(gain * (tone + noise(random)) / (1.0 + c));
        }
    }
    return out;
}

TEST(LoudnessMeter, MatchesLibebur128)
{
    for (int channels : {1, 2, 4, 5, 6, 8}) {
        for (int rate : {44100, 48000, 96000}) {
            SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz");
            const std::vector<float> signal = Signal(channels, rate, 13.3);
            EXPECT_NEAR(Measured(signal, channels, rate), Reference(signal, channels, rate), 0.005);
        }
    }
}

// Two meters fed together (the input and output of a run), stereo and wider, each as alone.
TEST(LoudnessMeter, TwoTogetherMatchLibebur128)
{
    for (int channels : {2, 6}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        const std::vector<float> first = Signal(channels, 48000, 20.0);
        std::vector<float> second(first.size());
        for (size_t i = 0; i < first.size(); ++i)
            second[i] = 0.25f * first[first.size() - 1 - i]; // reversed and 12 dB down
        host::LoudnessMeter a(channels, 48000), b(channels, 48000);
        const size_t total = first.size() / static_cast<size_t>(channels);
        for (size_t at = 0, piece = 1; at < total; piece = piece * 13 % 7919 + 1) {
            const size_t count = std::min(piece, total - at);
            const size_t offset = at * static_cast<size_t>(channels);
            host::LoudnessMeter::AddTogether(a, first.data() + offset, b, second.data() + offset,
                                             static_cast<int64_t>(count));
            at += count;
        }
        EXPECT_NEAR(a.Integrated(), Reference(first, channels, 48000), 0.005);
        EXPECT_NEAR(b.Integrated(), Reference(second, channels, 48000), 0.005);
    }
}

TEST(LoudnessMeter, SilenceAndTooShortAreMinusInfinity)
{
    EXPECT_EQ(Measured(std::vector<float>(2 * 48000 * 5, 0.0f), 2, 48000), -HUGE_VAL);
    EXPECT_EQ(Measured(std::vector<float>(2 * 48000 * 5, 1e-6f), 2, 48000), -HUGE_VAL); // below -70 LUFS
    EXPECT_EQ(Measured(Signal(2, 48000, 0.39), 2, 48000), -HUGE_VAL);                   // no 400 ms block
    // A full-scale 997 Hz sine in one front channel reads -3.01 LUFS.
    std::vector<float> sine(48000 * 4);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(std::sin(2.0 * M_PI * 997.0 * static_cast<double>(i) / 48000.0));
    EXPECT_NEAR(Measured(sine, 1, 48000), -3.01, 0.01);
}

} // namespace
