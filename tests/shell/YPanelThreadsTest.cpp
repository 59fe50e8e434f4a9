// The parameter panel while audio runs: the effect notifies its automated gain every block
// (write mode) while the GUI thread refreshes the panel and rebuilds the editor.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "YProductHosts.h"
#include "shell/YPluginParameters.h"
#include "support/YGuiTestKit.h"

// The test thread refreshes and rebuilds the panel while a second thread processes blocks without
// pause, both working on the one plugin that the host owns. The final checks and the teardown of
// the editor come only after the audio thread has been joined.
TEST(YPanelThreads, ProcessingWhileThePanelRefreshesAndRebuilds)
{
    YGuiEnvironment gui;
    yproducthosts::Vst2Host host;
    ASSERT_TRUE(host.Ready());
    constexpr int kBlock = 256;
    host.Prepare(48000.0, kBlock);
    YAudioPlugin& plugin = host.Plugin();
    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&plugin);
    ASSERT_NE(adapter, nullptr);
    static_cast<YOmbrelAudioEffectPlugin*>(adapter->GetEffect())->AutomationWrite() = 1;
    ASSERT_TRUE(plugin.CreateEditor());

    std::vector<float> channels[6];
    float* inputs[4];
    float* outputs[2];
    for (int c = 0; c < 6; ++c) {
        // The first four channels are inputs and the last two outputs, so c = 5 fills outputs[1].
        channels[c].assign(kBlock, 0.25f);
        (c < 4 ? inputs[c] : outputs[c - 4]) = channels[c].data();
    }
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        while (!done.load()) {
            host.Process(inputs, outputs, kBlock);
            blocks++;
        }
    });
    // Runs until both 60 passes and 60 blocks are done, so neither thread can finish before the
    // other has worked.
    for (int pass = 0; pass < 60 || blocks.load() < 60; ++pass) {
        if (adapter->parameterPanel != nullptr)
            adapter->parameterPanel->OnEditorTimer();
        plugin.ProcessUpdate();
        if (pass % 15 == 0) {
            // EXPECT rather than ASSERT: returning here would destroy a joinable std::thread,
            // which terminates the process.
            EXPECT_TRUE(plugin.RebuildEditor());
        }
    }
    done = true;
    audio.join();
    ASSERT_NE(adapter->parameterPanel, nullptr);
    adapter->parameterPanel->OnEditorTimer();
    plugin.DestroyEditor();
    EXPECT_EQ(adapter->parameterPanel, nullptr);
}
