// Rendering an envelope into 512-sample blocks, one curve type at a time and a mixed shape,
// with the SSE items and with the plain items (the processor flags cleared at Compute).
#include "dsp/YCPUFeatures.h"
#include "dsp/YCPUFeaturesTesting.h"
#include "dsp/YEnvelope.h"
#include "dsp/YEnvelopeComputer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Block = 512;

YEnvelope Shape(int type, double c, double cx, double smooth)
{
    YEnvelope e;
    const double ys[] = {0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.1, 0.95, 0.05};
    for (int i = 0; i < 9; ++i) {
        YEnvelopePoint* p = new YEnvelopePoint(i / 8.0, ys[i], c);
        p->Type = type;
        p->cx = cx;
        p->Flags = YEnvelopePoint::LockSides;
        p->SmoothX1 = p->SmoothX2 = smooth;
        e.Points.Add(p);
    }
    return e;
}

YEnvelope Mixed()
{
    YEnvelope e = Shape(1, 0.5, 0, 0.3);
    const int types[] = {0, 1, 2, 3, 4, 5, 7, 9, 11};
    for (int i = 0; i < 9; ++i)
        e[i].Type = types[i];
    return e;
}

template <class Out>
void Run(benchmark::State& state, const YEnvelope& envelope, bool sse)
{
    if (!sse)
        YTesting::ClearSSEFeatures();
    YEnvelopeComputer computer(envelope);
    YTesting::RestoreCPUFeatures();
    std::vector<Out> out(Block);
    // One pass over the whole shape per iteration, in blocks.
    constexpr int Blocks = 16;
    const double dx = 1.0 / (Block * Blocks);
    for (auto _ : state) {
        computer.Rewind(-1.0);
        for (int b = 0; b < Blocks; ++b) {
            if constexpr (sizeof(Out) == sizeof(float))
                computer.RenderFloat(out.data(), b * Block * dx, dx, Block);
            else
                computer.RenderDouble(out.data(), b * Block * dx, dx, Block);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Block * Blocks);
}

void Register()
{
    struct Case
    {
        const char* name;
        YEnvelope envelope;
    };
    static const Case cases[] = {
        {"Linear", Shape(1, 0.0, 0, 0)},
        {"Quadratic", Shape(0, 0.5, 0, 0)},
        {"FourthOrder", Shape(1, 0.5, 0, 0)},
        {"Bezier", Shape(3, 0.5, -0.4, 0)},
        {"Double", Shape(4, 0.5, 0, 0)},
        {"Exponent", Shape(2, 0.5, 0, 0)},
        {"Smooth", Shape(5, 0.0, 0, 0)},
        {"Stairs", Shape(7, 0.5, 0, 0)},
        {"Saw", Shape(9, 0.5, 0, 0)},
        {"Sines", Shape(11, 0.5, 0, 0)},
        {"SmoothedCorners", Shape(1, 0.0, 0, 0.5)},
        {"Mixed", Mixed()},
    };
    for (const Case& k : cases) {
        const std::string name = std::string("RenderFloat/") + k.name;
        benchmark::RegisterBenchmark((name + "/SSE").c_str(),
                                     [&k](benchmark::State& s) { Run<float>(s, k.envelope, true); });
        benchmark::RegisterBenchmark((name + "/Plain").c_str(),
                                     [&k](benchmark::State& s) { Run<float>(s, k.envelope, false); });
    }
    benchmark::RegisterBenchmark("RenderDouble/Mixed/SSE",
                                 [](benchmark::State& s) { Run<double>(s, cases[11].envelope, true); });
    benchmark::RegisterBenchmark("RenderDouble/Mixed/Plain",
                                 [](benchmark::State& s) { Run<double>(s, cases[11].envelope, false); });
}

const int registered = (Register(), 0);

} // namespace
