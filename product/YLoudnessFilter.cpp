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
// second stage runs some steps (the lag) behind the first, so that the rounding of a
// first-stage output into the second stage's input is done before that input is needed.
// Same operations in the same order as the section above, so the same samples. Two forms:
// - a lag of four steps with the lagged outputs in registers, the fewest instructions for
//   short blocks;
// - a lag of eight steps through memory, long enough that each step waits only on the one
//   recursion, the fastest for long blocks.
#define Y_AVX __attribute__((target("avx"), always_inline)) inline

constexpr int32_t ShortLag = 4;
constexpr int32_t LongLag = 8;
constexpr int32_t LongLagBlock = 128; // blocks from this length take the long lag
constexpr int32_t LongChunk = 64;     // steps between two moves of the long lag's slots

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

// A step's four float outputs, each with the denormal guard.
Y_AVX __m128 WideRound(__m256d y, __m128 tiny)
{
    return _mm_add_ps(_mm256_cvtpd_ps(y), tiny);
}

// The power sums of final outputs (the high halves of steps' outputs) into power[i]:
// first^2 + second^2 fresh, or power[i] + first^2 + second^2, then times the factor; the
// order of the narrow kernel's sums. Four steps' outputs at a time, or one.
template <bool Accumulate>
Y_AVX void WidePower4(__m128 a, __m128 b, __m128 c, __m128 d, float* power, __m128 factor)
{
    const __m128 p = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 q = _mm_shuffle_ps(c, d, _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 f = _mm_shuffle_ps(p, q, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 g = _mm_shuffle_ps(p, q, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 ff = _mm_mul_ps(f, f);
    const __m128 sum = Accumulate ? _mm_add_ps(_mm_loadu_ps(power), ff) : ff;
    _mm_storeu_ps(power, _mm_mul_ps(_mm_add_ps(sum, _mm_mul_ps(g, g)), factor));
}
template <bool Accumulate>
Y_AVX void WidePower1(__m128 a, float* power, __m128 factor)
{
    const __m128 f = _mm_movehl_ps(a, a);
    const __m128 ff = _mm_mul_ss(f, f);
    const __m128 g = _mm_shuffle_ps(f, f, 1);
    const __m128 sum = Accumulate ? _mm_add_ss(_mm_load_ss(power), ff) : ff;
    _mm_store_ss(power, _mm_mul_ss(_mm_add_ss(sum, _mm_mul_ss(g, g)), factor));
}

// Zero, opaque to the compiler, which would otherwise pick for shuffles of a known zero a
// register form of movq that some instruction-level tools cannot decode.
Y_AVX __m128 OpaqueZero()
{
    __m128 zero = _mm_setzero_ps();
    __asm__("" : "+x"(zero));
    return zero;
}

Y_AVX WideTaps LoadTaps(const double (&taps)[5][4])
{
    return {_mm256_load_pd(taps[0]), _mm256_load_pd(taps[1]), _mm256_load_pd(taps[2]), _mm256_load_pd(taps[3]),
            _mm256_load_pd(taps[4])};
}
Y_AVX WideState LoadState(const YLoudnessFilterLanes& lanes)
{
    return {_mm256_load_pd(lanes.x1), _mm256_load_pd(lanes.x2), _mm256_load_pd(lanes.y1), _mm256_load_pd(lanes.y2)};
}
// After the lag's first steps, which fed the second stage zeros: its state back.
Y_AVX void RestoreSecondStage(WideState& s, const YLoudnessFilterLanes& lanes)
{
    s.x1 = _mm256_blend_pd(s.x1, _mm256_load_pd(lanes.x1), 0xC);
    s.x2 = _mm256_blend_pd(s.x2, _mm256_load_pd(lanes.x2), 0xC);
    s.y1 = _mm256_blend_pd(s.y1, _mm256_load_pd(lanes.y1), 0xC);
    s.y2 = _mm256_blend_pd(s.y2, _mm256_load_pd(lanes.y2), 0xC);
}
// At the end of the block (the first stage's end state), and after the closing lag steps
// (the second stage's).
Y_AVX void StoreState(const WideState& s, YLoudnessFilterLanes& lanes)
{
    _mm256_store_pd(lanes.x1, s.x1);
    _mm256_store_pd(lanes.x2, s.x2);
    _mm256_store_pd(lanes.y1, s.y1);
    _mm256_store_pd(lanes.y2, s.y2);
}
Y_AVX void StoreSecondStage(const WideState& s, YLoudnessFilterLanes& lanes)
{
    _mm_store_pd(lanes.x1 + 2, _mm256_extractf128_pd(s.x1, 1));
    _mm_store_pd(lanes.x2 + 2, _mm256_extractf128_pd(s.x2, 1));
    _mm_store_pd(lanes.y1 + 2, _mm256_extractf128_pd(s.y1, 1));
    _mm_store_pd(lanes.y2 + 2, _mm256_extractf128_pd(s.y2, 1));
}

// The inputs of a step: the input pair of both channels in the low or the high half of
// `pairs`, and the first stage's outputs of the step a lag before.
Y_AVX __m256d WideLow(__m128 pairs, __m128 lagged)
{
    return _mm256_cvtps_pd(_mm_shuffle_ps(pairs, lagged, _MM_SHUFFLE(1, 0, 1, 0)));
}
Y_AVX __m256d WideHigh(__m128 pairs, __m128 lagged)
{
    return _mm256_cvtps_pd(_mm_shuffle_ps(pairs, lagged, _MM_SHUFFLE(1, 0, 3, 2)));
}
// The same with the lagged outputs in a slot. The shuffle reads the slot itself: left to the
// compiler, the slots of the last turns would be carried in registers, which run out.
template <int Order>
Y_AVX __m256d WideInputs(__m128 pairs, const float* lagged)
{
    __m128 x;
    __asm__("vshufps %3, %2, %1, %0" : "=x"(x) : "x"(pairs), "m"(*reinterpret_cast<const __m128*>(lagged)), "i"(Order));
    return _mm256_cvtps_pd(x);
}
Y_AVX __m256d WideLow(__m128 pairs, const float* lagged)
{
    return WideInputs<_MM_SHUFFLE(1, 0, 1, 0)>(pairs, lagged);
}
Y_AVX __m256d WideHigh(__m128 pairs, const float* lagged)
{
    return WideInputs<_MM_SHUFFLE(1, 0, 3, 2)>(pairs, lagged);
}

// The four input pairs of a turn at t, (t, t + 1) then (t + 2, t + 3), or zeros past the block.
template <bool Input>
Y_AVX void WidePairs(const float* first, const float* second, int32_t t, __m128 zero, __m128& low, __m128& high)
{
    low = zero;
    high = zero;
    if (Input) {
        const __m128 f = _mm_loadu_ps(first + t), g = _mm_loadu_ps(second + t);
        low = _mm_unpacklo_ps(f, g);
        high = _mm_unpackhi_ps(f, g);
    }
}
template <bool Input>
Y_AVX __m128 WidePair(const float* first, const float* second, int32_t t, __m128 zero)
{
    return Input ? _mm_unpacklo_ps(_mm_load_ss(first + t), _mm_load_ss(second + t)) : zero;
}

// Short lag: the outputs of the last four steps, oldest first.
struct ShortLagged
{
    __m128 o0, o1, o2, o3;
};

// Steps t in [t, stop), the first stage fed input sample t of both channels (or 0 past the
// block), the power of the final outputs (sample t - lag) summed with Power. Four steps a
// turn, each fed the outputs of the turn before, the state's roles moving from step to step
// so that no register moves.
template <bool Input, bool Power, bool Accumulate>
Y_AVX void ShortSteps(const WideTaps& k, WideState& s, ShortLagged& lagged, const float* first, const float* second,
                      int32_t t, int32_t stop, float* power, __m128 tiny, __m128 factor)
{
    const __m128 zero = OpaqueZero();
    __m256d x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;
    __m128 o0 = lagged.o0, o1 = lagged.o1, o2 = lagged.o2, o3 = lagged.o3;
    for (; t + 4 <= stop; t += 4) {
        __m128 low, high;
        WidePairs<Input>(first, second, t, zero, low, high);
        const __m256d a = WideLow(low, o0);
        const __m256d ya = WideOutput(k, a, x1, x2, y1, y2);
        o0 = WideRound(ya, tiny);
        const __m256d b = WideHigh(low, o1);
        const __m256d yb = WideOutput(k, b, a, x1, ya, y1);
        o1 = WideRound(yb, tiny);
        const __m256d c = WideLow(high, o2);
        const __m256d yc = WideOutput(k, c, b, a, yb, ya);
        o2 = WideRound(yc, tiny);
        const __m256d d = WideHigh(high, o3);
        const __m256d yd = WideOutput(k, d, c, b, yc, yb);
        o3 = WideRound(yd, tiny);
        if (Power)
            WidePower4<Accumulate>(o0, o1, o2, o3, power + (t - ShortLag), factor);
        x2 = c;
        x1 = d;
        y2 = yc;
        y1 = yd;
    }
    for (; t < stop; ++t) {
        const __m256d a = WideLow(WidePair<Input>(first, second, t, zero), o0);
        const __m256d ya = WideOutput(k, a, x1, x2, y1, y2);
        const __m128 oa = WideRound(ya, tiny);
        if (Power)
            WidePower1<Accumulate>(oa, power + (t - ShortLag), factor);
        x2 = x1;
        x1 = a;
        y2 = y1;
        y1 = ya;
        o0 = o1;
        o1 = o2;
        o2 = o3;
        o3 = oa;
    }
    s = {x1, x2, y1, y2};
    lagged = {o0, o1, o2, o3};
}

// The first `lag` steps feed the second-stage lanes zeros and then take their state back
// from the lanes; the last `lag` steps feed the first-stage lanes zeros, whose state was
// stored at the end of the block. Needs n >= lag.
template <bool Accumulate>
__attribute__((target("avx"))) void RunShortLag(YLoudnessFilterLanes& lanes, const double (&taps)[5][4],
                                                const float* first, const float* second, float* power, int32_t n,
                                                float scale)
{
    const WideTaps k = LoadTaps(taps);
    WideState s = LoadState(lanes);
    const __m128 zero = OpaqueZero();
    ShortLagged lagged = {zero, zero, zero, zero};
    const __m128 tiny = _mm_set1_ps(1e-15f);
    const __m128 factor = _mm_set1_ps(scale);
    ShortSteps<true, false, Accumulate>(k, s, lagged, first, second, 0, ShortLag, power, tiny, factor);
    RestoreSecondStage(s, lanes);
    ShortSteps<true, true, Accumulate>(k, s, lagged, first, second, ShortLag, n, power, tiny, factor);
    StoreState(s, lanes);
    ShortSteps<false, true, Accumulate>(k, s, lagged, first, second, n, n + ShortLag, power, tiny, factor);
    StoreSecondStage(s, lanes);
}

// Long lag: as the short one, with `slot` the slot of step t - lag; a step stores its
// outputs into its own slot, a lag's slots on.
template <bool Input, bool Power, bool Accumulate>
Y_AVX void LongSteps(const WideTaps& k, WideState& s, const float* first, const float* second, int32_t t, int32_t stop,
                     float* slot, float* power, __m128 tiny, __m128 factor)
{
    static_assert(LongLag >= 4, "a turn reads only slots of earlier turns");
    const __m128 zero = OpaqueZero();
    __m256d x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;
    for (; t + 4 <= stop; t += 4, slot += 16) {
        __m128 low, high;
        WidePairs<Input>(first, second, t, zero, low, high);
        const __m256d a = WideLow(low, slot);
        const __m256d ya = WideOutput(k, a, x1, x2, y1, y2);
        const __m128 oa = WideRound(ya, tiny);
        _mm_store_ps(slot + 4 * LongLag, oa);
        const __m256d b = WideHigh(low, slot + 4);
        const __m256d yb = WideOutput(k, b, a, x1, ya, y1);
        const __m128 ob = WideRound(yb, tiny);
        _mm_store_ps(slot + 4 * LongLag + 4, ob);
        const __m256d c = WideLow(high, slot + 8);
        const __m256d yc = WideOutput(k, c, b, a, yb, ya);
        const __m128 oc = WideRound(yc, tiny);
        _mm_store_ps(slot + 4 * LongLag + 8, oc);
        const __m256d d = WideHigh(high, slot + 12);
        const __m256d yd = WideOutput(k, d, c, b, yc, yb);
        const __m128 od = WideRound(yd, tiny);
        _mm_store_ps(slot + 4 * LongLag + 12, od);
        if (Power)
            WidePower4<Accumulate>(oa, ob, oc, od, power + (t - LongLag), factor);
        x2 = c;
        x1 = d;
        y2 = yc;
        y1 = yd;
    }
    for (; t < stop; ++t, slot += 4) {
        const __m256d a = WideLow(WidePair<Input>(first, second, t, zero), slot);
        const __m256d ya = WideOutput(k, a, x1, x2, y1, y2);
        const __m128 oa = WideRound(ya, tiny);
        _mm_store_ps(slot + 4 * LongLag, oa);
        if (Power)
            WidePower1<Accumulate>(oa, power + (t - LongLag), factor);
        x2 = x1;
        x1 = a;
        y2 = y1;
        y1 = ya;
    }
    s = {x1, x2, y1, y2};
}

template <bool Accumulate>
__attribute__((target("avx"))) void RunLongLag(YLoudnessFilterLanes& lanes, const double (&taps)[5][4],
                                               const float* first, const float* second, float* power, int32_t n,
                                               float scale)
{
    const WideTaps k = LoadTaps(taps);
    WideState s = LoadState(lanes);
    const __m128 tiny = _mm_set1_ps(1e-15f);
    const __m128 factor = _mm_set1_ps(scale);
    // Four floats a step, the first stage's outputs, then the second's: the lag before a
    // chunk, the chunk, and the closing lag steps after the last one.
    alignas(32) float slots[4 * (LongLag + LongChunk + LongLag)];
    for (int32_t j = 0; j < 4 * LongLag; j += 8)
        _mm256_store_ps(slots + j, _mm256_setzero_ps());
    LongSteps<true, false, Accumulate>(k, s, first, second, 0, LongLag, slots, power, tiny, factor);
    RestoreSecondStage(s, lanes);
    int32_t base = 0; // step of the chunk's first slot after the lag
    int32_t t = LongLag;
    for (;;) {
        const int32_t stop = std::min(n, base + LongChunk);
        LongSteps<true, true, Accumulate>(k, s, first, second, t, stop, slots + 4 * (t - base), power, tiny, factor);
        t = stop;
        if (t == n)
            break;
        for (int32_t j = 0; j < 4 * LongLag; j += 8)
            _mm256_store_ps(slots + j, _mm256_load_ps(slots + 4 * (t - base) + j));
        base = t;
    }
    StoreState(s, lanes);
    LongSteps<false, true, Accumulate>(k, s, first, second, n, n + LongLag, slots + 4 * (n - base), power, tiny,
                                       factor);
    StoreSecondStage(s, lanes);
}

template <bool Accumulate>
void RunWidePower(YLoudnessFilterLanes& lanes, const double (&taps)[5][4], const float* first, const float* second,
                  float* power, int32_t n, float scale)
{
    if (n >= LongLagBlock)
        RunLongLag<Accumulate>(lanes, taps, first, second, power, n, scale);
    else
        RunShortLag<Accumulate>(lanes, taps, first, second, power, n, scale);
}

// The lag steps cost less than they save only on longer blocks.
bool UseWide(int32_t n)
{
    return n >= 2 * ShortLag && YWideKernels::Avx();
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
void YLoudnessFilter::RunTwo(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput, int32_t n,
                             Sink2 sink2, Sink1 sink1)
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

inline void YLoudnessFilter::RunTwoPower(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput,
                                         float* power, int32_t n, bool accumulate, float scale)
{
    if (!UseWide(n)) {
        RunNarrowPower(lanes, firstInput, secondInput, power, n, accumulate, scale);
        return;
    }
    UpdateLaneTaps();
    if (accumulate)
        RunWidePower<true>(lanes, laneTaps_, firstInput, secondInput, power, n, scale);
    else
        RunWidePower<false>(lanes, laneTaps_, firstInput, secondInput, power, n, scale);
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
    if (stageCount >= 2)
        RunTwoPower(lanes, firstInput, secondInput, power, n, accumulate, scale);
    else
        RunFewerStagesPower(lanes, firstInput, secondInput, power, n, accumulate, scale);
}

void YLoudnessFilter::RunFewerStagesPower(YLoudnessFilterLanes& lanes, const float* firstInput,
                                          const float* secondInput, float* power, int32_t n, bool accumulate,
                                          float scale)
{
    // As Process runs them: no stage passes the samples unchanged.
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

void YLoudnessFilter::RunNarrowPower(YLoudnessFilterLanes& lanes, const float* firstInput, const float* secondInput,
                                     float* power, int32_t n, bool accumulate, float scale)
{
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
