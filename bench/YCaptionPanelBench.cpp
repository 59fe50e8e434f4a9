// The caption panel's update of a top window with all five standard buttons and four
// caption-button records, through the shipped "Default" style: at the first arrangement (the
// panel and its buttons made) and at a later one (everything placed again), which must not
// grow slower as arrangements add up.
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"

#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCaptionPanel.h"
#include "support/YGuiTestKit.h"

namespace {

struct CaptionedWindow
{
    YGuiEnvironment gui;
    YTexturedStyle style;
    YControl* window = nullptr;
    bool loaded = false;

    explicit CaptionedWindow(benchmark::State& state)
    {
        if (!YBenchLoadDefaultStyle(state, style))
            return;
        loaded = true;

        window = new YControl(nullptr, YString("window"));
        window->InitializeWindow(nullptr, YString("Window"), 1, {0, 0}, {640, 400}, 0);
        window->SetStyle(&style);
        window->controlType = YControl::TypeWindow;
        window->captionType = 2;
        window->captionOptions = 0x0F;
        window->collapsible = 1;
        window->width = 640;
        window->height = 400;
        for (int32_t i = 0; i < 4; ++i) {
            auto* record =
                new YCaptionButton(YString("record"), YContentRef::WithStdIcon(YString(), 3 + i, 1), i % 2 == 0);
            record->SetFlag(YCaptionButton::FlagGapBefore, i % 2 == 1);
            window->AddLinkedParameter(record);
        }
    }
    ~CaptionedWindow() { delete window; }
};

// The argument is the arrangement whose update is timed; the ones before it run untimed on a
// fresh instance.
void BM_CaptionPanelUpdate(benchmark::State& state)
{
    CaptionedWindow captioned(state);
    if (!captioned.loaded)
        return;
    const auto arrangement = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        captioned.style.DetachControl(captioned.window);
        for (int32_t i = 1; i < arrangement; ++i)
            captioned.style.PrepareControl(captioned.window);
        state.ResumeTiming();
        captioned.style.PrepareControl(captioned.window);
    }
    if (auto* instance = static_cast<YTexturedCaptionInstance*>(YTexturedStyle::FindCaptionInstance(captioned.window)))
        state.counters["layouts"] = instance->panel->layouts.GetCount();
}
BENCHMARK(BM_CaptionPanelUpdate)->Arg(1)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace
