// The editor bar's "Bypass" and "!" buttons of the product's plug-in.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "plugin/ParameterMainBase.h"
#include "plugin/YPluginParameterRecord.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

namespace {

std::unique_ptr<YCorvalenAudioEffectPlugin> MakeShell()
{
    return std::unique_ptr<YCorvalenAudioEffectPlugin>(
        static_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)));
}

struct Blocks
{
    static constexpr int N = 128;
    std::vector<float> buffers[4];
    float* inputs[YAudioPlugin::SlotCount] = {};
    float* outputs[YAudioPlugin::SlotCount] = {};

    Blocks()
    {
        for (auto& buffer : buffers)
            buffer.assign(N, 0.25f);
        inputs[0] = buffers[0].data();
        inputs[1] = buffers[1].data();
        outputs[0] = buffers[2].data();
        outputs[1] = buffers[3].data();
    }
    void Run(YAudioPlugin& plugin) { plugin.ProcessBlock(inputs, outputs, N, true); }
};

// The product ramps none of its parameters: its first one is made a ramped one.
void RampTheFirstRecord(YCorvalenAudioEffectPlugin& shell)
{
    ParameterBase* parameter = nullptr;
    for (int32_t record = 0; record < 1000 && parameter == nullptr; ++record)
        parameter = shell.parameterTable.Find(record);
    ASSERT_NE(parameter, nullptr);
    ASSERT_NE(parameter->record, nullptr);
    parameter->record->flags[0] |= YPluginParameterRecord::Flag0Interpolated;
    shell.RebuildParameterIndex();
    ASSERT_GT(shell.interpolatedEntries.GetCount(), 0);
}

// The first ramped parameter moved away from its value: the next block would ramp.
int32_t MoveAnInterpolatedParameter(YCorvalenAudioEffectPlugin& shell)
{
    if (shell.interpolatedEntries.GetCount() == 0)
        return -1;
    const int32_t index = shell.interpolatedEntries[0];
    const double value = shell.GetParameter(index);
    shell.SetParameter(index, value < 0.5 ? value + 0.4 : value - 0.4, true);
    return index;
}

TEST(YEditorBar, ResetWhileAudioRunsStartsTheNextBlockAtTheCurrentValues)
{
    // Without the reset, the moved parameter ramps in the next block.
    auto control = MakeShell();
    ASSERT_NE(control, nullptr);
    RampTheFirstRecord(*control);
    control->SetSampleRate(48000.0);
    control->SetChannelCounts(2, 2);
    Blocks blocks;
    blocks.Run(*control);
    ASSERT_GE(MoveAnInterpolatedParameter(*control), 0) << "the product has no ramped parameter";
    EXPECT_EQ(control->InterpolationPrepare(Blocks::N), 1);

    auto shell = MakeShell();
    RampTheFirstRecord(*shell);
    shell->SetSampleRate(48000.0);
    shell->SetChannelCounts(2, 2);
    std::atomic<bool> done{false};
    std::atomic<int> count{0};
    std::thread audio([&] {
        Blocks own;
        while (!done.load()) {
            own.Run(*shell);
            count.fetch_add(1);
        }
    });
    while (count.load() < 3)
        std::this_thread::yield();
    // Clicks while blocks run wait for the block and never block the audio thread for long.
    for (int i = 0; i < 3; ++i)
        shell->OnResetClicked();
    done = true;
    audio.join();

    const int32_t index = MoveAnInterpolatedParameter(*shell);
    ASSERT_GE(index, 0);
    shell->OnResetClicked();
    ASSERT_GT(shell->interpolatedEntries.GetCount(), 0);
    EXPECT_EQ(shell->InterpolationPrepare(Blocks::N), 0);
    // The ramps start from the value as it stands.
    const YAudioPlugin::InterpolationEntry& entry = shell->interpolationEntries[index];
    EXPECT_EQ(entry.previous, shell->GetInterpolatedValue(entry));
    EXPECT_EQ(shell->InterpolationPrepare(Blocks::N), 0);
}

class BypassRecorder : public YAudioPluginAdapter
{
public:
    void SendAutomation(int32_t, double) override {}
    void GenerateMIDIEvent(int32_t, const uint8_t[4]) override {}
    void SendBypassAutomation(bool on) override { sent.push_back(on); }
    std::vector<bool> sent;
};

TEST(YEditorBar, BypassTellsTheHostTheBypassState)
{
    auto shell = MakeShell();
    shell->OnBypassClicked(); // without a host adapter: nothing
    BypassRecorder host;
    shell->adapter = &host;
    shell->bypass = 1;
    shell->OnBypassClicked();
    shell->bypass = 0;
    shell->OnBypassClicked();
    EXPECT_EQ(host.sent, (std::vector<bool>{true, false}));
    shell->adapter = nullptr;
}

} // namespace
