#include "host/Loudness.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace host {
namespace {

constexpr double kAbsoluteGate = -70.0; // LUFS
constexpr double kRelativeGate = -10.0; // LU below the mean of the blocks above the absolute gate
constexpr double kOffset = -0.691;

double Lufs(double power)
{
    return kOffset + 10.0 * std::log10(power);
}

} // namespace

LoudnessMeter::LoudnessMeter(int channels, double sampleRate)
    : channels_(channels), stepFrames_(std::max<int64_t>(1, static_cast<int64_t>(std::lround(sampleRate / 10.0))))
{
    // The two stages of the K-weighting filter, made for this rate by the bilinear transform.
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / sampleRate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf_ = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        pass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    // Four channels are taken as L, R, Ls, Rs and five as L, R, C, Ls, Rs; else L, R, C, LFE, Ls, Rs.
    constexpr double kSurround = 1.41;
    auto weight = [channels](int c) {
        if (channels == 4)
            return c < 2 ? 1.0 : kSurround;
        if (channels == 5)
            return c < 3 ? 1.0 : kSurround;
        return c < 3 ? 1.0 : c == 4 || c == 5 ? kSurround : 0.0;
    };
    for (int c = 0; c < channels; c += 2) {
        Pair pair;
        pair.first = c;
        pair.second = c + 1 < channels ? c + 1 : c;
        pair.weights[0] = weight(c);
        pair.weights[1] = c + 1 < channels ? weight(c + 1) : 0.0;
        if (pair.weights[0] != 0.0 || pair.weights[1] != 0.0)
            pairs_.push_back(pair);
    }
}

// Both stages in direct form I, two channels at once: the recursion waits on one product and
// one difference per sample. Two meters in one loop give the processor two such chains at once.
template <int Meters>
void LoudnessMeter::AddPairs(LoudnessMeter* const* meters, size_t index, const float* const* frames, int64_t count)
{
    const LoudnessMeter& first = *meters[0];
    const size_t stride = static_cast<size_t>(first.channels_);
    const __m128d sb0 = _mm_set1_pd(first.shelf_.b0), sb1 = _mm_set1_pd(first.shelf_.b1);
    const __m128d sb2 = _mm_set1_pd(first.shelf_.b2), sa1 = _mm_set1_pd(first.shelf_.a1);
    const __m128d sa2 = _mm_set1_pd(first.shelf_.a2), pa1 = _mm_set1_pd(first.pass_.a1);
    const __m128d pa2 = _mm_set1_pd(first.pass_.a2);
    __m128d x1[Meters], x2[Meters], y1[Meters], y2[Meters], z1[Meters], z2[Meters], sum[Meters];
    const float* a[Meters];
    for (int m = 0; m < Meters; ++m) {
        Pair& pair = meters[m]->pairs_[index];
        x1[m] = _mm_loadu_pd(pair.x[0]);
        x2[m] = _mm_loadu_pd(pair.x[1]);
        y1[m] = _mm_loadu_pd(pair.y[0]);
        y2[m] = _mm_loadu_pd(pair.y[1]);
        z1[m] = _mm_loadu_pd(pair.z[0]);
        z2[m] = _mm_loadu_pd(pair.z[1]);
        sum[m] = _mm_setzero_pd();
        a[m] = frames[m] + pair.first;
    }
    // An odd last channel is its own pair: its value goes into both lanes (the second weighs 0).
    const bool adjacent = first.pairs_[index].second == first.pairs_[index].first + 1;
    for (int64_t i = 0; i < count; ++i) {
        for (int m = 0; m < Meters; ++m) {
            const __m128 pairOfFloats = adjacent
                                            ? _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a[m])))
                                            : _mm_load1_ps(a[m]);
            const __m128d x = _mm_cvtps_pd(pairOfFloats);
            a[m] += stride;
            const __m128d forward =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(sb0, x), _mm_mul_pd(sb1, x1[m])), _mm_mul_pd(sb2, x2[m]));
            const __m128d y = _mm_sub_pd(_mm_sub_pd(forward, _mm_mul_pd(sa2, y2[m])), _mm_mul_pd(sa1, y1[m]));
            const __m128d passed = _mm_sub_pd(_mm_sub_pd(y, y1[m]), _mm_sub_pd(y1[m], y2[m]));
            const __m128d z = _mm_sub_pd(_mm_sub_pd(passed, _mm_mul_pd(pa2, z2[m])), _mm_mul_pd(pa1, z1[m]));
            sum[m] = _mm_add_pd(sum[m], _mm_mul_pd(z, z));
            x2[m] = x1[m];
            x1[m] = x;
            y2[m] = y1[m];
            y1[m] = y;
            z2[m] = z1[m];
            z1[m] = z;
        }
    }
    for (int m = 0; m < Meters; ++m) {
        Pair& pair = meters[m]->pairs_[index];
        _mm_storeu_pd(pair.x[0], x1[m]);
        _mm_storeu_pd(pair.x[1], x2[m]);
        _mm_storeu_pd(pair.y[0], y1[m]);
        _mm_storeu_pd(pair.y[1], y2[m]);
        _mm_storeu_pd(pair.z[0], z1[m]);
        _mm_storeu_pd(pair.z[1], z2[m]);
        double sums[2];
        _mm_storeu_pd(sums, sum[m]);
        meters[m]->stepEnergy_ += pair.weights[0] * sums[0] + pair.weights[1] * sums[1];
    }
}

// Two stereo meters as the four lanes of one vector of floats, which halves the work of the
// common case; the sums of squares still gather in doubles.
void LoudnessMeter::AddStereoTogether(LoudnessMeter& a, const float* aFrames, LoudnessMeter& b, const float* bFrames,
                                      int64_t count)
{
    Pair& p = a.pairs_[0];
    Pair& q = b.pairs_[0];
    auto load = [&](double(&one)[2][2], double(&other)[2][2], int k) {
        return _mm_setr_ps(static_cast<float>(one[k][0]), static_cast<float>(one[k][1]),
                           static_cast<float>(other[k][0]), static_cast<float>(other[k][1]));
    };
    auto store = [&](double(&one)[2][2], double(&other)[2][2], int k, __m128 value) {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, value);
        one[k][0] = lanes[0];
        one[k][1] = lanes[1];
        other[k][0] = lanes[2];
        other[k][1] = lanes[3];
    };
    const __m128 sb0 = _mm_set1_ps(static_cast<float>(a.shelf_.b0)), sb1 = _mm_set1_ps(static_cast<float>(a.shelf_.b1));
    const __m128 sb2 = _mm_set1_ps(static_cast<float>(a.shelf_.b2)), sa1 = _mm_set1_ps(static_cast<float>(a.shelf_.a1));
    const __m128 sa2 = _mm_set1_ps(static_cast<float>(a.shelf_.a2)), pa1 = _mm_set1_ps(static_cast<float>(a.pass_.a1));
    const __m128 pa2 = _mm_set1_ps(static_cast<float>(a.pass_.a2));
    __m128 x1 = load(p.x, q.x, 0), x2 = load(p.x, q.x, 1), y1 = load(p.y, q.y, 0), y2 = load(p.y, q.y, 1);
    __m128 z1 = load(p.z, q.z, 0), z2 = load(p.z, q.z, 1);
    __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
    constexpr int64_t kPartial = 32; // frames summed in floats before the doubles take them
    for (int64_t start = 0; start < count; start += kPartial) {
        const int64_t end = std::min(count, start + kPartial);
        __m128 sum = _mm_setzero_ps();
        for (int64_t i = start; i < end; ++i) {
            const __m128 x =
                _mm_movelh_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(aFrames + 2 * i))),
                              _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bFrames + 2 * i))));
            const __m128 forward = _mm_add_ps(_mm_add_ps(_mm_mul_ps(sb0, x), _mm_mul_ps(sb1, x1)), _mm_mul_ps(sb2, x2));
            const __m128 y = _mm_sub_ps(_mm_sub_ps(forward, _mm_mul_ps(sa2, y2)), _mm_mul_ps(sa1, y1));
            const __m128 passed = _mm_sub_ps(_mm_sub_ps(y, y1), _mm_sub_ps(y1, y2));
            const __m128 z = _mm_sub_ps(_mm_sub_ps(passed, _mm_mul_ps(pa2, z2)), _mm_mul_ps(pa1, z1));
            sum = _mm_add_ps(sum, _mm_mul_ps(z, z));
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            z2 = z1;
            z1 = z;
        }
        low = _mm_add_pd(low, _mm_cvtps_pd(sum));
        high = _mm_add_pd(high, _mm_cvtps_pd(_mm_movehl_ps(sum, sum)));
    }
    store(p.x, q.x, 0, x1);
    store(p.x, q.x, 1, x2);
    store(p.y, q.y, 0, y1);
    store(p.y, q.y, 1, y2);
    store(p.z, q.z, 0, z1);
    store(p.z, q.z, 1, z2);
    double sums[4];
    _mm_storeu_pd(sums, low);
    _mm_storeu_pd(sums + 2, high);
    a.stepEnergy_ += p.weights[0] * sums[0] + p.weights[1] * sums[1];
    b.stepEnergy_ += q.weights[0] * sums[2] + q.weights[1] * sums[3];
}

// Long silence would leave the filters in denormal numbers, which are slow; they count as 0.
class FlushDenormals
{
public:
    FlushDenormals() : mode_(_mm_getcsr()) { _mm_setcsr(mode_ | 0x8040); }
    ~FlushDenormals() { _mm_setcsr(mode_); }
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;

private:
    unsigned int mode_;
};

void LoudnessMeter::Add(const float* frames, int64_t count)
{
    const FlushDenormals flush;
    LoudnessMeter* self[] = {this};
    while (count > 0) {
        const int64_t run = std::min(count, stepFrames_ - inStep_);
        const float* at[] = {frames};
        for (size_t index = 0; index < pairs_.size(); ++index)
            AddPairs<1>(self, index, at, run);
        frames += static_cast<size_t>(run) * static_cast<size_t>(channels_);
        count -= run;
        Advance(run);
    }
}

void LoudnessMeter::AddTogether(LoudnessMeter& a, const float* aFrames, LoudnessMeter& b, const float* bFrames,
                                int64_t count)
{
    const FlushDenormals flush;
    LoudnessMeter* both[] = {&a, &b};
    const size_t channels = static_cast<size_t>(a.channels_);
    while (count > 0) {
        const int64_t run = std::min({count, a.stepFrames_ - a.inStep_, b.stepFrames_ - b.inStep_});
        const float* at[] = {aFrames, bFrames};
        if (a.channels_ == 2)
            AddStereoTogether(a, aFrames, b, bFrames, run);
        else
            for (size_t index = 0; index < a.pairs_.size(); ++index)
                AddPairs<2>(both, index, at, run);
        aFrames += static_cast<size_t>(run) * channels;
        bFrames += static_cast<size_t>(run) * channels;
        count -= run;
        a.Advance(run);
        b.Advance(run);
    }
}

void LoudnessMeter::Advance(int64_t run)
{
    inStep_ += run;
    if (inStep_ == stepFrames_)
        EndStep();
}

void LoudnessMeter::EndStep()
{
    steps_[stepCount_ % 4] = stepEnergy_;
    ++stepCount_;
    stepEnergy_ = 0.0;
    inStep_ = 0;
    if (stepCount_ >= 4)
        blocks_.push_back((steps_[0] + steps_[1] + steps_[2] + steps_[3]) / static_cast<double>(4 * stepFrames_));
}

double LoudnessMeter::Integrated() const
{
    const double absolute = std::pow(10.0, (kAbsoluteGate - kOffset) / 10.0);
    double sum = 0.0;
    size_t count = 0;
    for (double power : blocks_)
        if (power >= absolute) {
            sum += power;
            ++count;
        }
    if (count == 0)
        return -HUGE_VAL;
    const double relative = sum / static_cast<double>(count) * std::pow(10.0, kRelativeGate / 10.0);
    sum = 0.0;
    count = 0;
    for (double power : blocks_)
        if (power >= relative && power >= absolute) {
            sum += power;
            ++count;
        }
    return count == 0 ? -HUGE_VAL : Lufs(sum / static_cast<double>(count));
}

std::string FormatLufs(double value, int width)
{
    char text[48];
    if (std::isfinite(value))
        std::snprintf(text, sizeof(text), "%*.1f LUFS", width, value);
    else
        std::snprintf(text, sizeof(text), "%*s LUFS", width, "-inf");
    return text;
}

} // namespace host
