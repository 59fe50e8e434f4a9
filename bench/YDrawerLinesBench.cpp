// The drawer's polygon and line slots on the editor's 500 x 300 target: a 64-point star over
// about half of it, and a 500-vertex curve across its width, fractional and integer.
#include <benchmark/benchmark.h>

#include "core/YList.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"

#include <cmath>

namespace {

constexpr int32_t Width = 500;
constexpr int32_t Height = 300;
constexpr double Pi = 3.14159265358979;

YArray<YVector2DT<int32_t>> Star()
{
    YArray<YVector2DT<int32_t>> points;
    for (int32_t i = 0; i < 64; ++i) {
        const double angle = 2.0 * Pi * i / 64;
        const double scale = i % 2 == 0 ? 0.9 : 0.7; // about half the target inside
        points.Add({static_cast<int32_t>(250.0 + 249.0 * scale * std::cos(angle)),
                    static_cast<int32_t>(150.0 + 149.0 * scale * std::sin(angle))});
    }
    return points;
}

// A wave across the width, one vertex a pixel or so apart.
template <class T>
YArray<YVector2DT<T>> Curve()
{
    YArray<YVector2DT<T>> points;
    for (int32_t i = 0; i < 500; ++i) {
        const double x = i * (Width - 1) / 499.0;
        points.Add({static_cast<T>(x), static_cast<T>(150.0 + 120.0 * std::sin(x / 37.0))});
    }
    return points;
}

template <class Draw>
void Run(benchmark::State& state, Draw&& draw)
{
    YBitmap target(Width, Height, true);
    target.Fill(0xFF808080u);
    YDrawerToYBitmap drawer(&target, true);
    for (auto _ : state) {
        draw(drawer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FillPolygonStarAlphablend(benchmark::State& state)
{
    const YArray<YVector2DT<int32_t>> star = Star();
    Run(state, [&](YDrawer& d) { d.FillPolygon(star, YColor(40, 120, 200, 128), YColorOp::Alphablend); });
}

void BM_DrawPolylineCurve(benchmark::State& state)
{
    const YArray<YVector2DT<double>> curve = Curve<double>();
    Run(state, [&](YDrawer& d) { d.DrawPolyline(curve, YColor(40, 120, 200, 255), YColorOp::Alphablend); });
}

void BM_PolyLineCurve(benchmark::State& state)
{
    const YArray<YVector2DT<int32_t>> curve = Curve<int32_t>();
    // Below alpha 240: the kernel, not GDI.
    Run(state, [&](YDrawer& d) { d.PolyLine(curve, YColor(40, 120, 200, 200), YColorOp::Alphablend); });
}

} // namespace

BENCHMARK(BM_FillPolygonStarAlphablend);
BENCHMARK(BM_DrawPolylineCurve);
BENCHMARK(BM_PolyLineCurve);
