// Every pixel operation's step over a 1000 x 1000 bitmap, in both forms, plus the copying blit
// and the plain 2-D fill; items are pixels.
#include <benchmark/benchmark.h>

#include "graphics/YBitmap.h"
#include "platform/ipp/ippi.h"

namespace {

constexpr int32_t Side = 1000;

void FillPattern(YBitmap& bitmap, uint32_t seed)
{
    YColor* pixels = bitmap.GetPixels();
    for (int32_t i = 0; i < Side * Side; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels[i] = YColor::FromValue(seed);
    }
}

template <YColorOp Op>
void BM_SolidPixel(benchmark::State& state)
{
    YBitmap target(Side, Side, false);
    FillPattern(target, 1);
    const YColor colour(40, 120, 200, 180);
    for (auto _ : state) {
        YColor* pixels = target.GetPixels();
        for (int32_t i = 0; i < Side * Side; ++i)
            YBitmap::SolidPixel<Op>(pixels[i], colour, 200);
        benchmark::DoNotOptimize(pixels[Side]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Side * Side);
}

template <YColorOp Op>
void BM_SourcePixel(benchmark::State& state)
{
    YBitmap target(Side, Side, false);
    YBitmap source(Side, Side, false);
    FillPattern(target, 1);
    FillPattern(source, 2);
    for (auto _ : state) {
        YColor* pixels = target.GetPixels();
        const YColor* from = source.GetPixels();
        for (int32_t i = 0; i < Side * Side; ++i)
            YBitmap::SourcePixel<Op>(pixels[i], from[i], 200);
        benchmark::DoNotOptimize(pixels[Side]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Side * Side);
}

#define Y_PIXEL_BENCH(op)                            \
    BENCHMARK_TEMPLATE(BM_SolidPixel, YColorOp::op); \
    BENCHMARK_TEMPLATE(BM_SourcePixel, YColorOp::op)

Y_PIXEL_BENCH(Alphablend);
Y_PIXEL_BENCH(Modulate);
Y_PIXEL_BENCH(Copy);
Y_PIXEL_BENCH(Overlay);
Y_PIXEL_BENCH(Color);
Y_PIXEL_BENCH(Invert);
Y_PIXEL_BENCH(Add);
Y_PIXEL_BENCH(Subtract);
Y_PIXEL_BENCH(Lighten);
Y_PIXEL_BENCH(Darken);
Y_PIXEL_BENCH(Difference);
Y_PIXEL_BENCH(IncContrast);
Y_PIXEL_BENCH(DecContrast);
Y_PIXEL_BENCH(LightenByContrast);
Y_PIXEL_BENCH(DarkenByContrast);
Y_PIXEL_BENCH(AddAndOverflow);

void BM_BitBltCopy(benchmark::State& state)
{
    YBitmap target(Side, Side, true);
    YBitmap source(Side, Side, false);
    FillPattern(source, 3);
    for (auto _ : state) {
        target.BitBlt<YColorOp::Copy>(YRectangle{0, 0, Side - 1, Side - 1}, &source, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Side * Side);
}
BENCHMARK(BM_BitBltCopy);

void BM_ippiSet(benchmark::State& state)
{
    YBitmap target(Side, Side, false);
    const Ipp8u value[4] = {1, 2, 3, 4};
    for (auto _ : state) {
        ippiSet_8u_C4R(value, reinterpret_cast<Ipp8u*>(target.GetPixels()), Side * 4, IppiSize{Side, Side});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Side * Side);
}
BENCHMARK(BM_ippiSet);

} // namespace
