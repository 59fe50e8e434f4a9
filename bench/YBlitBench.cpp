// Editor-sized blits through the bitmap drawer: a 500 x 300 block one to one and stretched
// two times from 250 x 150, with Copy and Alphablend, into a plain bitmap (the software
// kernels) and into a DIB section (the GDI routes); and a 16 x 16 tile blended over the same
// block through GDI in its three tilings. Counted in frames per second.
#include <benchmark/benchmark.h>

#include "graphics/YBitmap.h"
#include "graphics/YDIBSection.h"
#include "graphics/YDrawerToYBitmap.h"

namespace {

constexpr int32_t Width = 500;
constexpr int32_t Height = 300;

void FillPattern(YBitmap& bitmap, uint32_t seed)
{
    YColor* pixels = bitmap.GetPixels();
    for (int32_t i = 0; i < bitmap.GetWidth() * bitmap.GetHeight(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels[i] = YColor::FromValue(seed);
    }
}

// range(0): the operation; range(1): 1 for DIB sections; range(2): 1 for the 2x stretch.
void BM_DrawerBlit(benchmark::State& state)
{
    const auto op = static_cast<YColorOp>(state.range(0));
    const bool dib = state.range(1) != 0;
    const bool stretch = state.range(2) != 0;
    YBitmap target(Width, Height, dib);
    YBitmap source(stretch ? Width / 2 : Width, stretch ? Height / 2 : Height, dib);
    FillPattern(target, 1);
    FillPattern(source, 2);
    YDrawerToYBitmap drawer(&target, true);
    YDrawerToYBitmap::PrepareBitmap(&source);
    const YRectangle whole{0, 0, Width - 1, Height - 1};
    const YRectangle from{0, 0, source.GetWidth() - 1, source.GetHeight() - 1};
    for (auto _ : state) {
        if (stretch)
            drawer.StretchBlt(whole, &source, from, 200, op);
        else
            drawer.BitBlt(whole, &source, 0, 0, 200, op);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Width * Height);
}

constexpr int64_t Copy = static_cast<int64_t>(YColorOp::Copy);
constexpr int64_t Alphablend = static_cast<int64_t>(YColorOp::Alphablend);

BENCHMARK(BM_DrawerBlit)
    ->ArgNames({"op", "dib", "stretch"})
    ->Args({Copy, 0, 0})
    ->Args({Copy, 1, 0})
    ->Args({Alphablend, 0, 0})
    ->Args({Alphablend, 1, 0})
    ->Args({Copy, 0, 1})
    ->Args({Copy, 1, 1})
    ->Args({Alphablend, 0, 1})
    ->Args({Alphablend, 1, 1});

// range(0): the tiling (YWin32DC::Tiling).
void BM_AlphaBlendTiled(benchmark::State& state)
{
    constexpr int32_t Tile = 16;
    void* targetBits = nullptr;
    void* tileBits = nullptr;
    YSysBitmap target(CreateDIBSection32(Width, Height, targetBits), true);
    YSysBitmap tile(CreateDIBSection32(Tile, Tile, tileBits), true);
    auto* pixels = static_cast<uint32_t*>(tileBits);
    for (int32_t i = 0; i < Tile * Tile; ++i)
        pixels[i] = i % 3 == 0 ? 0x80404040u : 0xFF102030u; // premultiplied
    YWin32DC to = target.CreateDC();
    YWin32DC from = tile.CreateDC();
    const auto tiling = static_cast<YWin32DC::Tiling>(state.range(0));
    for (auto _ : state) {
        to.AlphaBlendTiled(0, 0, Width - 1, Height - 1, from, 0, 0, Tile - 1, Tile - 1, 200, true, tiling);
        benchmark::ClobberMemory();
    }
    to.Deselect(target);
    from.Deselect(tile);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Width * Height);
}

BENCHMARK(BM_AlphaBlendTiled)->ArgName("tiling")->Arg(0)->Arg(1)->Arg(2);

} // namespace
