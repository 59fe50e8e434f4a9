// The shape kernels on a 1000 x 1000 bitmap: outlines and discs of a few radii, with a
// blending and a copying operation; items are shapes.
#include <benchmark/benchmark.h>

#include "graphics/YBitmap.h"

namespace {

constexpr int32_t Side = 1000;
const YColor Colour(40, 120, 200, 180);

// Draws one shape per iteration on a grey bitmap.
template <class Draw>
void RunShape(benchmark::State& state, Draw&& draw)
{
    YBitmap target(Side, Side, false);
    target.Fill(0xFF808080u);
    for (auto _ : state) {
        draw(target);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

constexpr YVector2DT<int32_t> Centre{Side / 2, Side / 2};

template <YColorOp Op>
void BM_DrawCircle(benchmark::State& state)
{
    const int32_t r = static_cast<int32_t>(state.range(0));
    RunShape(state, [r](YBitmap& b) { b.DrawCircle<Op>(Centre, r, Colour); });
}

template <YColorOp Op>
void BM_FillCircle(benchmark::State& state)
{
    const int32_t r = static_cast<int32_t>(state.range(0));
    RunShape(state, [r](YBitmap& b) { b.FillCircle<Op>(Centre, r, Colour); });
}

template <YColorOp Op>
void BM_RoundRectangle(benchmark::State& state)
{
    const int32_t r = static_cast<int32_t>(state.range(0));
    RunShape(state, [r](YBitmap& b) { b.RoundRectangle<Op>(100, 100, 899, 599, r, Colour); });
}

template <YColorOp Op>
void BM_DrawRectangle(benchmark::State& state)
{
    RunShape(state, [](YBitmap& b) { b.DrawRectangle<Op>(YRectangle{100, 100, 899, 599}, Colour); });
}

void BM_Soften(benchmark::State& state)
{
    YBitmap target(Side, Side, false);
    target.Fill(0xFF808080u);
    for (auto _ : state) {
        target.Soften(0.5f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (Side - 2) * (Side - 2));
}

} // namespace

BENCHMARK(BM_DrawCircle<YColorOp::Alphablend>)->Arg(10)->Arg(100)->Arg(450);
BENCHMARK(BM_DrawCircle<YColorOp::Copy>)->Arg(100);
BENCHMARK(BM_FillCircle<YColorOp::Alphablend>)->Arg(10)->Arg(100)->Arg(450);
BENCHMARK(BM_FillCircle<YColorOp::Copy>)->Arg(100);
BENCHMARK(BM_RoundRectangle<YColorOp::Alphablend>)->Arg(10)->Arg(100);
BENCHMARK(BM_DrawRectangle<YColorOp::Alphablend>);
BENCHMARK(BM_Soften);
