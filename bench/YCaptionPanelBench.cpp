// The caption panel's update of a top window with all five standard buttons and four
// caption-button records, through the shipped "Default" style: at the first arrangement (the
// panel and its buttons made) and at a later one (everything placed again), which must not
// grow slower as arrangements add up.
#include <benchmark/benchmark.h>

#include "graphics/YFont.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCaptionPanel.h"
#include "gui/styles/YTexturedStyle.h"
#include "support/YGuiTestKit.h"
#include "support/YStyleTestKit.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct CaptionedWindow
{
    YGuiEnvironment gui;
    YTexturedStyle style;
    YControl* window = nullptr;
    bool loaded = false;

    CaptionedWindow()
    {
        std::ifstream in(std::string(YOMBREL_SHIPPED_STYLES_DIR) + "/Default.yrf", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str().empty())
            return;
        if (YFreeTypeLibrary == nullptr)
            FT_Init_FreeType(&YFreeTypeLibrary);
        YLoadStyleArchive(style, bytes.str());
        style.Load(nullptr);
        loaded = true;
        YTexturedStyle::captionInstanceFactory = &YTexturedCaptionInstance::Create;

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
            auto* record = new YCaptionButton(YString("record"), YContentRef::WithStdIcon(YString(), 3 + i, 1), i % 2 == 0);
            record->SetFlag(YCaptionButton::FlagGapBefore, i % 2 == 1);
            window->AddLinkedParameter(record);
        }
    }
    ~CaptionedWindow()
    {
        delete window;
        YTexturedStyle::captionInstanceFactory = nullptr;
    }
};

// The argument is the arrangement whose update is timed; the ones before it run untimed on a
// fresh instance.
void BM_CaptionPanelUpdate(benchmark::State& state)
{
    CaptionedWindow captioned;
    if (!captioned.loaded) {
        state.SkipWithError("the shipped styles have not been built");
        return;
    }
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
