// Refilling a preset folder of 100 envelope presets as the preset window does it: each preset
// is described (its ranges checked, the envelope loaded and its curve drawn into a picture),
// then its row content measured and drawn. Goal: at most 20 ms per refill.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/YXmlItem.h"
#include "dsp/YEnvelope.h"
#include "graphics/YBitmap.h"
#include "gui/core/control/YRenderer.h"
#include "gui/styles/YTexturedStyle.h"
#include "presets/YPresetPreviews.h"
#include "support/YGuiTestKit.h"
#include "system/YSync.h"
#include "YBenchStyle.h"

namespace {

constexpr int kPresets = 100;
constexpr int kPointsPerPreset = 16;

class BenchEnvelopeOwner : public YEnvelopePresetBase
{
public:
    YEnvelope* GetEnvelope() override { return &envelope; }
    YSynchronizer* GetLock() override { return &lock; }

    YEnvelope envelope;
    YLock lock;
};

void BM_EnvelopePresetFolderRefill(benchmark::State& state)
{
    YGuiEnvironment gui;
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;
    YControl control(nullptr, YString("graph"));
    control.InitializeWindow(nullptr, YString("Graph"), 0, {0, 0}, {200, 200}, 0);
    control.SetStyle(&style);

    // A folder of presets stored from envelopes of 16 points each, all of the graph's ranges.
    BenchEnvelopeOwner owner;
    YXmlItem folder(YString("Directory"));
    for (int i = 0; i < kPresets; ++i) {
        YEnvelope& e = owner.envelope;
        e.Points.Clear();
        for (int k = 0; k < kPointsPerPreset; ++k) {
            const double x = static_cast<double>(k) / (kPointsPerPreset - 1);
            const double y = 0.5 + 0.45 * ((k * 7 + i * 3) % 11 - 5) / 5.0;
            e.Points.Add(new YEnvelopePoint(x, y, 0.1 * ((k + i) % 5 - 2)));
        }
        owner.SavePreset(*folder.AddSubItem(YString("preset")));
    }

    YBitmap row(120, 120, false);
    YControlDrawer drawer(&control, &style);
    drawer.SetBitmap(&row);
    drawer.SetClipRectangle({0, 0, 119, 119});
    int64_t shown = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < folder.GetSubItemCount(); ++i) {
            YContentRef content = YContentRef::MakeNew();
            if (!YDescribeEnvelopePreset(owner, *folder.GetSubItemAt(i), content, &control))
                continue;
            int32_t width = 0, height = 0;
            content->MeasureSize(&drawer, width, height);
            content->Draw(&drawer, {0, 0, width - 1, height - 1});
            ++shown;
        }
        benchmark::DoNotOptimize(row.PixelAt(10, 10));
    }
    state.counters["previews"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnvelopePresetFolderRefill)->Unit(benchmark::kMillisecond);

} // namespace
