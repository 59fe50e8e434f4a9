#include "dsp/YADSR.h"

#include <cmath>

#include "system/YSync.h"

namespace {

constexpr double kSustainLength = 0.05;

void AddPoint(YEnvelope& shape, double x, double y, double c, double smoothLeft, double smoothRight)
{
    YEnvelopePoint* point = new YEnvelopePoint(x, y, c);
    point->Flags = 0;
    point->Type = 1;
    point->SmoothingType = 0;
    point->SmoothX1 = smoothLeft;
    point->SmoothX2 = smoothRight;
    shape.Points.Add(point);
}

// Scales the x range and every point's x by k.
void ScaleX(YEnvelope& envelope, double k)
{
    envelope.MinX *= k;
    envelope.MaxX *= k;
    for (YEnvelopePoint* point : envelope.Points)
        point->x *= k;
}

} // namespace

void YADSR::Update()
{
    YLockGuard guard(Lock, -1);
    const double s = Settings[TimeScale];
    if (Custom)
        BuildCustom(s);
    else
        BuildStandard(s);
    Computer.Compute(Shape);
}

void YADSR::BuildStandard(double s)
{
    DelayEnd = s * Settings[Delay];
    AttackEnd = DelayEnd + s * Settings[Attack];
    HoldEnd = AttackEnd + s * Settings[Hold];
    DecayEnd = HoldEnd + s * Settings[Decay];
    SustainEnd = DecayEnd + kSustainLength * s;
    ReleaseEnd = SustainEnd + s * Settings[Release];

    const double smoothing = Settings[Smoothing];
    const double attackCurve = -Settings[AttackShape];
    const double sustain = Settings[Sustain];
    Shape.Points.Clear();
    AddPoint(Shape, 0.0, 0.0, attackCurve, 0.0, 0.0);
    if (DelayEnd > 0.0)
        AddPoint(Shape, DelayEnd, 0.0, attackCurve, smoothing, smoothing);
    AddPoint(Shape, AttackEnd, 1.0, Settings[DecayShape], smoothing, smoothing);
    if (HoldEnd - 1e-20 > AttackEnd)
        AddPoint(Shape, HoldEnd, 1.0, Settings[DecayShape], smoothing, smoothing);
    if (std::fabs(sustain - 1.0) >= 1e-50)
        AddPoint(Shape, DecayEnd, sustain, 0.0, smoothing, 0.0);
    AddPoint(Shape, SustainEnd, sustain, Settings[ReleaseShape], 0.0, 0.0);
    AddPoint(Shape, ReleaseEnd, 0.0, 0.0, 0.0, 0.0);
    Shape.MinX = 0.0;
    Shape.MaxX = ReleaseEnd;
}

void YADSR::BuildCustom(double s)
{
    DelayEnd = 0.0;
    AttackEnd = s * Settings[Attack];
    HoldEnd = AttackEnd;
    DecayEnd = AttackEnd;
    SustainEnd = AttackEnd + kSustainLength * s;
    ReleaseEnd = SustainEnd + s * Settings[Release];

    Shape = CustomAttackShape;
    ScaleX(Shape, AttackEnd);
    Shape.MinX = 0.0;
    Shape.MaxX = ReleaseEnd;

    YEnvelope release(CustomReleaseShape);
    ScaleX(release, s * Settings[Release]);
    for (YEnvelopePoint* point : release.Points)
        point->x += SustainEnd;
    if (Shape.GetCount() > 0 && release.GetCount() > 0) {
        const double w = release[0].y;
        if (std::fabs(w) >= 1e-50) {
            const double a = Shape[Shape.GetCount() - 1].y / w;
            release.MinY *= a;
            release.MaxY *= a;
            for (YEnvelopePoint* point : release.Points)
                point->y *= a;
        }
    }
    release.NormaliseY();
    for (const YEnvelopePoint* point : release.Points)
        Shape.Points.Add(new YEnvelopePoint(*point));
    Shape.Validate();
}
