// The control tree of an editor-sized window: a 900 x 500 window holding 8 panels of 4
// groups of 5 leaves (200 controls in three levels), measured and painted by the fill style.
#include "gui/core/YControl.h"
#include "gui/core/YRenderer.h"
#include "support/YGuiTestKit.h"

#include <benchmark/benchmark.h>

namespace {

struct EditorTree
{
    YGuiEnvironment gui;
    YWindow* window;
    YControl* deepest = nullptr;

    EditorTree() : window(new YWindow(nullptr, YString("editor"), YString("Editor"), 0))
    {
        window->width = 900;
        window->height = 500;
        window->sizedAutomatically = 0;
        auto* panels = new YColumnLayout(window);
        for (int p = 0; p < 8; ++p) {
            auto* panel = new YControl(window, YString());
            panels->AddControl(panel);
            auto* groups = new YColumnLayout(panel);
            for (int g = 0; g < 4; ++g) {
                auto* group = new YControl(panel, YString());
                groups->AddControl(group);
                auto* leaves = new YColumnLayout(group);
                for (int l = 0; l < 5; ++l) {
                    auto* leaf = new YControl(group, YString());
                    leaves->AddControl(leaf);
                    deepest = leaf;
                }
            }
        }
        window->ApplyStyleSizesRecursive();
        window->liveUpdate = 1;
    }
};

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
