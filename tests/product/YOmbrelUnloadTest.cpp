// A host that loads and unloads the plug-in again and again (scanning, opening and closing
// projects) keeps its memory: unloading frees what the library made for the process.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "YOmbrelHosts.h"
#include "platform/vst3/iplugview.h"

namespace {

using namespace YOmbrelHosts;

// Oversampled by 2 with the linear-phase filters: the run that makes the most.
const std::string kOversampled = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<settings upsampling=\"2\" hqupsampling=\"1\"/>";

// One load, create, process, destroy and unload through each entry.
void Entries()
{
    {
        const Library library(YOMBREL_PLUGIN_PATH);
        ASSERT_NE(library.handle, nullptr) << ::dlerror();
        Vst2Instance instance(library);
        ASSERT_NE(instance.effect, nullptr);
        instance.Prepare(48000.0, 512);
        ASSERT_TRUE(instance.SetChunk(std::vector<uint8_t>(kOversampled.begin(), kOversampled.end())));
        Buffers buffers;
        for (int b = 0; b < 4; ++b)
            instance.Process(buffers, 512);
    }
    {
        const Library library(YOMBREL_VST3_PLUGIN_PATH);
        ASSERT_NE(library.handle, nullptr) << ::dlerror();
        Vst3Instance instance(library);
        ASSERT_TRUE(instance.Ready());
        ASSERT_TRUE(instance.Prepare(48000.0, 512));
        ASSERT_TRUE(instance.SetState(std::vector<uint8_t>(kOversampled.begin(), kOversampled.end())));
        Buffers buffers;
        for (int b = 0; b < 4; ++b)
            instance.Process(buffers, 512);
    }
}

// On a thread of its own, as hosts scan and load plug-ins; then the library must be gone.
void Cycle()
{
    std::thread(Entries).join();
    for (const char* path : {YOMBREL_PLUGIN_PATH, YOMBREL_VST3_PLUGIN_PATH}) {
        void* still = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
        if (still != nullptr)
            ::dlclose(still);
        ASSERT_EQ(still, nullptr) << path << " stays loaded";
    }
}

// The heap's bytes in use. The C library counts the freed chunks that a thread keeps cached
// for reuse (up to 1040 bytes, a few of each size) as in use; holding more of every cached size
// than the cache keeps empties it, and the held chunks are taken off again.
size_t HeapInUse()
{
    constexpr size_t kEach = 32;
    constexpr size_t kSizes = 64; // chunks of 32 to 1040 bytes, by 16
    static void* held[kEach * kSizes];
    size_t heldBytes = 0;
    for (size_t i = 0; i < kEach * kSizes; ++i) {
        held[i] = std::malloc(24 + 16 * (i % kSizes));
        heldBytes += malloc_usable_size(held[i]) + sizeof(size_t); // with the chunk's header
    }
    const size_t inUse = mallinfo2().uordblks;
    for (void* chunk : held)
        std::free(chunk);
    // Under a sanitizer the heap is its own and the C library's figure stays 0.
    return inUse > heldBytes ? inUse - heldBytes : 0;
}

// Whether the file is mapped into this process.
bool Mapped(const std::string& path)
{
    const std::string file = std::filesystem::canonical(path).string();
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0)
            return true;
    return false;
}

// Any value that is none of the plug-in's windows: the plug-in makes it a host window.
void* HostWindow()
{
    static char window;
    return &window;
}

// How the host's visit to the editor ends: opened, idled and closed, or made (its size asked
// for) and then refused (VST 2: no window given; VST 3: an X window without a run loop).
enum class Visit
{
    Opened,
    Refused
};

void VisitEditor(Vst2Instance& instance, Visit visit)
{
    ERect* rect = nullptr;
    ASSERT_NE(instance.Dispatch(effEditGetRect, 0, 0, &rect), 0);
    ASSERT_NE(rect, nullptr);
    ASSERT_GT(rect->right - rect->left, 0);
    if (visit == Visit::Refused) {
        ASSERT_EQ(instance.Dispatch(effEditOpen, 0, 0, nullptr), 0);
        return;
    }
    ASSERT_NE(instance.Dispatch(effEditOpen, 0, 0, HostWindow()), 0);
    for (int i = 0; i < 4; ++i)
        instance.Dispatch(effEditIdle);
    instance.Dispatch(effEditClose);
}

void VisitEditor(Vst3Instance& instance, Visit visit)
{
    using namespace Steinberg;
    IPlugView* view = instance.controller->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    host::PlugFrame frame;
    view->setFrame(&frame);
    ViewRect rect;
    EXPECT_EQ(view->getSize(&rect), kResultOk);
    EXPECT_GT(rect.getWidth(), 0);
    if (visit == Visit::Refused) {
        EXPECT_NE(view->attached(HostWindow(), kPlatformTypeX11EmbedWindowID), kResultOk);
    } else {
        EXPECT_EQ(view->attached(HostWindow(), kPlatformTypeHWND), kResultOk);
        view->removed();
    }
    view->setFrame(nullptr);
    view->release();
}

// One load, an editor visit and an unload through the entry of format; after it the library
// is no longer mapped.
void EditorCycle(bool vst3, Visit visit)
{
    const char* path = vst3 ? YOMBREL_VST3_PLUGIN_PATH : YOMBREL_PLUGIN_PATH;
    {
        const Library library(path);
        ASSERT_NE(library.handle, nullptr) << ::dlerror();
        if (vst3) {
            Vst3Instance instance(library);
            ASSERT_TRUE(instance.Ready());
            ASSERT_NO_FATAL_FAILURE(VisitEditor(instance, visit));
        } else {
            Vst2Instance instance(library);
            ASSERT_NE(instance.effect, nullptr);
            ASSERT_NO_FATAL_FAILURE(VisitEditor(instance, visit));
        }
    }
    ASSERT_FALSE(Mapped(path)) << path << " stays mapped";
}

} // namespace

TEST(YOmbrelUnload, RepeatedLoadsAndUnloadsKeepTheHeapFlat)
{
    // The first cycles settle what the process keeps for good (the loader's own records).
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    const size_t settled = HeapInUse();
    for (int i = 0; i < 95; ++i)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    const size_t after = HeapInUse();
    std::printf("heap in use after 5 cycles %zu bytes, after 100 %zu bytes\n", settled, after);
    // Under a sanitizer the heap is its own and this figure stays 0; LeakSanitizer then checks
    // at exit instead.
    EXPECT_LE(after, settled + 64 * 1024) << "grew by " << (after - settled) / 95 << " bytes a cycle";
}

// Hosts open the editor of a plug-in they unload later, or fail to open it: each unload still
// takes the library out of the process, and what the editor made for the process (the
// virtual desktop, its screen, the GDI objects, the threads' queues) goes with it.
TEST(YOmbrelUnload, EveryUnloadAfterAnEditorUnmapsTheLibraryAndKeepsTheHeapFlat)
{
    // Every fifth round, an editor that was made and refused before the one that opens.
    const auto round = [](int number) {
        for (const bool vst3 : {false, true}) {
            SCOPED_TRACE(std::string(vst3 ? "VST 3" : "VST 2") + ", round " + std::to_string(number));
            if (number % 5 == 0) {
                ASSERT_NO_FATAL_FAILURE(EditorCycle(vst3, Visit::Refused));
            }
            ASSERT_NO_FATAL_FAILURE(EditorCycle(vst3, Visit::Opened));
        }
    };
    // The first rounds settle what the process keeps for good.
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(round(i));
    const size_t settled = HeapInUse();
    // 100 editors opened in all, 50 of each format, and 20 refused.
    for (int i = 5; i < 50; ++i)
        ASSERT_NO_FATAL_FAILURE(round(i));
    const size_t after = HeapInUse();
    std::printf("heap in use after 5 rounds %zu bytes, after 50 %zu bytes\n", settled, after);
    EXPECT_LE(after, settled + 16 * 1024) << "grew by " << (after - settled) / 45 << " bytes a round";
}
