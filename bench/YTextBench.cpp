// Text on every repaint: a cached glyph, the width of an 80-character line, and a paragraph of
// 1,000 characters wrapped at 480 pixels (layout alone, and layout with drawing into a 500 x
// 300 bitmap with Alphablend), all in DejaVu Sans at 9 points with a warm glyph cache.
#include <benchmark/benchmark.h>

#include "YBenchFont.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "graphics/YFont.h"
#include "graphics/YText.h"

#include <string>

namespace {

const YString& Line80()
{
    static const YString line("The level rider keeps speech and music near the target, bar after bar, take 12.");
    return line;
}

const YString& Paragraph()
{
    static const YString paragraph = [] {
        const std::string words = "Loudness is measured over a short window and pulled toward the target "
                                  "within the chosen range, held below the noise floor and smoothed. ";
        std::string text;
        while (text.size() < 1000)
            text += words;
        text.resize(1000);
        return YString::CopyFromAnsi(text.c_str());
    }();
    return paragraph;
}

// The benchmark font with every character of the texts already rendered.
YFont& Font()
{
    static YFont& font = []() -> YFont& {
        YFont& f = YBenchFont();
        f.GetTextWidth(Line80());
        f.GetTextWidth(Paragraph());
        return f;
    }();
    return font;
}

void BM_GetGlyphCached(benchmark::State& state)
{
    YFont& font = Font();
    char16_t characters[64];
    for (int32_t i = 0; i < 64; ++i)
        characters[i] = Line80().GetAt(i);
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.GetGlyph(characters[i]));
        i = (i + 1) & 63;
    }
}
BENCHMARK(BM_GetGlyphCached);

void BM_GetTextWidth80(benchmark::State& state)
{
    YFont& font = Font();
    const YString& line = Line80();
    for (auto _ : state)
        benchmark::DoNotOptimize(font.GetTextWidth(line));
}
BENCHMARK(BM_GetTextWidth80);

void BM_TextLineIteratorStart(benchmark::State& state)
{
    YTextSource source(Paragraph(), &Font());
    for (auto _ : state) {
        YTextLineIterator lines;
        lines.Start(10, 10, 489, 100000, &source, 0);
        benchmark::DoNotOptimize(lines.totalHeight);
    }
}
BENCHMARK(BM_TextLineIteratorStart);

void BM_AlignedTextOut(benchmark::State& state)
{
    YFont& font = Font();
    YBitmap bitmap(500, 300, false);
    bitmap.Fill(0xFF202830);
    YDrawerToYBitmap drawer(&bitmap);
    for (auto _ : state)
        drawer.AlignedTextOut(&font, YRectangle{10, 10, 489, 289}, Paragraph(), 0, YColor(230, 230, 230, 255),
                              YColorOp::Alphablend);
}
BENCHMARK(BM_AlignedTextOut);

} // namespace
