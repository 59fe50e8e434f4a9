#include "product/YLoudnessFilter.h"

#include "dsp/YFilterCascade.h"

#include <emmintrin.h>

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
                                      const float* secondInput, float* power, int32_t n, bool accumulate,
                                      float scale)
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
