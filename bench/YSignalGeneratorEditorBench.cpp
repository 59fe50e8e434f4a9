// One step of the "Shape" tracker of a signal generator editor through the shipped "Default"
// style: the new shape position taken into the generator, the period table regenerated, and
// the preview repainted into a bitmap.
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"

#include "graphics/YDrawerToYBitmap.h"
#include "gui/graphs/YSignalGeneratorEditor.h"

namespace {

void BM_SignalGeneratorShapeStep(benchmark::State& state)
{
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;

    YControl window(nullptr, YString("window"));
    window.style = &style;
    YSignalGeneratorReference reference;
    auto* editor = new YSignalGeneratorEditor(&window, YString("editor"), reference, 0, 0);
    YSignalGeneratorViewer* viewer = editor->viewer;
    viewer->width = 300;
    viewer->height = 92;
    viewer->contentRect = viewer->clientRect = YRectangle{0, 0, 299, 91};

    YBitmap bitmap(300, 92, false);
    YDrawerToYBitmap target(&bitmap);
    double position = 5.0;
    double step = 0.01;
    for (auto _ : state) {
        // Back and forth between two shapes, one tracker step at a time.
        position += step;
        if (position > 6.0 || position < 5.0)
            step = -step;
        editor->shapeValue.SetValue(position);
        editor->OnValueChange(nullptr);
        target.SetClipRectangle(YRectangle{0, 0, 299, 91});
        viewer->PaintContent(&target);
        benchmark::DoNotOptimize(bitmap.PixelAt(150, 46));
    }
    delete editor;
    window.style = nullptr;
}
BENCHMARK(BM_SignalGeneratorShapeStep)->Unit(benchmark::kMicrosecond);

} // namespace
