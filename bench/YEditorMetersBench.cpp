// The product editor open headless at its default size with the shipped "Default" style, fed
// by the effect as while audio plays. One display frame: the effect's display step (the four
// meter rows take what was fed and ask for a repaint of the bars that changed), then the paint
// into the back buffer and the copy to the window's surface. Besides, the full repaint of the
// whole editor.
#include "YBenchTexturedGui.h"

#include "plugin/YAudioPlugin.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YPluginParameters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct OpenEditor
{
    static constexpr int32_t Block = 1600;

    TexturedGui gui;
    YAudioPlugin* plugin = nullptr;
    HWND handle = nullptr;
    YControl* meters = nullptr;
    std::vector<float> buffers[4];
    int64_t block = 0;

    OpenEditor()
    {
        if (!gui.loaded)
            return;
        plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
        plugin->SetSampleRate(48000.0);
        plugin->SetChannelCounts(2, 2);
        plugin->InitProcessing();
        if (!plugin->CreateEditor())
            return;
        plugin->OnEditorCreated();
        // The size the editor reports to a host, as the host then gives it.
        YEditorSize size;
        if (!plugin->GetEditorRect(size))
            return;
        plugin->editor->SetClientSize(size);
        plugin->SetEditorOpen(true);
        handle = plugin->editor->GetNativeWindow();
        ShowWindow(handle, SW_SHOWNORMAL);
        Drain();
        auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin);
        auto* panel = adapter != nullptr ? dynamic_cast<YPluginParameters*>(adapter->parameterPanel) : nullptr;
        if (panel == nullptr || panel->GetUserContainer() == nullptr)
            handle = nullptr;
        else
            meters = panel->GetUserContainer()->clientControl;
        if (meters == nullptr)
            handle = nullptr;
        for (auto& buffer : buffers)
            buffer.assign(Block, 0.0f);
    }
    ~OpenEditor() { delete plugin; }

    void Drain()
    {
        while (gui.windows->windowSystem->ProcessPendingMessages(0) > 0) {
        }
    }

    // One block of a level that moves from block to block.
    void Feed()
    {
        const double level = 0.5 + 0.4 * std::sin(0.01 * static_cast<double>(block++));
        for (int32_t i = 0; i < Block; ++i)
            buffers[0][i] = buffers[1][i] = static_cast<float>(level * std::sin(0.07 * i));
        float* inputs[YAudioPlugin::SlotCount] = {buffers[0].data(), buffers[1].data()};
        float* outputs[YAudioPlugin::SlotCount] = {buffers[2].data(), buffers[3].data()};
        plugin->ProcessBlock(inputs, outputs, Block, true);
    }
};

void BM_YEditorMetersFrame(benchmark::State& state)
{
    OpenEditor editor;
    if (editor.handle == nullptr) {
        state.SkipWithError("no editor: the shipped styles have not been built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        editor.Feed();
        state.ResumeTiming();
        // On the editor's thread the display step asks for the repaint of what changed.
        editor.plugin->ProcessUpdate();
        UpdateWindow(editor.handle);
    }
    state.counters["meters_width"] = editor.meters->width;
    state.counters["meters_height"] = editor.meters->height;
    state.counters["width"] = editor.plugin->editor->GetSize().width;
    state.counters["height"] = editor.plugin->editor->GetSize().height;
}
BENCHMARK(BM_YEditorMetersFrame)->Unit(benchmark::kMicrosecond);

void BM_YEditorFullRepaint(benchmark::State& state)
{
    OpenEditor editor;
    if (editor.handle == nullptr) {
        state.SkipWithError("no editor: the shipped styles have not been built");
        return;
    }
    editor.Feed();
    editor.plugin->ProcessUpdate();
    for (auto _ : state) {
        editor.meters->topWindow->InvalidateWindow();
        InvalidateRect(editor.handle, nullptr, FALSE);
        UpdateWindow(editor.handle);
    }
    state.counters["width"] = editor.plugin->editor->GetSize().width;
    state.counters["height"] = editor.plugin->editor->GetSize().height;
}
BENCHMARK(BM_YEditorFullRepaint)->Unit(benchmark::kMillisecond);

} // namespace
