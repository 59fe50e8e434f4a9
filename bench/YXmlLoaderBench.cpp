// Building a panel from a parsed description of 1,000 elements (nested panels, grids and
// statics with text) and arranging it once; the load and the arrangement also alone.
#include "core/YXmlItem.h"
#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YGuiTestKit.h"
#include "support/YSyntheticFont.h"

#include <benchmark/benchmark.h>

#include <mutex>

namespace {

struct Description
{
    YXmlItem root{YString("panel")};
    int32_t elements = 1;

    YXmlItem* Add(YXmlItem* parent, const char* name)
    {
        ++elements;
        return parent->AddSubItem(YString::BorrowStatic(name));
    }

    // Sections of a panel holding a four-column grid of statics and a vertical stack with a
    // nested panel of statics, until the description has 1,000 elements.
    Description()
    {
        for (int32_t section = 0; elements < 1000; ++section) {
            YXmlItem* panel = Add(&root, "panel");
            YXmlItem* grid = Add(panel, "grid");
            grid->SetAttribute(YString("columns"), YString("4"));
            for (int32_t i = 0; i < 24 && elements < 1000; ++i) {
                YXmlItem* label = Add(grid, "static");
                label->SetAttribute(YString("text"), YString::FromInt(section * 100 + i));
            }
            if (elements + 3 > 1000)
                break;
            YXmlItem* stack = Add(panel, "vertical");
            YXmlItem* inner = Add(stack, "panel");
            YXmlItem* row = Add(inner, "horizontal");
            for (int32_t i = 0; i < 6 && elements < 1000; ++i) {
                YXmlItem* label = Add(row, "static");
                label->SetAttribute(YString("text"), YString("Level"));
            }
        }
    }
};

struct Fixture
{
    YGuiEnvironment gui;
    YSyntheticFont font;
    YWindow* window = new YWindow(nullptr, YString("editor"), YString("Editor"), 0);
    Description description;

    Fixture()
    {
        static std::once_flag registered;
        std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
        gui.style->font = &font;
        window->width = 900;
        window->height = 600;
        window->sizedAutomatically = 0;
    }

    YPanel* Load()
    {
        auto* panel = new YPanel(window, YString("main"), false);
        window->SetClientControl(panel);
        panel->LoadFromXml(&description.root);
        return panel;
    }
    void Arrange()
    {
        window->liveUpdate = 0;
        window->UpdateMinimalSizes();
        window->liveUpdate = 1;
        window->ArrangeTree();
    }
    void Drop(YPanel* panel)
    {
        window->SetClientControl(nullptr);
        delete panel;
    }
};

void BM_YXmlLoaderLoadAndArrange1000(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        YPanel* panel = fixture.Load();
        fixture.Arrange();
        state.PauseTiming();
        fixture.Drop(panel);
        state.ResumeTiming();
    }
    state.counters["elements"] = fixture.description.elements;
}
BENCHMARK(BM_YXmlLoaderLoadAndArrange1000)->Unit(benchmark::kMicrosecond);

void BM_YXmlLoaderLoad1000(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        YPanel* panel = fixture.Load();
        state.PauseTiming();
        fixture.Drop(panel);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_YXmlLoaderLoad1000)->Unit(benchmark::kMicrosecond);

void BM_YXmlLoaderArrange1000(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        state.PauseTiming();
        YPanel* panel = fixture.Load();
        state.ResumeTiming();
        fixture.Arrange();
        state.PauseTiming();
        fixture.Drop(panel);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_YXmlLoaderArrange1000)->Unit(benchmark::kMicrosecond);

} // namespace
