// One step of a knob drag through the shipped "Default" style: the mouse move that changes the
// value and rebuilds its text, then the knob's repaint (the style's dial, then its label and
// value text) into a bitmap.
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"

#include "core/YValueNumber.h"
#include "graphics/YDrawerToYBitmap.h"
#include "graphics/YFont.h"
#include "gui/controls/YKnob.h"
#include "gui/core/events/YSystemEvent.h"

#include <string>

namespace {

void BM_KnobDragStepAndRepaint(benchmark::State& state)
{
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;

    YControl window(nullptr, YString("window"));
    window.style = &style;
    auto* number = new YValueNumber<double, double, 0, 0>(YValueBinding<double>(0.0), -24, 24);
    number->SetSteps(0.1, 1);
    number->SetDisplayFormat(YString("{0} dB"));
    auto* knob = new YKnob(&window, YString("knob"), number, true);
    knob->SetLabelContent(YContentRef(YString("Gain"), 25));
    knob->x = knob->y = 0;
    knob->width = 120;
    knob->height = 48;
    knob->contentRect = knob->clientRect = YRectangle{0, 0, 119, 47};

    YSystemEvent press;
    press.type = YSystemEvent::LeftDown;
    press.x = 20;
    press.y = 24;
    knob->OnEvent(&press);
    YSystemEvent move = press;
    move.type = YSystemEvent::MouseMove;

    YBitmap bitmap(120, 48, false);
    YDrawerToYBitmap target(&bitmap);
    int32_t direction = -1;
    for (auto _ : state) {
        // Up and down in turn, so that the value stays inside its range.
        move.y = knob->drag.y + direction;
        direction = -direction;
        knob->OnEvent(&move);
        target.SetClipRectangle(YRectangle{0, 0, 119, 47});
        style.PaintControl(knob, &target);
        knob->PaintContent(&target);
        benchmark::DoNotOptimize(bitmap.PixelAt(60, 24));
    }
    window.style = nullptr;
}
BENCHMARK(BM_KnobDragStepAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
