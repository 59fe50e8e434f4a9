#include "dsp/YADSR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "system/YSync.h"

namespace {

void Set(YADSR& adsr, double delay, double attack, double hold, double decay, double sustain, double release)
{
    adsr.Settings[YADSR::Delay] = delay;
    adsr.Settings[YADSR::Attack] = attack;
    adsr.Settings[YADSR::Hold] = hold;
    adsr.Settings[YADSR::Decay] = decay;
    adsr.Settings[YADSR::Sustain] = sustain;
    adsr.Settings[YADSR::Release] = release;
}

std::vector<double> Xs(const YEnvelope& e)
{
    std::vector<double> xs;
    for (int32_t i = 0; i < e.GetCount(); ++i)
        xs.push_back(e[i].x);
    return xs;
}

std::vector<double> Ys(const YEnvelope& e)
{
    std::vector<double> ys;
    for (int32_t i = 0; i < e.GetCount(); ++i)
        ys.push_back(e[i].y);
    return ys;
}

TEST(YADSR, StandardShapePoints)
{
    YADSR adsr;
    Set(adsr, 0, 1, 0, 1, 0.5, 1);
    adsr.Update();
    EXPECT_EQ(Xs(adsr.Shape), (std::vector<double>{0, 1, 2, 2.05, 3.05}));
    EXPECT_EQ(Ys(adsr.Shape), (std::vector<double>{0, 1, 0.5, 0.5, 0}));
    EXPECT_EQ(adsr.ReleaseEnd, adsr.Shape.MaxX);
    EXPECT_EQ(adsr.Shape.MinX, 0);
    EXPECT_EQ(adsr.Computer.GetValue(2.02), 0.5);
    EXPECT_EQ(adsr.Computer.GetValue(adsr.ReleaseEnd + 1), 0.0);

    // Sustain 1: no decay point; a hold below 1e-20 after scaling: no hold point.
    Set(adsr, 0.5, 1, 1e-21, 1, 1, 1);
    adsr.Update();
    EXPECT_EQ(Xs(adsr.Shape), (std::vector<double>{0, 0.5, 1.5, 2.55, 3.55}));
    EXPECT_EQ(Ys(adsr.Shape), (std::vector<double>{0, 0, 1, 1, 0}));
}

TEST(YADSR, PointsCarryTheirCurvesAndSmoothing)
{
    YADSR adsr;
    Set(adsr, 1, 1, 1, 1, 0.25, 1);
    adsr.Settings[YADSR::Smoothing] = 0.3;
    adsr.Settings[YADSR::AttackShape] = 0.4;
    adsr.Settings[YADSR::DecayShape] = -0.2;
    adsr.Settings[YADSR::ReleaseShape] = 0.6;
    adsr.Settings[YADSR::TimeScale] = 2;
    adsr.Update();
    const YEnvelope& e = adsr.Shape;
    ASSERT_EQ(e.GetCount(), 7);
    EXPECT_EQ(Xs(e), (std::vector<double>{0, 2, 4, 6, 8, 8.1, 10.1}));
    const double c[] = {-0.4, -0.4, -0.2, -0.2, 0, 0.6, 0};
    const double left[] = {0, 0.3, 0.3, 0.3, 0.3, 0, 0};
    const double right[] = {0, 0.3, 0.3, 0.3, 0, 0, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(e[i].c, c[i]) << i;
        EXPECT_EQ(e[i].SmoothX1, left[i]) << i;
        EXPECT_EQ(e[i].SmoothX2, right[i]) << i;
        EXPECT_EQ(e[i].Flags, 0);
        EXPECT_EQ(e[i].Type, 1);
    }
    // The smoothed peak stays below 1 and the curve stays inside 0..1.
    std::vector<float> out(1000);
    adsr.Computer.RenderFloat(out.data(), 0, 0.0101, 1000);
    for (float v : out) {
        EXPECT_GE(v, -1e-6f);
        EXPECT_LE(v, 1.0f + 1e-6f);
    }
}

TEST(YADSR, ZeroTimeScaleCollapsesSafely)
{
    YADSR adsr;
    Set(adsr, 1, 1, 1, 1, 0.5, 1);
    adsr.Settings[YADSR::TimeScale] = 0;
    adsr.Update();
    EXPECT_EQ(adsr.ReleaseEnd, 0);
    std::vector<float> out(8);
    adsr.Computer.RenderFloat(out.data(), -0.5, 0.25, 8);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[7], 0.0f);
}

TEST(YADSR, CustomModeScalesTheReleaseToTheAttackEnd)
{
    YADSR adsr;
    adsr.Custom = true;
    adsr.Settings[YADSR::Attack] = 2;
    adsr.Settings[YADSR::Release] = 1;
    adsr.CustomAttackShape.Points.Add(new YEnvelopePoint(0, 0, 0));
    adsr.CustomAttackShape.Points.Add(new YEnvelopePoint(1, 0.8, 0));
    adsr.CustomReleaseShape.Points.Add(new YEnvelopePoint(0, 1, 0));
    adsr.CustomReleaseShape.Points.Add(new YEnvelopePoint(0.5, 0.5, 0));
    adsr.CustomReleaseShape.Points.Add(new YEnvelopePoint(1, 0, 0));
    YLock lock;
    adsr.Lock = &lock;
    adsr.Update();
    EXPECT_EQ(adsr.AttackEnd, 2);
    EXPECT_EQ(adsr.SustainEnd, 2.05);
    EXPECT_EQ(adsr.ReleaseEnd, 3.05);
    const YEnvelope& e = adsr.Shape;
    EXPECT_EQ(e.MaxX, 3.05);
    ASSERT_EQ(e.GetCount(), 5);
    EXPECT_EQ(Xs(e), (std::vector<double>{0, 2, 2.05, 2.55, 3.05}));
    EXPECT_EQ(e[2].y, 0.8);
    EXPECT_DOUBLE_EQ(e[3].y, 0.4);
    EXPECT_EQ(e[4].y, 0);
    EXPECT_DOUBLE_EQ(adsr.Computer.GetValue(2.02), 0.8);
    // The drawn shapes themselves are untouched.
    EXPECT_EQ(adsr.CustomReleaseShape[1].x, 0.5);
    EXPECT_EQ(adsr.CustomReleaseShape[1].y, 0.5);
}

} // namespace
