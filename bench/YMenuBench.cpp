// A preset menu's size through the shipped "Default" style: 500 entries of an icon and a text,
// measured into columns, and placed at the mouse (measuring, sizing and moving its window).
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"

#include "core/YFormatter.h"
#include "gui/lists/YMenu.h"
#include "support/YGuiTestKit.h"

#include <memory>

namespace {

constexpr int32_t Entries = 500;

struct MenuFixture
{
    explicit MenuFixture(YTexturedStyle& style)
    {
        menu = std::make_unique<YMenu>(nullptr, YString("presets"));
        menu->style = &style;
        for (int32_t i = 0; i < Entries; ++i)
            menu->AddItem(new YMenuItem(YFormatter(YString("Preset {0} - Smooth ride")).Arg(i).ToString(), i % 8, i));
    }
    ~MenuFixture() { menu->style = nullptr; }

    YGuiEnvironment gui;
    std::unique_ptr<YMenu> menu;
};

void BM_MenuMeasure500IconAndTextEntries(benchmark::State& state)
{
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;
    MenuFixture fixture(style);
    int32_t w = 0, h = 0;
    for (auto _ : state) {
        w = h = 0;
        fixture.menu->GetContentSize(w, h);
        benchmark::DoNotOptimize(w + h);
    }
    state.counters["width"] = w;
    state.counters["height"] = h;
    state.counters["columns"] = fixture.menu->columnCount;
}
BENCHMARK(BM_MenuMeasure500IconAndTextEntries)->Unit(benchmark::kMillisecond);

void BM_MenuPlaceAtMouse500IconAndTextEntries(benchmark::State& state)
{
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;
    MenuFixture fixture(style);
    fixture.gui.TestSystem()->cursor = {1500, 900};
    for (auto _ : state) {
        fixture.menu->PlaceAtMouse(nullptr);
        benchmark::DoNotOptimize(fixture.menu->x);
    }
}
BENCHMARK(BM_MenuPlaceAtMouse500IconAndTextEntries)->Unit(benchmark::kMillisecond);

} // namespace
