// A full repaint through the shipped "Default" style of an 800 x 600 window holding 100
// buttons, 100 check boxes, 10 progress bars and 4 scroll bars: the style's painting alone
// (the window's frame, then each control through a view drawer at its place in the window's
// bitmap), and the native window's whole repaint with the controls' contents (texts, icons,
// percentages) and the caption with its buttons.
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"

#include "graphics/YDrawerToYBitmap.h"
#include "graphics/YFont.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionPanel.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YScrollBar.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "support/YGuiTestKit.h"

#include <memory>
#include <string>

namespace {

void Place(YControl* control, int32_t x, int32_t y, int32_t w, int32_t h)
{
    control->x = x;
    control->y = y;
    control->width = w;
    control->height = h;
}

// The controls of the window, placed by hand.
void AddControls(YControl& window)
{
    for (int32_t i = 0; i < 100; ++i) {
        auto* button = new YButton(&window, YString("b"), 0);
        Place(button, 10 + (i % 10) * 78, 40 + (i / 10) * 26, 72, 22);
        auto* box = new YCheckBox(&window, YString("c"), YContentRef(YString("Option"), 8));
        *box->state.current = static_cast<int8_t>(i % 3);
        Place(box, 10 + (i % 10) * 78, 310 + (i / 10) * 20, 72, 18);
    }
    for (int32_t i = 0; i < 10; ++i) {
        auto* bar = new YProgressBar(&window, YString("p"), 0, 100);
        bar->value = i * 10;
        Place(bar, 10 + (i % 5) * 150, 520 + (i / 5) * 20, 140, 16);
    }
    for (int32_t i = 0; i < 4; ++i) {
        auto* bar = new YScrollBar(&window, YString("s"), i % 2, 0, 99, 30, 10, 1);
        if (i % 2 == 1)
            Place(bar, 0, 560 + (i / 2) * 18, 780, 16);
        else
            Place(bar, 782 - (i / 2) * 18, 40, 16, 500);
    }
}

void BM_FullRepaintOfAWindowOfControls(benchmark::State& state)
{
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;

    YControl window(nullptr, YString("window"));
    window.controlType = YControl::TypeWindow;
    window.captionType = 2;
    Place(&window, 0, 0, 800, 600);
    AddControls(window);

    YBitmap bitmap(800, 600, false);
    YDrawerToYBitmap target(&bitmap);
    for (auto _ : state) {
        target.SetClipRectangle(YRectangle{0, 0, 799, 599});
        style.PaintControl(&window, &target);
        for (YControl* child : window.children) {
            YDrawer view(&target, child->x, child->y, child->width, child->height);
            view.SetClipRectangle(YRectangle{0, 0, child->width - 1, child->height - 1});
            style.PaintControl(child, &view);
        }
        benchmark::DoNotOptimize(bitmap.PixelAt(400, 300));
    }
    state.counters["controls"] = static_cast<double>(window.children.GetCount());
}
BENCHMARK(BM_FullRepaintOfAWindowOfControls)->Unit(benchmark::kMillisecond);

// The same window as a native top window, arranged and shown: everything dirty, both passes
// into the back buffer with every content drawn, the copy into the surface and the compose.
void BM_WindowRepaintOfControls(benchmark::State& state)
{
    auto style = std::make_unique<YTexturedStyle>();
    if (!YBenchLoadDefaultStyle(state, *style))
        return;
    {
        YGuiEnvironment gui{new YWindowSystemMSWindows};
        auto* window = new YControl(nullptr, YString("window"));
        window->InitializeWindow(nullptr, YString("Controls"), 1, {0, 0}, {800, 600}, 0);
        window->SetStyle(style.get());
        window->controlType = YControl::TypeWindow;
        window->captionType = 2;
        window->autoDetectMinimalSize = 0;
        window->moveToScreenCenter = 0;
        window->width = 800;
        window->height = 600;
        AddControls(*window);
        window->ArrangeWindow();
        HWND handle = gui.windowSystem->GetNativeHandle(window);
        SetWindowPos(handle, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(handle, SW_SHOWNORMAL);
        while (gui.windowSystem->ProcessPendingMessages(0) > 0) {
        }
        for (auto _ : state) {
            window->InvalidateWindow();
            InvalidateRect(handle, nullptr, FALSE);
            UpdateWindow(handle);
        }
        state.counters["controls"] = static_cast<double>(window->children.GetCount());
        delete window;
    }
}
BENCHMARK(BM_WindowRepaintOfControls)->Unit(benchmark::kMillisecond);

} // namespace
