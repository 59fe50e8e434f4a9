// Measuring, arranging and marking the control tree of an editor-sized window.
#include "YBenchEditorTree.h"
#include "gui/core/control/YRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_YControlTreeMinimalSizesAndArrangement(benchmark::State& state)
{
    EditorTree tree;
    for (auto _ : state) {
        // As the window's show step does, under the window's lock held once.
        YSyncGuard guard(tree.window->windowLock, YERWLock::WriteMode, -1);
        tree.window->UpdateMinimalSizes();
        tree.window->ArrangeTree();
        benchmark::DoNotOptimize(tree.deepest->windowY);
    }
}
BENCHMARK(BM_YControlTreeMinimalSizesAndArrangement)->Unit(benchmark::kMicrosecond);

void BM_YControlTreeAddDirtyRectThreeLevelsDown(benchmark::State& state)
{
    EditorTree tree;
    tree.window->UpdateMinimalSizes();
    tree.window->ArrangeTree();
    // The leaf, its group and its panel draw into the window's bitmap.
    YControl* leaf = tree.deepest;
    leaf->controlType = YControl::TypeEmpty;
    leaf->parent->controlType = YControl::TypeEmpty;
    leaf->parent->parent->controlType = YControl::TypeEmpty;
    YRenderer& renderer = *tree.gui.style->renderer;
    const YRectangle rectangle{1, 1, 10, 6};
    for (auto _ : state) {
        leaf->pendingDirtyRect = YRectangle();
        benchmark::DoNotOptimize(renderer.AddDirtyRect(leaf, rectangle));
    }
}
BENCHMARK(BM_YControlTreeAddDirtyRectThreeLevelsDown);

} // namespace
