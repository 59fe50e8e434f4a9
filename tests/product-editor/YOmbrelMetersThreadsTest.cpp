// The audio thread feeds the product editor's meters while the GUI thread runs the display step
// and rebuilds the panel: the slots and the panel change only under the effect's lock, and a
// row is never fed after its deletion (run under ThreadSanitizer and AddressSanitizer).
#include <gtest/gtest.h>

#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "support/YGuiTestKit.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

TEST(YOmbrelMetersThreadsTest, FeedingRacesNeitherTheDisplayStepNorAPanelRebuild)
{
    YGuiEnvironment gui;
    YAudioPlugin* plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
    ASSERT_TRUE(plugin->CreateEditor());
    plugin->OnEditorCreated();
    plugin->SetEditorOpen(true);
    plugin->SetSampleRate(48000.0);
    plugin->SetChannelCounts(2, 2);
    plugin->InitProcessing();

    constexpr int32_t n = 256;
    std::atomic<bool> stop{false};
    std::atomic<int32_t> blocks{0};
    std::thread audio([&] {
        std::vector<float> buffers[4];
        for (auto& buffer : buffers)
            buffer.assign(n, 0.0f);
        for (int32_t b = 0; !stop.load(std::memory_order_relaxed); ++b) {
            for (int32_t i = 0; i < n; ++i)
                buffers[0][i] = buffers[1][i] = static_cast<float>(0.5 * std::sin(0.05 * (b * n + i)));
            float* inputs[YAudioPlugin::SlotCount] = {buffers[0].data(), buffers[1].data()};
            float* outputs[YAudioPlugin::SlotCount] = {buffers[2].data(), buffers[3].data()};
            plugin->ProcessBlock(inputs, outputs, n, true);
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });
    for (int32_t round = 0; round < 6; ++round) {
        const int32_t start = blocks.load(std::memory_order_relaxed);
        for (int32_t frame = 0; frame < 20 || blocks.load(std::memory_order_relaxed) < start + 4; ++frame) {
            plugin->ProcessUpdate();
            std::this_thread::yield();
        }
        if (round % 2 == 1)
            plugin->SetEditorOpen(false);
        else
            plugin->SetEditorOpen(true);
        ASSERT_TRUE(plugin->RebuildEditor());
    }
    stop.store(true);
    audio.join();
    EXPECT_GT(blocks.load(), 0);
    delete plugin;
}
