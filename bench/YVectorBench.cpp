// The vector kernels on 512-sample blocks: the SSE kernel, the plain path that runs without
// SSE (the same operation with the flags cleared), and a straightforward loop that the
// compiler vectorises itself.
#include "core/YVectorClip.h"
#include "dsp/YCPUFeatures.h"
#include "dsp/YCPUFeaturesTesting.h"
#include "dsp/YSSEKernels.h"
#include "dsp/YVectorOperations.h"
#include "platform/ipp/ippcore.h"
#include "platform/ipp/ippsVector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Block = 512;

struct Buffers
{
    alignas(16) float dst[Block + 4], dst2[Block + 4], a[Block + 4], b[Block + 4], positive[Block + 4];
    alignas(16) double d[Block + 4];
    alignas(16) int16_t s16[Block + 4];

    Buffers()
    {
        for (int i = 0; i < Block + 4; ++i) {
            a[i] = std::sin(i * 0.37f) * 0.9f;
            b[i] = std::cos(i * 0.11f) * 0.8f + 0.1f;
            positive[i] = std::fabs(a[i]) + 1e-3f;
            dst[i] = dst2[i] = 0.25f;
            d[i] = 0;
            s16[i] = static_cast<int16_t>(a[i] * 30000);
        }
    }
};

using Body = std::function<void(Buffers&)>;

enum class Path
{
    Kernel,
    Plain,
    Auto
};

void Run(benchmark::State& state, Path path, const Body& body)
{
    static Buffers buffers;
    if (path == Path::Plain)
        YTesting::ClearSSEFeatures();
    else
        YTesting::RestoreCPUFeatures();
    for (auto _ : state) {
        body(buffers);
        benchmark::ClobberMemory();
    }
    YTesting::RestoreCPUFeatures();
    state.SetItemsProcessed(state.iterations() * Block);
}

void Register(const std::string& name, Path path, Body body)
{
    static const char* paths[] = {"Kernel", "Plain", "Auto"};
    benchmark::RegisterBenchmark(("Vector/" + name + "/" + paths[static_cast<int>(path)]).c_str(),
                                 [path, body](benchmark::State& state) { Run(state, path, body); });
}

// Straightforward loops the compiler may vectorise (restrict pointers, -O3 for these only).
#define Y_AUTO __attribute__((noinline, optimize("O3")))

Y_AUTO float AutoSum(const float* __restrict x, int n)
{
    float s = 0;
    for (int i = 0; i < n; ++i)
        s += x[i];
    return s;
}

Y_AUTO void AutoMulC(float* __restrict x, int n, float c)
{
    for (int i = 0; i < n; ++i)
        x[i] *= c;
}

Y_AUTO void AutoMulCTo(float* __restrict d, const float* __restrict s, int n, float c)
{
    for (int i = 0; i < n; ++i)
        d[i] = s[i] * c;
}

Y_AUTO void AutoMul(float* __restrict d, const float* __restrict a, const float* __restrict b, int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = a[i] * b[i];
}

Y_AUTO float AutoMaxAbs(const float* __restrict x, int n)
{
    float m = 0;
    for (int i = 0; i < n; ++i)
        m = std::fabs(x[i]) > m ? std::fabs(x[i]) : m;
    return m;
}

Y_AUTO void AutoAddProductC(float* __restrict d, const float* __restrict s, int n, float c)
{
    for (int i = 0; i < n; ++i)
        d[i] += s[i] * c;
}

Y_AUTO void AutoMix(float* __restrict d, const float* __restrict a, float ka, const float* __restrict b, float kb,
                    int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = a[i] * ka + b[i] * kb;
}

Y_AUTO void AutoClip(float* __restrict x, int n, float lo, float hi)
{
    for (int i = 0; i < n; ++i)
        x[i] = x[i] < lo ? lo : (x[i] > hi ? hi : x[i]);
}

Y_AUTO void AutoLn(const float* __restrict s, float* __restrict d, int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = std::log(s[i]);
}

Y_AUTO void AutoExp(const float* __restrict s, float* __restrict d, int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = std::exp(s[i]);
}

// Element-wise and reduction operations: the kernel and the plain path through the
// operation that dispatches, plus the compiler's loop.
void RegisterVectorOperations()
{
    struct Op
    {
        const char* name;
        Body operation;
        Body automatic;
    };
    const Op ops[] = {
        {"Sum", [](Buffers& x) { benchmark::DoNotOptimize(YVectorSum(x.a, Block)); },
         [](Buffers& x) { benchmark::DoNotOptimize(AutoSum(x.a, Block)); }},
        {"MaxAbs", [](Buffers& x) { benchmark::DoNotOptimize(YVectorMaxAbs(x.a, Block)); },
         [](Buffers& x) { benchmark::DoNotOptimize(AutoMaxAbs(x.a, Block)); }},
        {"MulC", [](Buffers& x) { YVectorMulC(x.dst, Block, -1.0f); },
         [](Buffers& x) { AutoMulC(x.dst, Block, -1.0f); }},
        {"MulCTo", [](Buffers& x) { YVectorMulCTo(x.dst, x.a, Block, 0.5f); },
         [](Buffers& x) { AutoMulCTo(x.dst, x.a, Block, 0.5f); }},
        {"Mul", [](Buffers& x) { YVectorMul(x.dst, x.a, x.b, Block); },
         [](Buffers& x) { AutoMul(x.dst, x.a, x.b, Block); }},
        {"AddProductC", [](Buffers& x) { YVectorAddProductC(x.dst, x.a, Block, 1e-3f); },
         [](Buffers& x) { AutoAddProductC(x.dst, x.a, Block, 1e-3f); }},
        {"Mix", [](Buffers& x) { YVectorMix(x.dst, x.a, 0.3f, x.b, 0.7f, Block); },
         [](Buffers& x) { AutoMix(x.dst, x.a, 0.3f, x.b, 0.7f, Block); }},
        {"Clip", [](Buffers& x) { YVectorClip(x.dst, Block, -0.5f, 0.5f); },
         [](Buffers& x) { AutoClip(x.dst, Block, -0.5f, 0.5f); }},
        // Unaligned blocks: the kernels' single-element head and unaligned loads.
        {"MulUnaligned", [](Buffers& x) { YVectorMul(x.dst + 1, x.a + 2, x.b + 3, Block); },
         [](Buffers& x) { AutoMul(x.dst + 1, x.a + 2, x.b + 3, Block); }},
        {"SumUnaligned", [](Buffers& x) { benchmark::DoNotOptimize(YVectorSum(x.a + 1, Block)); },
         [](Buffers& x) { benchmark::DoNotOptimize(AutoSum(x.a + 1, Block)); }},
        // The signal-processing layer on the level path: SSE2 variants or plain loops.
        {"IppLn", [](Buffers& x) { ippsLn_32f(x.positive, x.dst, Block); },
         [](Buffers& x) { AutoLn(x.positive, x.dst, Block); }},
        {"IppExp", [](Buffers& x) { ippsExp_32f(x.a, x.dst, Block); }, [](Buffers& x) { AutoExp(x.a, x.dst, Block); }},
        {"IppAddProduct", [](Buffers& x) { ippsAddProduct_32f(x.a, x.a, x.dst2, Block); },
         [](Buffers& x) { AutoAddProductC(x.dst2, x.a, Block, 1e-3f); }},
    };
    for (const Op& op : ops) {
        Register(op.name, Path::Kernel, op.operation);
        Register(op.name, Path::Plain, op.operation);
        Register(op.name, Path::Auto, op.automatic);
    }
}

// Serial kernels: reported, no plain counterpart in the system.
void RegisterSerialKernels()
{
    static const float biquadF[5] = {0.2f, 0.1f, -0.25f, 0.3f, 0.5f};
    static const double biquadD[5] = {0.2, 0.1, -0.25, 0.3, 0.5};
    static const double poly[5] = {0.1, -0.2, 0.3, 0.4, -0.5};
    static const double bezier[4] = {0.1, 0.2, 0.3, 0.4};
    Register("BiquadD", Path::Kernel, [](Buffers& x) {
        static double state[4] = {};
        YSseBiquadD(biquadD, state, x.a, x.dst, Block);
    });
    Register("Biquad", Path::Kernel, [](Buffers& x) {
        static float state[4] = {};
        YSseBiquad(biquadF, state, x.a, x.dst, Block);
    });
    Register("HermiteRead", Path::Kernel, [](Buffers& x) {
        const double start = 1.0, step = 0.73;
        YSseHermiteRead(&start, &step, Block, x.a, x.dst, 370);
    });
    Register("LinearReadInt16", Path::Kernel, [](Buffers& x) {
        const double start = 0.0, step = 0.73;
        YSseLinearReadInt16(&start, &step, Block, x.s16, x.dst, 370);
    });
    Register("QuarticD", Path::Kernel, [](Buffers& x) {
        const double x0 = 0.0, dx = 1.0 / Block;
        YSseQuarticD(poly, x.d, &x0, &dx, Block);
    });
    Register("BezierF", Path::Kernel, [](Buffers& x) {
        const double x0 = 0.0, dx = 1.0 / Block;
        YSseBezierF(poly, bezier, x.dst, &x0, &dx, Block);
    });
}

const int registered = (RegisterVectorOperations(), RegisterSerialKernels(), 0);

} // namespace
