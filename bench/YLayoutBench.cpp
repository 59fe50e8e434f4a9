// Measuring and arranging the editor-like tree of 200 controls of YBenchLayoutTree.h.
#include "YBenchLayoutTree.h"
#include "support/YGuiTestKit.h"

#include <benchmark/benchmark.h>

namespace {

// The tree in the test kit's environment (the fill style, the in-memory window system).
struct LayoutBenchTree
{
    YGuiEnvironment gui;
    LayoutTree tree;
};

void BM_YLayoutMeasureAndArrange200(benchmark::State& state)
{
    LayoutBenchTree bench;
    LayoutTree& tree = bench.tree;
    for (auto _ : state) {
        tree.window->liveUpdate = 0;
        tree.window->UpdateMinimalSizes();
        tree.window->liveUpdate = 1;
        tree.window->ArrangeTree();
    }
    state.counters["controls"] = tree.count;
}
BENCHMARK(BM_YLayoutMeasureAndArrange200)->Unit(benchmark::kMicrosecond);

} // namespace
