// One character typed into the middle of a wrapping multi-line field of 2,000 characters: the
// field inserts it, rebuilds all its lines and keeps the caret in view, then it is painted
// whole into a 300 x 200 bitmap in DejaVu Sans 9.
#include <benchmark/benchmark.h>

#include "YBenchFont.h"
#include "graphics/YBitmap.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <string>

namespace {

YString WordsOf(int32_t length)
{
    static const char* const words[] = {"level ", "riding ", "keeps ", "the ", "loudness ", "steady ", "a\n"};
    std::string text;
    for (int32_t i = 0; static_cast<int32_t>(text.size()) < length; ++i)
        text += words[i % 7];
    text.resize(length);
    return YString::CopyFromAnsi(text.c_str());
}

void BM_TypeOneCharacterIntoAWrappingField(benchmark::State& state)
{
    YGuiEnvironment gui;
    gui.style->font = &YBenchFont();
    YControl window(nullptr, YString("window"));
    const YString text = WordsOf(2000);
    auto* edit = new YMultiLineEdit(&window, YString("edit"), text, false);
    YPlaceInWindow(edit, 0, 0, 300, 200);
    edit->RebuildLines();
    YBitmap target(300, 200, false);
    YControlDrawer drawer(edit, gui.style);
    drawer.SetBitmap(&target);
    YSystemEvent typed;
    typed.type = YSystemEvent::Character;
    typed.character = u'x';
    int32_t typedSinceReset = 0;
    for (auto _ : state) {
        if (typedSinceReset++ == 100) {
            state.PauseTiming();
            edit->SetText(text);
            typedSinceReset = 0;
            state.ResumeTiming();
        }
        if (typedSinceReset == 1)
            edit->SetCursorPos(1000);
        edit->OnEvent(&typed);
        drawer.SetClipRectangle({0, 0, 299, 199});
        edit->PaintContent(&drawer);
        benchmark::DoNotOptimize(target.PixelAt(10, 10));
    }
    state.counters["lines"] = static_cast<double>(edit->lines.size());
    YGlobalEventProcessor().ProcessEvents();
}
BENCHMARK(BM_TypeOneCharacterIntoAWrappingField)->Unit(benchmark::kMicrosecond);

} // namespace
