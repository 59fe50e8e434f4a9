// Repainting the editor-sized tree through the native window system: the whole window (back
// buffer, both passes, the copy into the surface and the compose), a request that adds nothing,
// and pass 1 after many scattered requests.
#include "YBenchEditorTree.h"
#include "YBenchLayoutTree.h"
#include "YBenchTexturedGui.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/styles/YTexturedStyle.h"
#include "support/YStyleTestKit.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <random>
#include <sstream>

namespace {

// The tree arranged and shown at its size on the virtual desktop.
struct ShownEditor : EditorTree
{
    HWND handle;

    ShownEditor() : EditorTree(new YWindowSystemMSWindows)
    {
        window->UpdateMinimalSizes();
        window->ArrangeTree();
        handle = gui.windowSystem->GetNativeHandle(window);
        SetWindowPos(handle, nullptr, 0, 0, window->width, window->height, SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(handle, SW_SHOWNORMAL);
        while (gui.windowSystem->ProcessPendingMessages(0) > 0) {
        }
    }
};

void BM_YWindowPaintFullRepaint(benchmark::State& state)
{
    ShownEditor editor;
    for (auto _ : state) {
        editor.window->InvalidateWindow();
        InvalidateRect(editor.handle, nullptr, FALSE);
        UpdateWindow(editor.handle);
    }
}
BENCHMARK(BM_YWindowPaintFullRepaint)->Unit(benchmark::kMillisecond);

void BM_YWindowPaintInvalidateRectAlreadyPending(benchmark::State& state)
{
    ShownEditor editor;
    // The first leaf: the last ones lie below the window's bottom.
    YControl* leaf = editor.window->children[0]->children[0]->children[0];
    leaf->InvalidateRect({0, 0, 5, 5});
    if (!leaf->hasPendingDirtyRect) {
        state.SkipWithError("the leaf took no request");
        return;
    }
    for (auto _ : state)
        leaf->InvalidateRect({1, 1, 4, 4});
}
BENCHMARK(BM_YWindowPaintInvalidateRectAlreadyPending);

void BM_YWindowPaintPassOneAfterScatteredRequests(benchmark::State& state)
{
    ShownEditor editor;
    std::vector<YControl*> controls;
    for (YControl* c = editor.window->next; c != nullptr && c != editor.window; c = c->next)
        controls.push_back(c);
    if (controls.empty()) {
        editor.window->BuildTraversalOrder();
        for (YControl* c = editor.window->next; c != editor.window; c = c->next)
            controls.push_back(c);
    }
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) {
            YControl* c = controls[random() % controls.size()];
            const int32_t x = static_cast<int32_t>(random() % 8), y = static_cast<int32_t>(random() % 4);
            c->AddDirtyRect({x, y, x + 3, y + 2});
        }
        state.ResumeTiming();
        editor.window->PropagateDirtyRects(nullptr);
    }
}
BENCHMARK(BM_YWindowPaintPassOneAfterScatteredRequests)->Unit(benchmark::kMicrosecond);

// The 200-control layout tree in an 800 x 500 window, arranged and shown.
struct ShownTexturedTree
{
    TexturedGui gui;
    LayoutTree tree;
    HWND handle = nullptr;

    ShownTexturedTree()
    {
        tree.window->width = 800;
        tree.window->height = 500;
        tree.window->UpdateMinimalSizes();
        tree.window->ArrangeTree();
        handle = gui.windows->windowSystem->GetNativeHandle(tree.window);
        SetWindowPos(handle, nullptr, 0, 0, 800, 500, SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(handle, SW_SHOWNORMAL);
        while (gui.windows->windowSystem->ProcessPendingMessages(0) > 0) {
        }
    }
};

// Everything dirty, both passes into the back buffer, the copy into the surface and the
// presenter's compose, with the style the plug-in ships.
void BM_YWindowPaintLayoutTreeTexturedStyle(benchmark::State& state)
{
    ShownTexturedTree shown;
    if (!shown.gui.loaded) {
        state.SkipWithError("the shipped styles have not been built");
        return;
    }
    for (auto _ : state) {
        shown.tree.window->InvalidateWindow();
        InvalidateRect(shown.handle, nullptr, FALSE);
        UpdateWindow(shown.handle);
    }
    state.counters["controls"] = shown.tree.count;
}
BENCHMARK(BM_YWindowPaintLayoutTreeTexturedStyle)->Unit(benchmark::kMillisecond);

} // namespace
