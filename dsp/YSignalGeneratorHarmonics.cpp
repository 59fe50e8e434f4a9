// The harmonics generator of the signal generator: a spectrum drawn from musical settings,
// optionally blended with one period cut out of a sample at its detected pitch, then
// post-processed; and the custom-sample period of mode "Normal".
#include "dsp/YSignalGenerator.h"

#include "core/YFormatter.h"
#include "core/YSharedRandom.h"
#include "core/YTranslate.h"
#include "dsp/YPitchDetectorFFT.h"
#include "dsp/YResampleTable.h"
#include "dsp/YVectorOperations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t N = YSignalGenerator::TableSize;
constexpr int32_t H = YSignalGenerator::MaxHarmonics;
// Samples shorter than this hold no analysable period.
constexpr int32_t MinimumSampleLength = 8192;
// The analysis window that the start position leaves room for.
constexpr int32_t AnalysisSpan = 16384;

constexpr double IntervalWeights[12] = {1.0, 0.1, 0.6, 0.3, 0.3, 0.5, 0.15, 0.8, 0.15, 0.4, 0.45, 0.2};

// Halves go towards plus infinity, also below zero: 2.5 gives 3 and -2.5 gives -2.
double RoundHalfUp(double v)
{
    const double f = std::floor(v);
    return v - f >= 0.5 ? f + 1.0 : f;
}

// Harmonicity P favours consonant intervals (P > 0) or dissonant ones (P < 0).
double HarmonicityWeight(double p, double o)
{
    // The four branches meet at their borders: p = 0.5 gives o, p = 0 gives 1 for every interval,
    // p = -0.5 gives 1 - o. Beyond 0.5 either way the exponent grows from 1 to 5, so at p = 1 an
    // interval of weight 0.8 drops to about 0.33.
    if (p >= 0.5)
        return std::pow(o, 8.0 * (p - 0.5) + 1.0);
    if (p >= 0.0)
        return 1.0 - 2.0 * p + 2.0 * p * o;
    if (p > -0.5)
        return 1.0 + 2.0 * p * o;
    return std::pow(1.0 - o, 8.0 * (-p - 0.5) + 1.0);
}

// A shared-generator draw as a signed step of up to about the amount.
double Nudge(double value, double amount, double lo, double hi)
{
    // For draws of 0 to 32767 the factor runs from just above -1 up to exactly 1, and the clamp
    // keeps the setting in its range.
    const double r = static_cast<double>(YSharedRandom::Next());
    return std::clamp(value + (r - 16383.0) * (1.0 / 16384.0) * amount, lo, hi);
}

double Unit()
{
    return static_cast<double>(YSharedRandom::Next()) / 32767.0;
}

// Half of the draws give a random amount, the other half the fallback.
double MaybeUnit(double fallback)
{
    if (Unit() <= 0.5)
        return Unit();
    return fallback;
}

} // namespace

YHarmonicsRandom::YHarmonicsRandom(int64_t seed)
{
    // Unsigned arithmetic makes the products wrap instead of overflowing. Seeds 0 and -1 both give
    // state 0, which the added constant in Next moves on from.
    const uint64_t s = static_cast<uint64_t>(seed);
    state = (s + 1) * (s * 0xABCDEF12ull);
}

double YHarmonicsRandom::Next()
{
    // The state wraps modulo 2^64 and is then divided by 2^64. The largest states round up in the
    // conversion to double, which is how 1.0 can occur.
    state = state * 214013ull + 2531011ull;
    return static_cast<double>(state) / 18446744073709551616.0;
}

double YHarmonicIntervalWeight(int32_t harmonic)
{
    // The distance from the fundamental in semitones; harmonic must be at least 1 for the table
    // index to be valid. Harmonic 3 gives 19.02, so entry 19 % 12 = 7 with weight 0.8, less a tiny
    // detuning penalty. Harmonic 11 gives 41.51, almost halfway between two semitones, and its
    // penalty of about 0.95 pushes the weight to 0.
    const double q = 12.0 * std::log2(static_cast<double>(harmonic));
    const double h = RoundHalfUp(q);
    const double d = q - h;
    const double o = IntervalWeights[static_cast<int64_t>(h) % 12] - (2.0 * d) * (2.0 * d);
    return o < 0.0 ? 0.0 : o;
}

YSamplePeriodSpan YFindSamplePeriod(const float* x, int32_t available, int32_t expected)
{
    YSamplePeriodSpan span;
    // The first sample of a rising crossing.
    int32_t p = N;
    // Keeps x[c + 1] inside the data; with fewer than two samples the loop does not run. Without a
    // crossing p stays at 8192, so 8192 samples or fewer then leave an empty span.
    const int32_t lastCrossing = std::min(N - 1, available - 2);
    for (int32_t c = 0; c <= lastCrossing; ++c)
        if (x[c] < 0.0f && x[c + 1] >= 0.0f) {
            p = c + 1;
            break;
        }
    const int32_t left = available - p;
    span.start = p;
    if (left <= 0)
        return span;
    // The next crossing, searched from one period on; j - 1 never reaches before x.
    const float* y = x + p;
    // With expected at 2 or less the search can meet the starting crossing itself, which gives a
    // length of 1.
    const int32_t first = std::max(expected - 2, 1 - p);
    const int32_t last = std::min(N - 1, left - 1);
    // Used when no second crossing turns up: the rest of the data, up to a full table.
    span.length = std::min(N, left);
    for (int32_t j = first; j <= last; ++j)
        if (y[j - 1] < 0.0f && y[j] >= 0.0f) {
            span.length = j + 1;
            break;
        }
    return span;
}

// --- Generation ---

double YSignalGenerator::AnalyseSample()
{
    HarmonicsSettings& h = harmonics;
    const YAudioSample& s = h.sample;
    const int32_t n = s.length;
    // Each failure path returns 1, so the caller falls back to a fully generated spectrum and only
    // the message tells of the problem.
    if (n < MinimumSampleLength || s.channelCount < 1 || s.channelData[0] == nullptr) {
        h.analysisMessage = YTranslate("Sample not loaded or too short.");
        return 1.0;
    }
    const YString unable = YTranslate("Unable to detect sample pitch.");
    const double rate = s.sampleRate;
    if (!(rate > 0.0) || !std::isfinite(rate)) {
        h.analysisMessage = unable;
        return 1.0;
    }

    // Samples shorter than the analysis span are analysed from their start.
    const double position = h.samplePosition >= 0.0 ? std::min(h.samplePosition, 1.0) : 0.0;
    const int64_t wanted = static_cast<int64_t>(std::trunc(position * n));
    // Leaves at least 8192 samples after start, which the detector length below relies on. With
    // 48000 samples, position 0.9 asks for 43200 and is held at 31616.
    const int32_t start = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(n - AnalysisSpan, wanted)));
    const float* x = s.channelData[0] + start;
    const int32_t available = n - start;

    double pitch = 0.0;
    {
        auto detector = std::make_unique<YPitchDetectorFFT>();
        detector->SetSampleRate(rate);
        detector->minimumPitch = 20.0;
        const double second = RoundHalfUp(rate);
        // At most one second of audio, but never under 8192 samples even at low rates; available
        // is never smaller than that here.
        const int32_t m = static_cast<int32_t>(
            std::max<double>(std::min<double>(second, available), static_cast<double>(MinimumSampleLength)));
        detector->Process(x, m);
        pitch = detector->pitch;
    }
    // Written as a negation so that a NaN pitch is rejected too.
    if (!(pitch > 10.0)) {
        h.analysisMessage = unable;
        return 1.0;
    }

    // Limited before the cast, so a very low pitch cannot exceed the table length. 44100 Hz at a
    // pitch of 441 Hz expects 100 samples.
    const int32_t expected = static_cast<int32_t>(std::min(std::trunc(rate / pitch), static_cast<double>(N)));
    const YSamplePeriodSpan span = YFindSamplePeriod(x, available, expected);
    if (span.length < 1) {
        h.analysisMessage = unable;
        return 1.0;
    }
    std::vector<float> period(N, 0.0f);
    std::copy(x + span.start, x + span.start + span.length, period.begin());
    ResampleTableLinear(period.data(), span.length, N);
    h.samplePeriod.Setup(1, rate, N, false);
    std::copy(period.begin(), period.end(), h.samplePeriod.channelData[0]);
    // Replaces the stored harmonics and already generates a table from the sample alone. The
    // blending and post-processing that follow change the harmonics again, so the caller must run
    // GenerateTable afterwards to hear them.
    SetHarmonicsFromWave(period.data());

    h.analysisMessage =
        YFormatter(YTranslate("Sample analyzed successfuly.\nDetected pitch {0}Hz, length of a period {1} samples"))
            .Arg(pitch)
            .Arg(static_cast<int64_t>(span.length))
            .ToString();
    return 1.0 - h.sampleRatio;
}

void YSignalGenerator::GenerateHarmonics()
{
    HarmonicsSettings& h = harmonics;
    const double u = AnalyseSample();
    // Restarted from the seed on every call, so unchanged settings draw the same numbers. Adding,
    // removing or reordering draws below changes the result of every stored seed.
    YHarmonicsRandom random(h.seed);

    // With a share of 0 the sample's spectrum is kept as it is and no numbers are drawn here, so
    // "Noise" then starts at the beginning of the stream.
    if (std::fabs(u) >= 1e-50) {
        const double m = 1.0 - u;
        const double z = std::pow(1.0 - h.fullness, 10.0);
        // Fullness sets how many harmonics pass the gate. At 1 the bounds are 0 and 1 and the gate
        // is the draw itself; at 0 they are -1000 and 201, so only draws above about 0.83 pass,
        // nearly all at full level.
        const double lo = -1000.0 * z;
        const double hi = 200.0 * z + 1.0;
        const double e = 10.0 * h.slope * h.slope;
        // Not a work buffer of GenerateTable: this runs outside the generator's lock.
        float g[H];

        g[0] = static_cast<float>(h.fundamentalMinimum + random.Next() * (1.0 - h.fundamentalMinimum));
        h.phases[0] = static_cast<float>(h.phases[0] * m);
        for (int32_t k = 1; k < H; ++k) {
            h.phases[k] = static_cast<float>(m * h.phases[k] + u * random.Next());
            const double weight = HarmonicityWeight(h.harmonicity, YHarmonicIntervalWeight(k + 1));
            const double r = random.Next();
            const double gate = std::clamp((1.0 - r) * lo + r * hi, 0.0, 1.0);
            // A positive slope favours high harmonics, a negative one low harmonics, and 0 makes
            // the exponent 0 and the spectrum flat. Slope -0.5 gives exponent 2.5, so k = 128 is
            // scaled by 0.5^2.5, about 0.18.
            const double b = h.slope >= 0.0 ? k / 256.0 : 1.0 - k / 256.0;
            g[k] = static_cast<float>(std::pow(b, e) * gate * weight);
        }
        if (std::fabs(u - 1.0) < 1e-50) {
            std::copy(g, g + H, h.magnitudes);
        } else {
            // Old level times m plus new level times u: 0.8 and 0.4 with u = 0.25 become 0.7.
            YVectorMulC(h.magnitudes, H, static_cast<float>(m));
            YVectorAddProductC(h.magnitudes, g, H, static_cast<float>(u));
        }
    }

    PostProcessHarmonics(random);
}

void YSignalGenerator::PostProcessHarmonics(YHarmonicsRandom& random)
{
    HarmonicsSettings& h = harmonics;
    float* mags = h.magnitudes;

    // The steps below work on levels relative to a peak of 1. A practically silent spectrum is
    // left unscaled, which avoids dividing by zero.
    const float peak = *std::max_element(mags, mags + H);
    if (peak > 1e-10f)
        YVectorMulC(mags, H, static_cast<float>(1.0 / peak));

    bool shaped = false;
    if (std::fabs(h.sharpen) >= 1e-50) {
        // The exponent runs from 0.25 to 4 for sharpen -1 to 1. The peak stays at 1, while a level
        // of 0.5 becomes 0.0625 at sharpen 1 and about 0.84 at -1.
        const float power = static_cast<float>(std::pow(4.0, h.sharpen));
        for (int32_t k = 0; k < H; ++k)
            mags[k] = std::pow(mags[k], power);
        shaped = true;
    }
    if (h.noise > 1e-5) {
        const float a = static_cast<float>(h.noise);
        // Starts at 1 so that the fundamental keeps its level.
        for (int32_t k = 1; k < H; ++k) {
            const double r = random.Next();
            mags[k] = std::clamp(static_cast<float>(mags[k] + a * (2.0 * r - 1.0)), 0.0f, 1.0f);
        }
        shaped = true;
    }
    if (h.clean > 1e-5) {
        const float c = static_cast<float>(h.clean);
        // Levels below 90% of the threshold vanish, and the band up to it is stretched to join the
        // untouched levels without a jump. With c = 0.5, t is 0.45 and g is 10, so 0.47 becomes
        // 0.2.
        const float t = static_cast<float>(0.9 * c);
        const float g = static_cast<float>(c / (c - t));
        for (int32_t k = 0; k < H; ++k) {
            if (mags[k] < t)
                mags[k] = 0.0f;
            else if (mags[k] < c)
                mags[k] = static_cast<float>((mags[k] - t) * g);
        }
        shaped = true;
    }
    if (h.compress > 1e-5) {
        // Two straight lines meeting at (b0, 1 - b0) and ending at (1, 1), which lift quiet
        // levels. Compress 0.5 puts the knee at 0.2505, which is raised to 0.7495; the 0.499
        // factor keeps b0 above 0 at full compression.
        const float b0 = static_cast<float>(0.5 - 0.499 * h.compress);
        const float a = static_cast<float>((1.0f - b0) / b0);
        const float g = static_cast<float>(b0 / (1.0f - b0));
        for (int32_t k = 0; k < H; ++k)
            mags[k] = mags[k] < b0 ? a * mags[k] : (1.0f - b0) + (mags[k] - b0) * g;
        shaped = true;
    }
    if (h.harmonize > 1e-5) {
        const float z = static_cast<float>(h.harmonize);
        // Top down, so that each source adds its level from before this step.
        for (int32_t j = H / 2; j >= 1; --j) {
            // Each harmonic feeds its octaves with a fading copy: level 1 at harmonic 1 with z =
            // 0.5 adds 0.5 to harmonic 2, 0.25 to 4 and 0.125 to 8.
            float v = mags[j - 1];
            for (int32_t target = 2 * j; target <= H; target *= 2) {
                if (v < 1e-5f)
                    break;
                v *= z;
                mags[target - 1] += v;
            }
        }
        shaped = true;
    }
    // The octave sums can pass 1; they are cut off there, not normalised again.
    if (shaped)
        for (int32_t k = 0; k < H; ++k)
            mags[k] = std::clamp(mags[k], 0.0f, 1.0f);
}

void YSignalGenerator::RandomizeHarmonics(double amount)
{
    HarmonicsSettings& h = harmonics;
    // Small moves keep the seed, so the same random stream is shaped by slightly different
    // settings. Both branches only write settings; GenerateHarmonics has to run for them to take
    // effect.
    if (amount < 1.0) {
        h.harmonicity = Nudge(h.harmonicity, amount, -1.0, 1.0);
        h.slope = Nudge(h.slope, amount, -1.0, 1.0);
        h.fullness = Nudge(h.fullness, amount, 0.0, 1.0);
        h.fundamentalMinimum = Nudge(h.fundamentalMinimum, amount, 0.0, 1.0);
        h.sharpen = Nudge(h.sharpen, amount, -1.0, 1.0);
        h.noise = Nudge(h.noise, amount, 0.0, 1.0);
        h.clean = Nudge(h.clean, amount, 0.0, 1.0);
        h.compress = Nudge(h.compress, amount, 0.0, 1.0);
        h.harmonize = Nudge(h.harmonize, amount, 0.0, 1.0);
        h.sampleRatio = Nudge(h.sampleRatio, amount, 0.0, 1.0);
        return;
    }
    // The square root favours high values, with a median near 0.41, whereas the square used for
    // slope favours low ones, with a median of -0.5.
    h.harmonicity = 2.0 * std::sqrt(Unit()) - 1.0;
    const double r = Unit();
    h.slope = 2.0 * r * r - 1.0;
    h.fullness = Unit();
    h.fundamentalMinimum = std::sqrt(Unit());
    h.seed = static_cast<int64_t>(YGeneratorSeedSource::NextSeed());
    h.sharpen = Unit() <= 0.5 ? 2.0 * Unit() - 1.0 : -1.0;
    h.noise = MaybeUnit(0.0);
    h.clean = MaybeUnit(0.0);
    h.compress = MaybeUnit(0.0);
    h.harmonize = MaybeUnit(0.0);
    h.sampleRatio = MaybeUnit(0.0);
}

void YSignalGenerator::SetCustomSample(const YAudioSample& sample)
{
    const int32_t length = sample.length;
    if (length < 1 || sample.channelData[0] == nullptr)
        throw YException(YString(), YTranslate("Specified sample is empty"), 0);
    const float* x = sample.channelData[0];
    // The whole sample is taken as one period, picking the sample at or before each position
    // without interpolation: 4 samples become runs of 2048. The 64-bit product matters because i *
    // length passes the 32-bit range from roughly 262000 samples on.
    for (int32_t i = 0; i < N; ++i)
        customSample[i] = x[static_cast<int64_t>(i) * length / N];
    const float peak = YVectorMaxAbs(customSample, N);
    if (peak > 1e-8f)
        YVectorMulC(customSample, N, static_cast<float>(1.0 / peak));
    hasCustomSample = true;
}
