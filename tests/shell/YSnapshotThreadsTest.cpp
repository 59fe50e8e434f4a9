// Snapshots while audio runs: an audio-like thread sends program changes and learnable MIDI
// with its blocks while the GUI thread switches snapshots, delivers what was posted and
// repaints the editor.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gui/core/control/YControl.h"
#include "platform/vst2/aeffectx.h"
#include "plugin/YPluginWindowServices.h"
#include "plugin/vst2/YAudioPluginVSTAdapter.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "support/YGuiTestKit.h"

namespace {

VstIntPtr VSTCALLBACK QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(YSnapshotThreads, ProgramChangesAndLearnableMIDIWhileTheGuiThreadSwitchesAndRepaints)
{
    YGuiEnvironment gui;
    auto* shell =
        static_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface));
    ASSERT_NE(shell, nullptr);
    YAudioPluginVSTAdapter vst(&QuietHost, shell);
    AEffect* effect = vst.getAeffect();
    constexpr int kBlock = 128;
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    ASSERT_TRUE(shell->CreateEditor());
    auto* editor = dynamic_cast<YControl*>(shell->GetEditor());
    ASSERT_NE(editor, nullptr);
    // The learn deliveries go to the MIDI settings window while it is open.
    struct Learner : YMIDILearnTarget
    {
        void OnControllerLearn(int32_t, int32_t) override { ++controllers; }
        void OnNoteLearn(int32_t, int32_t) override { ++notes; }
        int controllers = 0;
        int notes = 0;
    } learner;
    shell->midiControllers.learnTarget = &learner;

    std::vector<float> channels[6];
    float* inputs[4];
    float* outputs[2];
    for (int c = 0; c < 6; ++c) {
        channels[c].assign(kBlock, 0.25f);
        (c < 4 ? inputs[c] : outputs[c - 4]) = channels[c].data();
    }
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        VstMidiEvent messages[2]{};
        VstEvents* events = reinterpret_cast<VstEvents*>(new char[sizeof(VstEvents) + sizeof(VstEvent*)]);
        events->numEvents = 2;
        events->reserved = 0;
        for (int i = 0; i < 2; ++i) {
            messages[i].type = kVstMidiType;
            messages[i].byteSize = sizeof(VstMidiEvent);
            events->events[i] = reinterpret_cast<VstEvent*>(&messages[i]);
        }
        for (int n = 0; !done.load() || n < 200; ++n) {
            messages[0].midiData[0] = static_cast<char>(0xC0 | (n % 16));
            messages[0].midiData[1] = static_cast<char>(n % 128);
            messages[1].midiData[0] = static_cast<char>(0xB0 | (n % 16));
            messages[1].midiData[1] = static_cast<char>(1 + n % 100);
            messages[1].midiData[2] = static_cast<char>(n % 128);
            effect->dispatcher(effect, effProcessEvents, 0, 0, events, 0.0f);
            effect->processReplacing(effect, inputs, outputs, kBlock);
            blocks.fetch_add(1);
        }
        delete[] reinterpret_cast<char*>(events);
    });
    for (int pass = 0; pass < 200 || blocks.load() < 200; ++pass) {
        if (pass % 3 == 0)
            shell->SelectSnapshot(pass % 8);
        else if (pass % 3 == 1)
            shell->ShowPreviousSnapshot();
        YThePluginWindowServices->ProcessEvents();
        editor->InvalidateControl();
        editor->RepaintNow();
        EXPECT_GE(shell->GetCurrentSnapshot(), 0);
        EXPECT_LT(shell->GetCurrentSnapshot(), YCorvalenAudioEffectPlugin::SnapshotCount);
    }
    done = true;
    audio.join();
    YThePluginWindowServices->ProcessEvents();
    EXPECT_GT(learner.controllers, 0);
    shell->midiControllers.learnTarget = nullptr;
}

} // namespace
