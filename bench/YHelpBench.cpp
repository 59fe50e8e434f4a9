// Composing the F1 help of the product's editor window, as the help window shows it: the help
// document, the collected texts of the controls and the STML parse, without the modal window.
#include <benchmark/benchmark.h>

#include "YBenchTexturedGui.h"
#include "core/YContentData.h"
#include "gui/core/YWindows.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "product/editor/YOmbrelEditor.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

namespace {

void BM_HelpComposeEditorWindow(benchmark::State& state)
{
    TexturedGui gui;
    YTheOmbrelEditorBuilder = &YTheOmbrelEditor();
    YAudioPlugin* plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin);
    if (adapter == nullptr || !plugin->CreateEditor() || adapter->parameterPanel == nullptr ||
        dynamic_cast<YControl*>(adapter->parameterPanel) == nullptr) {
        state.SkipWithError("no editor");
        delete plugin;
        return;
    }
    auto* panel = dynamic_cast<YControl*>(adapter->parameterPanel);
    YControl* window = panel != nullptr ? panel->topWindow : nullptr;
    int64_t characters = 0;
    for (auto _ : state) {
        YString text;
        YControl* helped = nullptr;
        const bool shows = gui.windows->ComposeHelp(window, text, helped);
        YContentRef content = YContentRef::MakeNew();
        content->SetSTML(text);
        benchmark::DoNotOptimize(shows);
        benchmark::DoNotOptimize(content.Get());
        characters = text.GetLength();
    }
    state.counters["characters"] = static_cast<double>(characters);
    delete plugin;
}
BENCHMARK(BM_HelpComposeEditorWindow)->Unit(benchmark::kMicrosecond);

} // namespace
