// The bitmap drawer's slots on an editor-sized target (500 x 300): rectangle fills, patterns,
// glyph masks and a synthetic frame made the way the renderer paints one. Counted per call.
#include <benchmark/benchmark.h>

#include "YBenchFont.h"
#include "core/YList.h"
#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "graphics/YText.h"

#include <cmath>

namespace {

constexpr int32_t Width = 500;
constexpr int32_t Height = 300;
const YRectangle Whole{0, 0, Width - 1, Height - 1};

void FillPattern(YBitmap& bitmap, uint32_t seed)
{
    YColor* pixels = bitmap.GetPixels();
    for (int32_t i = 0; i < bitmap.GetWidth() * bitmap.GetHeight(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels[i] = YColor::FromValue(seed);
    }
}

// A glyph-sized ring with soft edges and its span list, as the font cache makes them.
void MakeGlyph(YAlphaMask& mask)
{
    mask.SetSize(9, 12);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            const double d = std::hypot((x - 4.0) / 4.0, (y - 6.5) / 5.0);
            const double ring = 1.0 - std::abs(d - 0.75) * 4.0;
            mask.SetCoverage(x, y, static_cast<uint8_t>(std::clamp(ring, 0.0, 1.0) * 255.0));
        }
    mask.BuildSpans();
}

// 20 rows of 80 glyphs.
void DrawGlyphs(YDrawer& drawer, YAlphaMask& glyph)
{
    for (int32_t row = 0; row < 20; ++row)
        for (int32_t column = 0; column < 80; ++column) {
            const int32_t x = column * 6, y = row * 15;
            drawer.DrawAlphaMask(YRectangle{x, y, x + 8, y + 11}, &glyph, 0, 0, YColor(20, 20, 20, 255),
                                 YColorOp::Alphablend);
        }
}

// range(0): the operation; range(1): the colour's alpha.
void BM_FillRectangle(benchmark::State& state)
{
    YBitmap target(Width, Height, false);
    FillPattern(target, 1);
    YDrawerToYBitmap drawer(&target);
    const YColor colour(30, 60, 90, static_cast<uint8_t>(state.range(1)));
    const auto op = static_cast<YColorOp>(state.range(0));
    for (auto _ : state) {
        drawer.FillRectangle(Whole, colour, op);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillRectangle)
    ->ArgNames({"op", "alpha"})
    ->Args({static_cast<int64_t>(YColorOp::Copy), 255})
    ->Args({static_cast<int64_t>(YColorOp::Alphablend), 255})
    ->Args({static_cast<int64_t>(YColorOp::Alphablend), 128});

// A 16 x 16 tile blended over the whole target; range(0): 1 for a DIB target (the GDI road).
void BM_PatBlt(benchmark::State& state)
{
    const bool dib = state.range(0) != 0;
    YBitmap target(Width, Height, dib), tile(16, 16, false);
    FillPattern(target, 1);
    FillPattern(tile, 2);
    YDrawerToYBitmap drawer(&target);
    YDrawerToYBitmap::PrepareBitmap(&tile);
    for (auto _ : state) {
        drawer.PatBlt(Whole, &tile, YRectangle{0, 0, 15, 15}, 200, YColorOp::Alphablend);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PatBlt)->ArgName("dib")->Arg(0)->Arg(1);

// 1 600 glyph masks with span lists, 9 x 12 each, blended.
void BM_DrawAlphaMaskGlyphs(benchmark::State& state)
{
    YBitmap target(Width, Height, false);
    FillPattern(target, 1);
    YDrawerToYBitmap drawer(&target);
    YAlphaMask glyph;
    MakeGlyph(glyph);
    for (auto _ : state) {
        DrawGlyphs(drawer, glyph);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawAlphaMaskGlyphs);

// One frame on DIB-backed bitmaps as the renderer paints it: a background stretched 2x,
// twelve patterned panels, twenty filled and outlined round rectangles, two 500-vertex
// curves, the glyphs and the copy of the whole into the back buffer. range(0): 1 draws 20 lines
// of real text in place of the glyph rows.
void BM_SyntheticFrame(benchmark::State& state)
{
    const bool text = state.range(0) != 0;
    YFont& font = YBenchFont();
    const YString line("Input level -18.2 LUFS, target -16.0, range 12 dB, look-ahead 50 ms, speed slow.");
    font.GetTextWidth(line);
    YBitmap frame(Width, Height, true), backBuffer(Width, Height, true);
    YBitmap background(Width / 2, Height / 2, true), tile(16, 16, true);
    FillPattern(background, 3);
    FillPattern(tile, 4);
    YDrawerToYBitmap drawer(&frame, true), screen(&backBuffer, true);
    YAlphaMask glyph;
    MakeGlyph(glyph);
    YDrawerToYBitmap::PrepareBitmap(&background);
    YDrawerToYBitmap::PrepareBitmap(&tile);
    YDrawerToYBitmap::PrepareBitmap(&frame);
    YArray<YVector2DT<double>> curves[2];
    for (int32_t i = 0; i < 500; ++i) {
        const double x = i * (Width - 1) / 499.0;
        curves[0].Add({x, 150.0 + 100.0 * std::sin(x / 37.0)});
        curves[1].Add({x, 150.0 + 60.0 * std::cos(x / 23.0)});
    }
    for (auto _ : state) {
        drawer.StretchBlt(Whole, &background, YRectangle{0, 0, Width / 2 - 1, Height / 2 - 1}, 255, YColorOp::Copy);
        for (int32_t i = 0; i < 12; ++i) {
            const int32_t x = (i % 4) * 125, y = (i / 4) * 100;
            drawer.PatBlt(YRectangle{x + 4, y + 4, x + 120, y + 95}, &tile, YRectangle{0, 0, 15, 15}, 160,
                          YColorOp::Alphablend);
        }
        for (int32_t i = 0; i < 20; ++i) {
            const int32_t x = (i % 5) * 100, y = (i / 5) * 75;
            const YRectangle box{x + 10, y + 20, x + 90, y + 44};
            drawer.FillRoundRectangle(box, 5, YColor(200, 180, 160, 180), YColorOp::Alphablend);
            drawer.RoundRectangle(box, 5, YColor(40, 40, 40, 200), YColorOp::Alphablend);
        }
        drawer.DrawPolyline(curves[0], YColor(20, 160, 240, 255), YColorOp::Alphablend);
        drawer.DrawPolyline(curves[1], YColor(240, 160, 20, 200), YColorOp::Alphablend);
        if (text)
            for (int32_t row = 0; row < 20; ++row)
                drawer.AlignedTextOut(&font, YRectangle{0, row * 15, Width - 1, row * 15 + 14}, line,
                                      YTextFlags::SingleLine, YColor(20, 20, 20, 255), YColorOp::Alphablend);
        else
            DrawGlyphs(drawer, glyph);
        YDrawerToYBitmap::UpdateBitmap(&frame);
        screen.BitBlt(Whole, &frame, 0, 0, 255, YColorOp::Copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SyntheticFrame)->Arg(0)->Arg(1);

} // namespace
