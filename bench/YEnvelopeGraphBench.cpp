// The graphs of the envelope and sample editors, through the shipped "Default" style.
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"

#include "dsp/YAudioSample.h"
#include "gui/graphs/YAudioImageGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "support/YGuiTestKit.h"

#include <cmath>

namespace {

// ---- Audio image ----

// The waveform image of a 60 s, 48 kHz stereo sample rendered into 800 x 200 pixels: one
// minimum-to-maximum pass per column over 3600 frames per channel, then the smoothing.
void BM_AudioImageRender(benchmark::State& state)
{
    YGuiEnvironment gui;
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;
    YControl window(nullptr, YString("window"));
    window.SetStyle(&style);
    auto* editor = new YGraphEditor(&window, YString("graph"));
    editor->graphRect = {41, 5, 41 + 800 - 1, 5 + 200 - 1};
    constexpr int32_t frames = 60 * 48000;
    YAudioSample sample;
    sample.Setup(2, 48000.0, frames, true);
    for (int32_t i = 0; i < frames; ++i) {
        sample.channelData[0][i] = static_cast<float>(0.8 * std::sin(i * 0.0131) * std::sin(i * 0.00001));
        sample.channelData[1][i] = static_cast<float>(0.6 * std::sin(i * 0.0217));
    }
    YAudioImageGraph graph;
    graph.Build(&sample, YValueBinding<YBitmap>(nullptr));
    for (auto _ : state) {
        graph.RenderImage(editor);
        benchmark::DoNotOptimize(graph.GetImage()->GetPixels());
    }
    window.SetStyle(nullptr);
}
BENCHMARK(BM_AudioImageRender)->Unit(benchmark::kMillisecond);

} // namespace
