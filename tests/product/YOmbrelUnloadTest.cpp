// A host that loads and unloads the plug-in again and again (scanning, opening and closing
// projects) keeps its memory: unloading frees what the library made for the process.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "YOmbrelHosts.h"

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

size_t HeapInUse()
{
    return mallinfo2().uordblks;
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
