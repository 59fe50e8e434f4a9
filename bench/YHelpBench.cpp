// Composing the F1 help of the product's editor window, as the help window shows it: the help
// document, the collected texts of the controls and the STML parse, without the modal window.
// Generating the editor's documentation page with all its pictures, and the same page from an
// empty window image (text only).
#include <benchmark/benchmark.h>

#include "YBenchPluginEditor.h"
#include "core/YContentData.h"
#include "graphics/YBitmap.h"
#include "gui/core/window/YWindows.h"
#include "platform/win32/wintypes.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "product/editor/YOmbrelEditor.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YDocumentationGenerator.h"
#include "support/YGuiTestKit.h"
#include "system/YMemoryStream.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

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

// The product's editor in the shipped style, opened at the size it reports to a host and
// painted once; null (and the benchmark skipped) when it cannot be.
struct OpenedEditor
{
    explicit OpenedEditor(benchmark::State& state)
    {
        if (!gui.loaded) {
            state.SkipWithError("the shipped styles have not been built");
            return;
        }
        if (YBenchOpenEditorAtDefaultSize(gui, *plugin) != nullptr)
            window = dynamic_cast<YControl*>(plugin->editor);
        if (window == nullptr)
            state.SkipWithError("no editor");
    }

    TexturedGui gui;
    std::unique_ptr<YAudioPlugin> plugin{YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)};
    YControl* window = nullptr;
};

// A scratch folder under YOMBREL_ROOT (or the temporary folder), removed at the end.
struct PageFolder
{
    std::string posix;
    PageFolder()
    {
        const char* root = std::getenv("YOMBREL_ROOT");
        const std::filesystem::path base = root != nullptr && *root != 0 ? std::filesystem::path(root)
                                                                          : std::filesystem::temp_directory_path();
        posix = (base / ("ybench-documentation-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(posix);
    }
    ~PageFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(posix, ec);
    }
    YString Windows(const std::string& relative) const
    {
        return YString::FromAnsiOrEmpty(("Z:" + posix + "/" + relative).c_str());
    }
    int64_t CountFiles(const std::string& relative) const
    {
        int64_t count = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(posix + "/" + relative, ec))
            count += entry.is_regular_file() && entry.path().extension() == ".png" ? 1 : 0;
        return count;
    }
};

int gDocumentationFailures = 0;
// The window layer's services with the error box counting instead of showing.
class CountingFailures final : public YGuiServicesStandIn
{
public:
    void ReportError(const YString&, YControl*) override { ++gDocumentationFailures; }
};

void BM_DocumentationEditorPage(benchmark::State& state)
{
    OpenedEditor opened(state);
    YControl* window = opened.window;
    if (window == nullptr)
        return;
    PageFolder folder;
    gDocumentationFailures = 0;
    const YString page = folder.Windows("editor.htm");
    {
        CountingFailures counting;
        for (auto _ : state)
            window->GenerateDocumentation(page);
    }
    if (gDocumentationFailures > 0)
        state.SkipWithError("the page reported a failure");
    state.counters["pictures"] = static_cast<double>(folder.CountFiles("images"));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.posix + "/editor.htm"));
}
BENCHMARK(BM_DocumentationEditorPage)->Unit(benchmark::kMillisecond);

void BM_DocumentationEditorPageTextOnly(benchmark::State& state)
{
    OpenedEditor opened(state);
    YControl* window = opened.window;
    if (window == nullptr)
        return;
    PageFolder folder;
    std::filesystem::create_directories(folder.posix + "/images");
    const YString images = folder.Windows("images");
    YBitmap empty;
    int64_t bytes = 0;
    for (auto _ : state) {
        YMemoryStream page;
        YWriteDocumentationPage(window, page, &empty, images);
        bytes = page.GetSize();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DocumentationEditorPageTextOnly)->Unit(benchmark::kMillisecond);

} // namespace
