// Loading the shipped "Default" style from its archive in memory, at the two ends of the size
// range, the way a GUI instance loads it: the archive handed to the style, the size factors
// read from the configuration, then the whole definition. The system font list is scanned
// once per process before the first load; that scan is measured on its own.
#include <benchmark/benchmark.h>

#include "graphics/YFont.h"
#include "gui/styles/YTexturedStyle.h"
#include "support/YStyleTestKit.h"
#include "system/YModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace {

const std::string& DefaultArchive()
{
    static const std::string bytes = YShippedStyleBytes();
    return bytes;
}

void EnsureFreeType()
{
    if (YFreeTypeLibrary == nullptr)
        FT_Init_FreeType(&YFreeTypeLibrary);
}

void BM_SystemFontScan(benchmark::State& state)
{
    EnsureFreeType();
    for (auto _ : state) {
        YFont::ReleaseSystemFonts();
        YFont::ReScanSystemFonts();
        YFont::SystemFontsScanned = true;
        benchmark::DoNotOptimize(YFont::SystemFonts->GetCount());
    }
    state.counters["fonts"] = static_cast<double>(YFont::SystemFonts->GetCount());
}
BENCHMARK(BM_SystemFontScan)->Unit(benchmark::kMillisecond);

void BM_ShippedDefaultStyleLoad(benchmark::State& state)
{
    EnsureFreeType();
    const std::string& bytes = DefaultArchive();
    if (bytes.empty()) {
        state.SkipWithError("the shipped styles have not been built");
        return;
    }
    const double factor = static_cast<double>(state.range(0)) / 10.0;
    YXmlItem configuration(YString("StyleConfiguration"));
    configuration.SetAttribute(YString("ResizeX"), factor);
    configuration.SetAttribute(YString("ResizeY"), factor);
    {
        // The once-per-process font scan happens here, outside the timing.
        YTexturedStyle warm;
        YLoadStyleArchive(warm, bytes);
        warm.Load(nullptr);
    }
    for (auto _ : state) {
        YTexturedStyle style;
        YLoadStyleArchive(style, bytes);
        // The archive is already in memory: only the base settings are read, no style file.
        style.YBaseStyle::ReadConfiguration(&configuration);
        style.Load(nullptr);
        benchmark::DoNotOptimize(style.icons[0].GetWidth());
    }
}
BENCHMARK(BM_ShippedDefaultStyleLoad)->Arg(10)->Arg(20)->ArgName("resize_x10")->Unit(benchmark::kMillisecond);

} // namespace
