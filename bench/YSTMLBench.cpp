// A help text in STML, as controls show them: about 600 characters in three paragraphs with
// 20 style and colour tags and a table row of an icon beside a title and its text. Parsing,
// measuring at 480 pixels and drawing into a 500 x 300 bitmap, in DejaVu Sans at 9 points
// (every standard font) with a warm glyph cache.
#include <benchmark/benchmark.h>

#include "YBenchFont.h"
#include "graphics/YBitmap.h"
#include "gui/core/stml/YSTML.h"
#include "support/YStyleStub.h"

namespace {

const YString& HelpText()
{
    static const YString text(
        "<tr padding=0 cellspaces=0><td valign=center width=MaxStdIconSizeX padding=3><img icon=help></td>"
        "<td valign=center autosize=1><p><b>Look-ahead</b></td></tr>"
        "<p>The <b>level rider</b> measures the <i>loudness</i> of the input and pulls it toward the "
        "<cblue>target</cblue> within the chosen <b>range</b>. Quiet passages below the <cred>noise floor</cred> "
        "are held, so that <i>breaths</i> and <i>room noise</i> are not raised.</p>"
        "<p>The <b>speed</b> sets how fast the gain follows: <cgreen>slow</cgreen> for music, "
        "<cgreen>fast</cgreen> for speech. The <b>look-ahead</b> delays the audio so that the gain "
        "arrives <cdark>in time</cdark>; hosts compensate the delay.</p>"
        "<p><s>Hold <b>Ctrl</b> while dragging a knob for fine steps, and double-click it to return to "
        "the <clight>default</clight>. The meters show the <b>input</b>, the <b>output</b> and the "
        "<b>gain</b> applied. Settings are kept with the <i>project</i> and in every saved preset.</s></p>");
    return text;
}

struct Scene
{
    Scene() : bitmap(500, 300, false), drawer(&control, &style)
    {
        icon.Create(16, 16, false);
        style.icons[20] = &icon;
        style.metrics[19] = 16;
        for (YFont*& font : style.fonts)
            font = &YBenchFont();
        drawer.SetBitmap(&bitmap);
        document.SetText(HelpText());
        // Warm the glyph cache.
        document.DrawInRectangle(&drawer, 0, 0, 479, 299, false, 0, YColor(0, 0, 0, 0));
    }

    YBitmap icon;
    YStyleStub style;
    YStubControl control;
    YBitmap bitmap;
    YStubDrawer drawer;
    YSTML document;
};

Scene& TheScene()
{
    static Scene* scene = new Scene();
    return *scene;
}

void BM_STMLSetText(benchmark::State& state)
{
    for (auto _ : state) {
        YSTML document;
        document.SetText(HelpText());
        benchmark::DoNotOptimize(document.items.data());
    }
}
BENCHMARK(BM_STMLSetText);

void BM_STMLMeasureForWidth(benchmark::State& state)
{
    Scene& scene = TheScene();
    int32_t widest = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.document.MeasureText(&scene.drawer, 480, &widest, 0));
}
BENCHMARK(BM_STMLMeasureForWidth);

void BM_STMLDrawInRectangle(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
        scene.document.DrawInRectangle(&scene.drawer, 10, 10, 489, 289, false, 0, YColor(0, 0, 0, 0));
}
BENCHMARK(BM_STMLDrawInRectangle);

} // namespace
