// The graphs of the envelope and sample editors, through the shipped "Default" style: the
// audio image's rendering; and in a 600 x 400 graph editor with the fill on, one step of an
// envelope point drag (the mouse move through the editor's input, then the editor's repaint)
// and the repaint alone of a 1,000-point envelope.
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"

#include "dsp/YAudioSample.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/graphs/YAudioImageGraph.h"
#include "gui/graphs/YEnvelopeGraph.h"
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

// ---- Envelope graph ----

struct EnvelopeEditorBench
{
    static constexpr int32_t Width = 600;
    static constexpr int32_t Height = 400;

    explicit EnvelopeEditorBench(YTexturedStyle& style, int32_t points) : bitmap(Width, Height, false), target(&bitmap)
    {
        window.style = &style;
        editor = new YGraphEditor(&window, YString("graph"));
        editor->x = editor->y = 0;
        editor->width = Width;
        editor->height = Height;
        editor->contentRect = editor->clientRect = YRectangle{0, 0, Width - 1, Height - 1};
        graph.lock = &lock;
        YEnvelope& e = *graph.envelope;
        e.MinY = -1.0;
        for (int32_t i = 0; i < points; ++i) {
            const double x = (i + 0.5) / points;
            auto* p = new YEnvelopePoint(x, 0.8 * std::sin(x * 12.0), i % 2 == 0 ? 0.3 : -0.3);
            p->Type = i % 12;
            p->SmoothX1 = 0.3;
            e.Points.Add(p);
        }
        editor->AddGraph(&graph, true);
        editor->Arrange();
    }
    ~EnvelopeEditorBench() { window.style = nullptr; }

    void Repaint()
    {
        target.SetClipRectangle(YRectangle{0, 0, Width - 1, Height - 1});
        window.style->PaintControl(editor, &target);
        editor->PaintContent(&target);
    }

    YControl window{nullptr, YString("window")};
    YGraphEditor* editor = nullptr;
    YLock lock;
    YEnvelopeGraph graph;
    YBitmap bitmap;
    YDrawerToYBitmap target;
};

void BM_EnvelopeGraphPointDragStep(benchmark::State& state)
{
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;
    EnvelopeEditorBench bench(style, 64);
    // The point in the middle of the list, at its pixel.
    const YEnvelopePoint& p = (*bench.graph.envelope)[32];
    YSystemEvent press;
    press.type = YSystemEvent::LeftDown;
    press.x = static_cast<int32_t>(bench.graph.transformX.ToPixel(p.x));
    press.y = static_cast<int32_t>(bench.graph.transformY.ToPixel(p.y));
    bench.editor->leftPressed = 1;
    bench.editor->OnEvent(&press);
    if (bench.graph.dragState != YEnvelopeGraph::DragPoint) {
        state.SkipWithError("the press did not start a point drag");
        return;
    }
    YSystemEvent move = press;
    move.type = YSystemEvent::MouseMove;
    int32_t direction = 1;
    for (auto _ : state) {
        // To and fro, so that the point stays between its neighbours.
        move.x += direction;
        move.y -= direction;
        direction = -direction;
        bench.editor->OnEvent(&move);
        bench.Repaint();
        benchmark::DoNotOptimize(bench.bitmap.PixelAt(300, 200));
    }
    YGlobalEventProcessor().ProcessEvents();
}
BENCHMARK(BM_EnvelopeGraphPointDragStep)->Unit(benchmark::kMicrosecond);

void BM_EnvelopeGraphRepaint(benchmark::State& state)
{
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;
    EnvelopeEditorBench bench(style, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        bench.Repaint();
        benchmark::DoNotOptimize(bench.bitmap.PixelAt(300, 200));
    }
}
BENCHMARK(BM_EnvelopeGraphRepaint)->Arg(64)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
