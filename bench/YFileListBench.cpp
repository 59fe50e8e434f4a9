// The file list over a folder in the page cache: one fill of 10,000 files with the filter
// "wav" and icons on, the folder listing and the per-file folder check under it, and one
// scroll step with its repaint at 100 and 10,000 files (the cost should follow the rows).
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"
#include "graphics/YBitmap.h"
#include "gui/core/control/YRenderer.h"
#include "gui/lists/YFileListBox.h"
#include "system/YFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A folder of count files "take N.wav" below the temporary folder, removed at the end.
class FileFolder
{
public:
    explicit FileFolder(int64_t count)
    {
        posix_ = std::filesystem::temp_directory_path().string() + "/yfilelistbench-" + std::to_string(getpid()) + "-" +
                 std::to_string(count);
        std::filesystem::create_directories(posix_);
        for (int64_t i = 0; i < count; ++i)
            std::ofstream(posix_ + "/take " + std::to_string(i) + ".wav") << "x";
        path = YString::CopyFromAnsi(("Z:" + posix_).c_str());
    }
    ~FileFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(posix_, ec);
    }
    FileFolder(const FileFolder&) = delete;
    FileFolder& operator=(const FileFolder&) = delete;

    YString path;

private:
    std::string posix_;
};

void BM_FileListFill(benchmark::State& state)
{
    FileFolder folder(state.range(0));
    YControl window(nullptr, YString("window"));
    auto* list = new YFileListBox(&window, YString("files"), false, true);
    YFileFilterList filters;
    filters.Add(YString("Wave"), YString("wav"));
    for (auto _ : state) {
        list->Fill(folder.path, &filters);
        benchmark::DoNotOptimize(list->GetItemCount());
    }
}
BENCHMARK(BM_FileListFill)->Arg(10000)->ArgName("files")->Unit(benchmark::kMillisecond);

void BM_FileListListing(benchmark::State& state)
{
    FileFolder folder(state.range(0));
    YFileFilterList filters;
    filters.Add(YString("Wave"), YString("wav"));
    for (auto _ : state) {
        YStringList names;
        YFile::ListFiles(false, true, folder.path, folder.path, false, names, &filters, nullptr);
        benchmark::DoNotOptimize(names.GetCount());
    }
}
BENCHMARK(BM_FileListListing)->Arg(10000)->ArgName("files")->Unit(benchmark::kMillisecond);

void BM_FileListDirectoryExists(benchmark::State& state)
{
    FileFolder folder(1);
    const YString file = folder.path + YString("/take 0.wav");
    for (auto _ : state)
        benchmark::DoNotOptimize(YFile::DirectoryExists(file));
}
BENCHMARK(BM_FileListDirectoryExists);

void BM_FileListScrollStep(benchmark::State& state)
{
    YTexturedStyle style;
    if (!YBenchLoadDefaultStyle(state, style))
        return;
    FileFolder folder(state.range(0));
    YControl window(nullptr, YString("window"));
    window.style = &style;
    auto* list = new YFileListBox(&window, YString("files"), false, true);
    YFileFilterList filters;
    filters.Add(YString("Wave"), YString("wav"));
    list->Fill(folder.path, &filters);
    list->width = 400;
    list->height = 300;
    list->Arrange();
    YBitmap bitmap(400, 300, false);
    int32_t first = 0;
    bool forward = true;
    for (auto _ : state) {
        if (forward && first + list->visibleCount >= list->GetItemCount())
            forward = false;
        else if (!forward && first == 0)
            forward = true;
        first += forward ? 1 : -1;
        list->SetFirstVisibleIndex(first);
        YControlDrawer drawer(list, &style);
        drawer.SetBitmap(&bitmap);
        drawer.SetClipRectangle({0, 0, list->width - 1, list->height - 1});
        list->PaintBackground(&drawer);
        list->PaintContent(&drawer);
        benchmark::DoNotOptimize(bitmap.PixelAt(100, 100));
    }
}
BENCHMARK(BM_FileListScrollStep)->Arg(100)->Arg(10000)->ArgName("files")->Unit(benchmark::kMicrosecond);

} // namespace
