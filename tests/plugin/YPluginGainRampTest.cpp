#include "plugin/YPlugin.h"
#include "plugin/YPluginValueTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

YPluginParameterRecord& Gain(YPluginParameterRecord& record, double value, YPluginValueTextFunction function)
{
    record.InitFloat(YString("Gain"), YString("gain"), YString(), -48.0, 48.0, 0.0, YString("{+0.2} dB"), function);
    record.floatValue.value = value;
    return record;
}

TEST(YPluginGainRamp, RampMovesItsStartOnce)
{
    YPluginParameterRecord record;
    Gain(record, 12.0, nullptr);
    float start = -1.0f, increment = -1.0f;
    EXPECT_TRUE(record.GetRamp(400, start, increment));
    EXPECT_EQ(0.0f, start);
    EXPECT_FLOAT_EQ(0.03f, increment);
    EXPECT_FALSE(record.GetRamp(400, start, increment));
    EXPECT_EQ(12.0f, start);
    EXPECT_EQ(0.0f, increment);
    // The second value is what processing reads while it is in use.
    record.floatValue.second = -3.0;
    EXPECT_EQ(12.0, record.GetCurrent());
    record.flags[0] |= YPluginParameterRecord::Flag0SecondValue;
    EXPECT_EQ(-3.0, record.GetCurrent());
}

TEST(YPluginGainRamp, DecibelsRampInTheLinearDomain)
{
    YPluginParameterRecord record;
    float start = 0.0f, increment = 0.0f;
    Gain(record, 6.0, nullptr);
    EXPECT_TRUE(YAudioEffectPlugin::GetGainRamp(record, 100, start, increment, 2.0f));
    EXPECT_FLOAT_EQ(2.0f, start);
    EXPECT_FLOAT_EQ((2.0f * static_cast<float>(std::pow(10.0, 0.3)) - 2.0f) / 100.0f, increment);
    EXPECT_FALSE(YAudioEffectPlugin::GetGainRamp(record, 100, start, increment, 1.0f));
    EXPECT_FLOAT_EQ(static_cast<float>(std::pow(10.0, 0.3)), start);
    // A linear factor ramps as it is; a power value is squared.
    YPluginParameterRecord linear;
    Gain(linear, 0.5, VolumedBValueText).floatValue.rampStart = 1.0;
    EXPECT_TRUE(YAudioEffectPlugin::GetGainRamp(linear, 10, start, increment, 1.0f));
    EXPECT_FLOAT_EQ(1.0f, start);
    EXPECT_FLOAT_EQ(-0.05f, increment);
    YPluginParameterRecord power;
    Gain(power, 0.5, PowerdBValueText).floatValue.rampStart = 0.5;
    EXPECT_FALSE(YAudioEffectPlugin::GetGainRamp(power, 10, start, increment, 1.0f));
    EXPECT_FLOAT_EQ(0.25f, start);
}

// A steady gain answers its factor at once, and moving again ramps from where it was.
TEST(YPluginGainRamp, SteadyAndMovingGainsAlternate)
{
    YPluginParameterRecord record;
    Gain(record, 6.0, nullptr);
    const float up = static_cast<float>(std::pow(10.0, 0.3)), down = static_cast<float>(std::pow(10.0, -0.3));
    struct Step
    {
        double value;
        float scale;
        bool ramps;
        float start, increment;
    };
    const Step steps[] = {{6.0, 1.0f, true, 1.0f, (up - 1.0f) / 8.0f}, {6.0, 2.0f, false, 2.0f * up, 0.0f},
                          {6.0, 1.0f, false, up, 0.0f},  {-6.0, 1.0f, true, up, (down - up) / 8.0f},
                          {-6.0, 0.5f, false, 0.5f * down, 0.0f}, {0.0, 1.0f, true, down, (1.0f - down) / 8.0f},
                          {0.0, 1.0f, false, 1.0f, 0.0f}};
    for (const Step& step : steps) {
        record.floatValue.value = step.value;
        float start = -1.0f, increment = -1.0f;
        EXPECT_EQ(step.ramps, YAudioEffectPlugin::GetGainRamp(record, 8, start, increment, step.scale)) << step.value;
        EXPECT_EQ(step.start, start) << step.value;
        EXPECT_EQ(step.increment, increment) << step.value;
    }
}

TEST(YPluginGainRamp, ApplyingAGainToChannels)
{
    YPluginParameterRecord record;
    Gain(record, 0.0, nullptr);
    std::vector<float> a(4, 1.0f), b(4, 2.0f), out(4, 9.0f), out2(4, 9.0f);
    float* inputs[2] = {a.data(), b.data()};
    float* outputs[2] = {out.data(), out2.data()};
    // Unity copies, adding unity adds.
    YAudioEffectPlugin::ApplyGainParameterTo(record, inputs, outputs, 2, 4, 1.0f, false);
    EXPECT_EQ(a, out);
    EXPECT_EQ(b, out2);
    YAudioEffectPlugin::ApplyGainParameterTo(record, inputs, outputs, 1, 4, 1.0f, true);
    EXPECT_EQ(std::vector<float>(4, 2.0f), out);
    // Only the first channels are touched.
    record.floatValue.value = record.floatValue.rampStart = 20.0;
    YAudioEffectPlugin::ApplyGainParameter(record, inputs, 1, 4, 1.0f);
    EXPECT_FLOAT_EQ(10.0f, a[3]);
    EXPECT_EQ(2.0f, b[0]);
    // A change ramps across the block from the old gain.
    record.floatValue.value = 0.0;
    YAudioEffectPlugin::ApplyGainParameterTo(record, inputs, outputs, 1, 4, 1.0f, false);
    EXPECT_FLOAT_EQ(100.0f, out[0]);
    EXPECT_FLOAT_EQ(10.0f * (10.0f - 9.0f * 3.0f / 4.0f), out[3]);
}

TEST(YPluginGainRamp, ValueTexts)
{
    YPluginParameterRecord record;
    Gain(record, 0.5, PercentValueText);
    YString text;
    EXPECT_EQ(YString("50.0%"), PercentValueText(text, record, YString()));
    EXPECT_TRUE(PercentValueText(text, record, YString("25")).IsEmpty());
    EXPECT_DOUBLE_EQ(0.25, record.floatValue.value);
    VolumedBValueText(text, record, YString("20"));
    EXPECT_DOUBLE_EQ(10.0, record.floatValue.value);
    EXPECT_EQ(YString("20.0 dB"), VolumedBValueText(text, record, YString()));
    PowerdBValueText(text, record, YString("-6"));
    EXPECT_EQ(YString("-6.00 dB"), PowerdBValueText(text, record, YString()));
    record.floatValue.value = 0.0;
    EXPECT_EQ(YString("silence"), VolumedBValueText(text, record, YString()));
}

} // namespace
