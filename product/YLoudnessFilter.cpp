#include "product/YLoudnessFilter.h"

#include "dsp/YFilterCascade.h"

#include "product/YWideKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

YLoudnessFilter::YLoudnessFilter()
{
    designs[0].changeCounter = 0;
    designs[1].changeCounter = 0;
}

void YLoudnessFilter::Design(double sampleRate)
{
    designs[0].Design(YBiquadDesign::HighShelf, 4.0, 1501.5, sampleRate, 0.7072);
    YBiquadDesign& highPass = designs[1];
    highPass.Design(YBiquadDesign::HighPass, 0.0, 38.05, sampleRate, 0.5);
    const double scale = std::pow(10.0, 0.00216);
    highPass.b0 *= scale;
    highPass.b1 *= scale;
    highPass.b2 *= scale;
}

void YLoudnessFilter::Process(YIIRFilterPair& pair, const float* input, float* output, int32_t n)
{
    YProcessBiquadStages(pair.stages, designs, 2, stageCount, input, output, n);
}

namespace {

// Two floats into the low lanes, from any address.
__m128 LoadTwo(const float* p)
{
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// One section of two channels in the lanes of packed doubles: the operation order of the
// library's section, so that both give identical samples.
struct TwoChannelSection
{
    __m128d b0, b1, b2, a1, a2;
    __m128d x1, x2, y1, y2;

    void Load(const YBiquadDesign& d, const double* first, const double* second)
    {
        b0 = _mm_set1_pd(d.b0);
        b1 = _mm_set1_pd(d.b1);
        b2 = _mm_set1_pd(d.b2);
        a1 = _mm_set1_pd(-d.negA1);
        a2 = _mm_set1_pd(-d.negA2);
        x1 = _mm_set_pd(second[0], first[0]);
        x2 = _mm_set_pd(second[1], first[1]);
        y1 = _mm_set_pd(second[2], first[2]);
        y2 = _mm_set_pd(second[3], first[3]);
    }
    void Store(double* first, double* second) const
    {
        _mm_storel_pd(first + 0, x1);
        _mm_storeh_pd(second + 0, x1);
        _mm_storel_pd(first + 1, x2);
        _mm_storeh_pd(second + 1, x2);
        _mm_storel_pd(first + 2, y1);
        _mm_storeh_pd(second + 2, y1);
        _mm_storel_pd(first + 3, y2);
        _mm_storeh_pd(second + 3, y2);
    }
    __m128d Step(__m128d x)
    {
        const __m128d ff = _mm_add_pd(_mm_add_pd(_mm_mul_pd(b0, x), _mm_mul_pd(b1, x1)), _mm_mul_pd(b2, x2));
        const __m128d y = _mm_sub_pd(_mm_sub_pd(ff, _mm_mul_pd(a2, y2)), _mm_mul_pd(a1, y1));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Both stages of both channels in one vector of four doubles, lanes (stage 0, first),
// (stage 0, second), (stage 1, first), (stage 1, second). The second stage runs Lag samples
// behind the first, so that the rounding of a first-stage output into the second stage's
// input is done long before that input is needed, and each step waits only on the one
// recursion. Same operations in the same order as the section above, so the same samples.
#define Y_AVX __attribute__((target("avx")))

constexpr int32_t WideLag = 8;
constexpr int32_t WideChunk = 64; // steps between two passes of the power sums

struct WideSection
{
    __m256d b0, b1, b2, a1, a2;
    __m256d x1, x2, y1, y2;
};

// Steps every lane once: x holds the four float inputs; gives the four float outputs, each
// with the denormal guard added.
Y_AVX inline __m128 WideStep(WideSection& s, __m128 x, __m128 tiny)
{
    const __m256d in = _mm256_cvtps_pd(x);
    const __m256d ff =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(s.b0, in), _mm256_mul_pd(s.b1, s.x1)), _mm256_mul_pd(s.b2, s.x2));
    const __m256d y = _mm256_sub_pd(_mm256_sub_pd(ff, _mm256_mul_pd(s.a2, s.y2)), _mm256_mul_pd(s.a1, s.y1));
    s.x2 = s.x1;
    s.x1 = in;
    s.y2 = s.y1;
    s.y1 = y;
    return _mm_add_ps(_mm256_cvtpd_ps(y), tiny);
}

// Steps t in [from, to) of a chunk that began at step `base`: the first stage takes input
// sample t (or 0 past the block), the second the first stage's output of step t - lag, kept
// in `mid` (pair t - base there, with the pairs of the lag before it in front); the final
// outputs go to `out` as (first, second) pairs, pair t - base.
template <bool Input>
Y_AVX inline void WideSteps(WideSection& s, const float* first, const float* second, int32_t from, int32_t to,
                            int32_t base, float* mid, float* out, __m128 tiny)
{
    for (int32_t t = from; t < to; ++t) {
        const int32_t j = t - base;
        const __m128 x = Input ? _mm_unpacklo_ps(_mm_load_ss(first + t), _mm_load_ss(second + t)) : _mm_setzero_ps();
        const __m128 y = WideStep(s, _mm_loadh_pi(x, reinterpret_cast<const __m64*>(mid + 2 * j)), tiny);
        _mm_storel_pi(reinterpret_cast<__m64*>(mid + 2 * (WideLag + j)), y);
        _mm_storeh_pi(reinterpret_cast<__m64*>(out + 2 * j), y);
    }
}

// power[i] for the n (first, second) pairs at `out`: first^2 + second^2 fresh, or power[i] +
// first^2 + second^2, then times the factor; the order of the narrow kernel's sums.
template <bool Accumulate>
Y_AVX inline void WidePowers(const float* out, float* power, int32_t n, __m128 factor)
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 a = _mm_loadu_ps(out + 2 * i);
        const __m128 b = _mm_loadu_ps(out + 2 * i + 4);
        const __m128 f = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 g = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 ff = _mm_mul_ps(f, f);
        const __m128 sum = Accumulate ? _mm_add_ps(_mm_loadu_ps(power + i), ff) : ff;
        _mm_storeu_ps(power + i, _mm_mul_ps(_mm_add_ps(sum, _mm_mul_ps(g, g)), factor));
    }
    for (; i < n; ++i) {
        const float f = out[2 * i] * out[2 * i];
        const float sum = Accumulate ? power[i] + f : f;
        power[i] = (sum + out[2 * i + 1] * out[2 * i + 1]) * _mm_cvtss_f32(factor);
    }
}

// The first `lag` steps feed the second-stage lanes zeros and then take their state back;
// the last `lag` steps feed the first-stage lanes zeros, whose state is taken from the end of
// the block.
template <bool Accumulate>
Y_AVX void RunWidePower(double (&history)[2][2][4], const YBiquadDesign (&designs)[2], const float* first,
                        const float* second, float* power, int32_t n, float scale)
{
    const YBiquadDesign& d0 = designs[0];
    const YBiquadDesign& d1 = designs[1];
    WideSection s;
    s.b0 = _mm256_set_pd(d1.b0, d1.b0, d0.b0, d0.b0);
    s.b1 = _mm256_set_pd(d1.b1, d1.b1, d0.b1, d0.b1);
    s.b2 = _mm256_set_pd(d1.b2, d1.b2, d0.b2, d0.b2);
    s.a1 = _mm256_set_pd(-d1.negA1, -d1.negA1, -d0.negA1, -d0.negA1);
    s.a2 = _mm256_set_pd(-d1.negA2, -d1.negA2, -d0.negA2, -d0.negA2);
    s.x1 = _mm256_set_pd(history[1][1][0], history[0][1][0], history[1][0][0], history[0][0][0]);
    s.x2 = _mm256_set_pd(history[1][1][1], history[0][1][1], history[1][0][1], history[0][0][1]);
    s.y1 = _mm256_set_pd(history[1][1][2], history[0][1][2], history[1][0][2], history[0][0][2]);
    s.y2 = _mm256_set_pd(history[1][1][3], history[0][1][3], history[1][0][3], history[0][0][3]);
    const __m256d startX1 = s.x1, startX2 = s.x2, startY1 = s.y1, startY2 = s.y2;
    __m256d endX1 = s.x1, endX2 = s.x2, endY1 = s.y1, endY2 = s.y2;
    const __m128 tiny = _mm_set1_ps(1e-15f);
    const __m128 factor = _mm_set1_ps(scale);
    alignas(16) float mid[2 * (WideLag + WideChunk)];
    alignas(16) float out[2 * WideChunk];
    for (int32_t k = 0; k < 2 * WideLag; k += 4)
        _mm_store_ps(mid + k, _mm_setzero_ps());
    const int32_t total = n + WideLag;
    for (int32_t base = 0; base < total; base += WideChunk) {
        const int32_t end = std::min(base + WideChunk, total);
        for (int32_t t = base; t < end;) {
            int32_t stop = end;
            if (t < WideLag)
                stop = std::min(stop, WideLag);
            if (t < n) {
                stop = std::min(stop, n);
                WideSteps<true>(s, first, second, t, stop, base, mid, out, tiny);
            } else {
                WideSteps<false>(s, first, second, t, stop, base, mid, out, tiny);
            }
            t = stop;
            if (t == WideLag) {
                s.x1 = _mm256_blend_pd(s.x1, startX1, 0xC);
                s.x2 = _mm256_blend_pd(s.x2, startX2, 0xC);
                s.y1 = _mm256_blend_pd(s.y1, startY1, 0xC);
                s.y2 = _mm256_blend_pd(s.y2, startY2, 0xC);
            }
            if (t == n) {
                endX1 = s.x1;
                endX2 = s.x2;
                endY1 = s.y1;
                endY2 = s.y2;
            }
        }
        // Final outputs exist from step `lag` on.
        const int32_t from = std::max(base, WideLag);
        if (end > from)
            WidePowers<Accumulate>(out + 2 * (from - base), power + from - WideLag, end - from, factor);
        for (int32_t k = 0; k < 2 * WideLag; k += 4)
            _mm_store_ps(mid + k, _mm_loadu_ps(mid + 2 * (end - base) + k));
    }
    alignas(32) double x1[4], x2[4], y1[4], y2[4];
    _mm256_store_pd(x1, _mm256_blend_pd(endX1, s.x1, 0xC));
    _mm256_store_pd(x2, _mm256_blend_pd(endX2, s.x2, 0xC));
    _mm256_store_pd(y1, _mm256_blend_pd(endY1, s.y1, 0xC));
    _mm256_store_pd(y2, _mm256_blend_pd(endY2, s.y2, 0xC));
    for (int32_t lane = 0; lane < 4; ++lane) {
        double* h = history[lane & 1][lane >> 1];
        h[0] = x1[lane];
        h[1] = x2[lane];
        h[2] = y1[lane];
        h[3] = y2[lane];
    }
}

bool UseWide(int32_t n)
{
    return n >= WideLag && YWideKernels::Avx();
}

} // namespace

template <class Sink2, class Sink1>
void YLoudnessFilter::RunTwo(YIIRFilterPair& first, YIIRFilterPair& second, const float* firstInput,
                             const float* secondInput, int32_t n, Sink2 sink2, Sink1 sink1)
{
    double history[2][2][4];
    TwoChannelSection sections[2];
    for (int32_t s = 0; s < 2; ++s) {
        first.stages[s].Update(designs[s]);
        second.stages[s].Update(designs[s]);
        ippsIIRGetDlyLine64f_32f(first.stages[s].state, history[0][s]);
        ippsIIRGetDlyLine64f_32f(second.stages[s].state, history[1][s]);
        sections[s].Load(designs[s], history[0][s], history[1][s]);
    }
    const __m128 tiny = _mm_set1_ps(1e-15f);
    TwoChannelSection s0 = sections[0], s1 = sections[1];
    // Two samples per step share the loads, the conversions and the guards' additions:
    // lanes hold (sample i, first), (i, second), (i + 1, first), (i + 1, second).
    const auto firstStage = [&](int32_t at) {
        const __m128 x = _mm_unpacklo_ps(LoadTwo(firstInput + at), LoadTwo(secondInput + at));
        const __m128d y0 = s0.Step(_mm_cvtps_pd(x));
        const __m128d y1 = s0.Step(_mm_cvtps_pd(_mm_movehl_ps(x, x)));
        // Each stage hands on float samples with the denormal guard, as the library path does.
        return _mm_add_ps(_mm_movelh_ps(_mm_cvtpd_ps(y0), _mm_cvtpd_ps(y1)), tiny);
    };
    const auto secondStage = [&](__m128 mid) {
        const __m128d z0 = s1.Step(_mm_cvtps_pd(mid));
        const __m128d z1 = s1.Step(_mm_cvtps_pd(_mm_movehl_ps(mid, mid)));
        return _mm_add_ps(_mm_movelh_ps(_mm_cvtpd_ps(z0), _mm_cvtpd_ps(z1)), tiny);
    };
    int32_t i = 0;
    if (n >= 2) {
        // The second stage runs one step behind the first, so that each step holds two
        // independent recursions for the processor to overlap.
        __m128 pending = firstStage(0);
        for (i = 2; i + 2 <= n; i += 2) {
            const __m128 next = firstStage(i);
            sink2(i - 2, secondStage(pending));
            pending = next;
        }
        sink2(i - 2, secondStage(pending));
    }
    for (; i < n; ++i) {
        const __m128d x = _mm_cvtps_pd(_mm_setr_ps(firstInput[i], secondInput[i], 0.0f, 0.0f));
        const __m128 mid = _mm_add_ps(_mm_cvtpd_ps(s0.Step(x)), tiny);
        sink1(i, _mm_add_ps(_mm_cvtpd_ps(s1.Step(_mm_cvtps_pd(mid))), tiny));
    }
    s0.Store(history[0][0], history[1][0]);
    s1.Store(history[0][1], history[1][1]);
    for (int32_t s = 0; s < 2; ++s) {
        ippsIIRSetDlyLine64f_32f(first.stages[s].state, history[0][s]);
        ippsIIRSetDlyLine64f_32f(second.stages[s].state, history[1][s]);
    }
}

void YLoudnessFilter::ProcessTwo(YIIRFilterPair& first, YIIRFilterPair& second, const float* firstInput,
                                 const float* secondInput, float* firstOutput, float* secondOutput, int32_t n)
{
    if (n <= 0)
        return;
    if (stageCount != 2) {
        Process(first, firstInput, firstOutput, n);
        Process(second, secondInput, secondOutput, n);
        return;
    }
    RunTwo(
        first, second, firstInput, secondInput, n,
        [&](int32_t i, __m128 out) {
            // (i, first), (i + 1, first), (i, second), (i + 1, second)
            const __m128 byChannel = _mm_shuffle_ps(out, out, _MM_SHUFFLE(3, 1, 2, 0));
            _mm_storel_pi(reinterpret_cast<__m64*>(firstOutput + i), byChannel);
            _mm_storeh_pi(reinterpret_cast<__m64*>(secondOutput + i), byChannel);
        },
        [&](int32_t i, __m128 out) {
            _mm_store_ss(firstOutput + i, out);
            _mm_store_ss(secondOutput + i, _mm_shuffle_ps(out, out, 1));
        });
}

void YLoudnessFilter::ProcessTwoPower(YIIRFilterPair& first, YIIRFilterPair& second, const float* firstInput,
                                      const float* secondInput, float* power, int32_t n, bool accumulate, float scale)
{
    if (n <= 0)
        return;
    if (stageCount != 2) {
        // Other designs go through the outputs, in pieces on the stack.
        float a[64], b[64];
        for (int32_t at = 0; at < n; at += 64) {
            const int32_t m = n - at < 64 ? n - at : 64;
            ProcessTwo(first, second, firstInput + at, secondInput + at, a, b, m);
            for (int32_t i = 0; i < m; ++i)
                power[at + i] = (((accumulate ? power[at + i] : 0.0f) + a[i] * a[i]) + b[i] * b[i]) * scale;
        }
        return;
    }
    // The zero start of a fresh sum adds nothing: 0 + a^2 is a^2 exactly. In pairs, lanes 0
    // and 2 gather the sums of samples i and i + 1.
    // A scale of 1 changes no sum.
    const __m128 factor = _mm_set1_ps(scale);
    const auto store2 = [&](int32_t i, __m128 sums) {
        const __m128 scaled = _mm_mul_ps(sums, factor);
        _mm_storel_pi(reinterpret_cast<__m64*>(power + i), _mm_shuffle_ps(scaled, scaled, _MM_SHUFFLE(2, 0, 2, 0)));
    };
    const auto store1 = [&](int32_t i, __m128 sum) { _mm_store_ss(power + i, _mm_mul_ss(sum, factor)); };
    const auto seconds = [](__m128 squares) { return _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(3, 3, 1, 1)); };
    if (UseWide(n)) {
        double history[2][2][4];
        for (int32_t s = 0; s < 2; ++s) {
            first.stages[s].Update(designs[s]);
            second.stages[s].Update(designs[s]);
            ippsIIRGetDlyLine64f_32f(first.stages[s].state, history[0][s]);
            ippsIIRGetDlyLine64f_32f(second.stages[s].state, history[1][s]);
        }
        if (accumulate)
            RunWidePower<true>(history, designs, firstInput, secondInput, power, n, scale);
        else
            RunWidePower<false>(history, designs, firstInput, secondInput, power, n, scale);
        for (int32_t s = 0; s < 2; ++s) {
            ippsIIRSetDlyLine64f_32f(first.stages[s].state, history[0][s]);
            ippsIIRSetDlyLine64f_32f(second.stages[s].state, history[1][s]);
        }
        return;
    }
    if (accumulate)
        RunTwo(
            first, second, firstInput, secondInput, n,
            [&](int32_t i, __m128 out) {
                const __m128 squares = _mm_mul_ps(out, out);
                const __m128 base = LoadTwo(power + i);
                const __m128 sums = _mm_add_ps(_mm_unpacklo_ps(base, base), squares);
                store2(i, _mm_add_ps(sums, seconds(squares)));
            },
            [&](int32_t i, __m128 out) {
                const __m128 squares = _mm_mul_ps(out, out);
                const __m128 sum = _mm_add_ss(_mm_load_ss(power + i), squares);
                store1(i, _mm_add_ss(sum, _mm_shuffle_ps(squares, squares, 1)));
            });
    else
        RunTwo(
            first, second, firstInput, secondInput, n,
            [&](int32_t i, __m128 out) {
                const __m128 squares = _mm_mul_ps(out, out);
                store2(i, _mm_add_ps(squares, seconds(squares)));
            },
            [&](int32_t i, __m128 out) {
                const __m128 squares = _mm_mul_ps(out, out);
                store1(i, _mm_add_ss(squares, _mm_shuffle_ps(squares, squares, 1)));
            });
}
