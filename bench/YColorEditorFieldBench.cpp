// The colour field's plane: 65,536 HSV conversions whenever the strip component changes,
// which a drag on the strip does at every mouse move.
#include <benchmark/benchmark.h>

#include "gui/controls/YColorEditor.h"
#include "support/YGuiTestKit.h"

namespace {

void BM_ColorEditorFieldRebuildPlane(benchmark::State& state)
{
    YGuiEnvironment gui;
    YControl parent(nullptr, YString("parent"));
    YColorEditorField field(&parent, YString("field"));
    field.mode = static_cast<int32_t>(state.range(0));
    uint8_t component = 0;
    for (auto _ : state) {
        field.hue = field.saturation = field.value = component++;
        field.RebuildPlane();
        benchmark::DoNotOptimize(field.plane.GetPixels()[1000]);
    }
    state.SetItemsProcessed(state.iterations() * 65536);
}

} // namespace

BENCHMARK(BM_ColorEditorFieldRebuildPlane)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
