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

    // Stage s's two lanes.
    void Load(const double (&taps)[5][4], const YLoudnessFilterLanes& lanes, int32_t s)
    {
        const int32_t at = 2 * s;
        b0 = _mm_load_pd(taps[0] + at);
        b1 = _mm_load_pd(taps[1] + at);
        b2 = _mm_load_pd(taps[2] + at);
        a1 = _mm_load_pd(taps[3] + at);
        a2 = _mm_load_pd(taps[4] + at);
        x1 = _mm_load_pd(lanes.x1 + at);
        x2 = _mm_load_pd(lanes.x2 + at);
        y1 = _mm_load_pd(lanes.y1 + at);
        y2 = _mm_load_pd(lanes.y2 + at);
    }
    void Store(YLoudnessFilterLanes& lanes, int32_t s) const
    {
        const int32_t at = 2 * s;
        _mm_store_pd(lanes.x1 + at, x1);
        _mm_store_pd(lanes.x2 + at, x2);
        _mm_store_pd(lanes.y1 + at, y1);
        _mm_store_pd(lanes.y2 + at, y2);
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

// The pairs' library delay lines into lanes, the stages brought up to date first, and back.
void LoadLanes(YIIRFilterPair& first, YIIRFilterPair& second, const YBiquadDesign (&designs)[2],
               YLoudnessFilterLanes& lanes)
{
    for (int32_t s = 0; s < 2; ++s) {
        first.stages[s].Update(designs[s]);
        second.stages[s].Update(designs[s]);
        double h[2][4];
        ippsIIRGetDlyLine64f_32f(first.stages[s].state, h[0]);
        ippsIIRGetDlyLine64f_32f(second.stages[s].state, h[1]);
        for (int32_t c = 0; c < 2; ++c) {
            lanes.x1[2 * s + c] = h[c][0];
            lanes.x2[2 * s + c] = h[c][1];
            lanes.y1[2 * s + c] = h[c][2];
            lanes.y2[2 * s + c] = h[c][3];
        }
    }
}

void StoreLanes(const YLoudnessFilterLanes& lanes, YIIRFilterPair& first, YIIRFilterPair& second)
{
    for (int32_t s = 0; s < 2; ++s) {
        double h[2][4];
        for (int32_t c = 0; c < 2; ++c) {
            h[c][0] = lanes.x1[2 * s + c];
            h[c][1] = lanes.x2[2 * s + c];
            h[c][2] = lanes.y1[2 * s + c];
            h[c][3] = lanes.y2[2 * s + c];
        }
        ippsIIRSetDlyLine64f_32f(first.stages[s].state, h[0]);
        ippsIIRSetDlyLine64f_32f(second.stages[s].state, h[1]);
    }
}

// Both stages of both channels in one vector of four doubles, in the lanes' order. The
// second stage runs WideLag samples behind the first, so that the rounding of a first-stage
// output into the second stage's input is done before that input is needed, and each step
// waits only on the one recursion. Same operations in the same order as the section above,
// so the same samples.
#define Y_AVX __attribute__((target("avx"), always_inline)) inline

constexpr int32_t WideLag = 4;
constexpr int32_t WideChunk = 64; // steps between two passes of the power sums

struct WideTaps
{
    __m256d b0, b1, b2, a1, a2;
};

struct WideState
{
    __m256d x1, x2, y1, y2;
};

Y_AVX __m256d WideOutput(const WideTaps& k, __m256d x, __m256d x1, __m256d x2, __m256d y1, __m256d y2)
{
    const __m256d ff =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(k.b0, x), _mm256_mul_pd(k.b1, x1)), _mm256_mul_pd(k.b2, x2));
    return _mm256_sub_pd(_mm256_sub_pd(ff, _mm256_mul_pd(k.a2, y2)), _mm256_mul_pd(k.a1, y1));
}

// A step's four float outputs, each with the denormal guard, into its slot.
Y_AVX void WideStore(__m256d y, __m128 tiny, float* slot)
{
    _mm_store_ps(slot, _mm_add_ps(_mm256_cvtpd_ps(y), tiny));
}

// The inputs of a step: an input pair of both channels in the low half and the first
// stage's outputs of the step `lag` before, the low half of that step's slot.
Y_AVX __m256d WideLow(__m128 pairs, const float* lagged)
{
    return _mm256_cvtps_pd(_mm_shuffle_ps(pairs, _mm_load_ps(lagged), _MM_SHUFFLE(1, 0, 1, 0)));
}
Y_AVX __m256d WideHigh(__m128 pairs, const float* lagged)
{
    return _mm256_cvtps_pd(_mm_shuffle_ps(pairs, _mm_load_ps(lagged), _MM_SHUFFLE(1, 0, 3, 2)));
}

// Steps t in [t, stop), the first stage fed input sample t of both channels (or 0 past the
// block); `slot` is the slot of step t - lag, a step's own slot lies lag slots on. Four
// steps a turn, the state's roles moving from step to step, so that no register moves.
template <bool Input>
Y_AVX void WideSteps(const WideTaps& k, WideState& s, const float* first, const float* second, int32_t t,
                     int32_t stop, float* slot, __m128 tiny)
{
    static_assert(WideLag >= 4, "a turn reads only slots of earlier turns");
    __m256d x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;
    for (; t + 4 <= stop; t += 4, slot += 16) {
        __m128 low = _mm_setzero_ps(), high = _mm_setzero_ps();
        if (Input) {
            const __m128 f = _mm_loadu_ps(first + t), g = _mm_loadu_ps(second + t);
            low = _mm_unpacklo_ps(f, g);
            high = _mm_unpackhi_ps(f, g);
        }
        const __m256d a = WideLow(low, slot);
        const __m256d ya = WideOutput(k, a, x1, x2, y1, y2);
        WideStore(ya, tiny, slot + 4 * WideLag);
        const __m256d b = WideHigh(low, slot + 4);
        const __m256d yb = WideOutput(k, b, a, x1, ya, y1);
        WideStore(yb, tiny, slot + 4 * WideLag + 4);
        const __m256d c = WideLow(high, slot + 8);
        const __m256d yc = WideOutput(k, c, b, a, yb, ya);
        WideStore(yc, tiny, slot + 4 * WideLag + 8);
        const __m256d d = WideHigh(high, slot + 12);
        const __m256d yd = WideOutput(k, d, c, b, yc, yb);
        WideStore(yd, tiny, slot + 4 * WideLag + 12);
        x2 = c;
        x1 = d;
        y2 = yc;
        y1 = yd;
    }
    for (; t < stop; ++t, slot += 4) {
        __m128 pair = _mm_setzero_ps();
        if (Input)
            pair = _mm_unpacklo_ps(_mm_load_ss(first + t), _mm_load_ss(second + t));
        const __m256d a = WideLow(pair, slot);
        const __m256d ya = WideOutput(k, a, x1, x2, y1, y2);
        WideStore(ya, tiny, slot + 4 * WideLag);
        x2 = x1;
        x1 = a;
        y2 = y1;
        y1 = ya;
    }
    s = {x1, x2, y1, y2};
}

// power[i] from the final outputs in the high halves of n slots: first^2 + second^2 fresh,
// or power[i] + first^2 + second^2, then times the factor; the order of the narrow kernel's
// sums.
template <bool Accumulate>
Y_AVX void WidePowers(const float* slot, float* power, int32_t n, __m128 factor)
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const float* at = slot + 4 * i + 2;
        const __m128 a = _mm_loadh_pi(LoadTwo(at), reinterpret_cast<const __m64*>(at + 4));
        const __m128 b = _mm_loadh_pi(LoadTwo(at + 8), reinterpret_cast<const __m64*>(at + 12));
        const __m128 f = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 g = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 ff = _mm_mul_ps(f, f);
        const __m128 sum = Accumulate ? _mm_add_ps(_mm_loadu_ps(power + i), ff) : ff;
        _mm_storeu_ps(power + i, _mm_mul_ps(_mm_add_ps(sum, _mm_mul_ps(g, g)), factor));
    }
    for (; i < n; ++i) {
        const float f = slot[4 * i + 2] * slot[4 * i + 2];
        const float sum = Accumulate ? power[i] + f : f;
        power[i] = (sum + slot[4 * i + 3] * slot[4 * i + 3]) * _mm_cvtss_f32(factor);
    }
}

// The first `lag` steps feed the second-stage lanes zeros and then take their state back
// from the lanes; the last `lag` steps feed the first-stage lanes zeros, whose state was
// stored at the end of the block. Needs n >= lag.
template <bool Accumulate>
__attribute__((target("avx"))) void RunWidePower(YLoudnessFilterLanes& lanes, const double (&taps)[5][4],
                                                 const float* first, const float* second, float* power, int32_t n,
                                                 float scale)
{
    const WideTaps k = {_mm256_load_pd(taps[0]), _mm256_load_pd(taps[1]), _mm256_load_pd(taps[2]),
                        _mm256_load_pd(taps[3]), _mm256_load_pd(taps[4])};
    WideState s = {_mm256_load_pd(lanes.x1), _mm256_load_pd(lanes.x2), _mm256_load_pd(lanes.y1),
                   _mm256_load_pd(lanes.y2)};
    const __m128 tiny = _mm_set1_ps(1e-15f);
    const __m128 factor = _mm_set1_ps(scale);
    // Four floats a step, the first stage's outputs, then the second's: the lag before a
    // chunk, the chunk, and the closing lag steps after the last one.
    alignas(32) float slots[4 * (WideLag + WideChunk + WideLag)];
    for (int32_t j = 0; j < 4 * WideLag; j += 8)
        _mm256_store_ps(slots + j, _mm256_setzero_ps());
    WideSteps<true>(k, s, first, second, 0, WideLag, slots, tiny);
    s.x1 = _mm256_blend_pd(s.x1, _mm256_load_pd(lanes.x1), 0xC);
    s.x2 = _mm256_blend_pd(s.x2, _mm256_load_pd(lanes.x2), 0xC);
    s.y1 = _mm256_blend_pd(s.y1, _mm256_load_pd(lanes.y1), 0xC);
    s.y2 = _mm256_blend_pd(s.y2, _mm256_load_pd(lanes.y2), 0xC);
    int32_t base = 0; // step of the chunk's first slot after the lag
    int32_t t = WideLag;
    for (;;) {
        const int32_t stop = std::min(n, base + WideChunk);
        WideSteps<true>(k, s, first, second, t, stop, slots + 4 * (t - base), tiny);
        t = stop;
        if (t == n)
            break;
        // Final outputs exist from step `lag` on.
        const int32_t from = std::max(base, WideLag);
        WidePowers<Accumulate>(slots + 4 * (WideLag + from - base), power + from - WideLag, t - from, factor);
        for (int32_t j = 0; j < 4 * WideLag; j += 8)
            _mm256_store_ps(slots + j, _mm256_load_ps(slots + 4 * (t - base) + j));
        base = t;
    }
    _mm256_store_pd(lanes.x1, s.x1);
    _mm256_store_pd(lanes.x2, s.x2);
    _mm256_store_pd(lanes.y1, s.y1);
    _mm256_store_pd(lanes.y2, s.y2);
    WideSteps<false>(k, s, first, second, n, n + WideLag, slots + 4 * (n - base), tiny);
    const int32_t from = std::max(base, WideLag);
    WidePowers<Accumulate>(slots + 4 * (WideLag + from - base), power + from - WideLag, n + WideLag - from, factor);
    _mm_store_pd(lanes.x1 + 2, _mm256_extractf128_pd(s.x1, 1));
    _mm_store_pd(lanes.x2 + 2, _mm256_extractf128_pd(s.x2, 1));
    _mm_store_pd(lanes.y1 + 2, _mm256_extractf128_pd(s.y1, 1));
    _mm_store_pd(lanes.y2 + 2, _mm256_extractf128_pd(s.y2, 1));
}

// The lag steps cost less than they save only on longer blocks.
bool UseWide(int32_t n)
{
    return n >= 2 * WideLag && YWideKernels::Avx();
}

} // namespace

void YLoudnessFilterLanes::Reset()
{
    for (double* v : {x1, x2, y1, y2})
        for (int32_t i = 0; i < 4; ++i)
            v[i] = 0.0;
}

void YLoudnessFilter::BuildLaneTaps()
{
    for (int32_t s = 0; s < 2; ++s) {
        const YBiquadDesign& d = designs[s];
        const double taps[5] = {d.b0, d.b1, d.b2, -d.negA1, -d.negA2};
        for (int32_t k = 0; k < 5; ++k) {
            laneTaps_[k][2 * s] = taps[k];
            laneTaps_[k][2 * s + 1] = taps[k];
        }
        laneCounters_[s] = d.changeCounter;
    }
}

template <class Sink2, class Sink1>
void YLoudnessFilter::RunTwo(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput,
                             int32_t n, Sink2 sink2, Sink1 sink1)
{
    UpdateLaneTaps();
    TwoChannelSection s0, s1;
    s0.Load(laneTaps_, lanes, 0);
    s1.Load(laneTaps_, lanes, 1);
    const __m128 tiny = _mm_set1_ps(1e-15f);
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
    s0.Store(lanes, 0);
    s1.Store(lanes, 1);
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
    YLoudnessFilterLanes lanes;
    LoadLanes(first, second, designs, lanes);
    RunTwo(
        lanes, firstInput, secondInput, n,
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
    StoreLanes(lanes, first, second);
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
    YLoudnessFilterLanes lanes;
    LoadLanes(first, second, designs, lanes);
    RunTwoPower(lanes, firstInput, secondInput, power, n, accumulate, scale);
    StoreLanes(lanes, first, second);
}

void YLoudnessFilter::ProcessTwoPower(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput,
                                      float* power, int32_t n, bool accumulate, float scale)
{
    if (n <= 0)
        return;
    if (stageCount >= 2) {
        RunTwoPower(lanes, firstInput, secondInput, power, n, accumulate, scale);
        return;
    }
    // Fewer stages, as Process runs them: none passes the samples unchanged.
    UpdateLaneTaps();
    TwoChannelSection s0;
    s0.Load(laneTaps_, lanes, 0);
    for (int32_t i = 0; i < n; ++i) {
        __m128 out = _mm_setr_ps(firstInput[i], secondInput[i], 0.0f, 0.0f);
        if (stageCount == 1)
            out = _mm_add_ps(_mm_cvtpd_ps(s0.Step(_mm_cvtps_pd(out))), _mm_set1_ps(1e-15f));
        const float a = _mm_cvtss_f32(out);
        const float b = _mm_cvtss_f32(_mm_shuffle_ps(out, out, 1));
        power[i] = (((accumulate ? power[i] : 0.0f) + a * a) + b * b) * scale;
    }
    s0.Store(lanes, 0);
}

void YLoudnessFilter::RunTwoPower(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput,
                                  float* power, int32_t n, bool accumulate, float scale)
{
    if (UseWide(n)) {
        UpdateLaneTaps();
        if (accumulate)
            RunWidePower<true>(lanes, laneTaps_, firstInput, secondInput, power, n, scale);
        else
            RunWidePower<false>(lanes, laneTaps_, firstInput, secondInput, power, n, scale);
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
    if (accumulate)
        RunTwo(
            lanes, firstInput, secondInput, n,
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
            lanes, firstInput, secondInput, n,
            [&](int32_t i, __m128 out) {
                const __m128 squares = _mm_mul_ps(out, out);
                store2(i, _mm_add_ps(squares, seconds(squares)));
            },
            [&](int32_t i, __m128 out) {
                const __m128 squares = _mm_mul_ps(out, out);
                store1(i, _mm_add_ss(squares, _mm_shuffle_ps(squares, squares, 1)));
            });
}
