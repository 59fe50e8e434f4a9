#include "dsp/YEnvelopeComputer.h"

#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "core/YObject.h"
#include "dsp/YCPUFeatures.h"
#include "dsp/YEnvelope.h"
#include "dsp/YSSEKernels.h"

namespace {

constexpr double kFar = 1.7e308;
constexpr double kEqual = 1e-50;
constexpr double kFlat = 1e-20;
constexpr double kJump = 1e-8;

// Per-sample values, x advanced by addition.
template <class Out, class F>
void RenderEach(Out* out, double x, double dx, int32_t n, F value)
{
    for (int32_t i = 0; i < n; ++i) {
        out[i] = static_cast<Out>(value(x));
        x += dx;
    }
}

template <class Out>
void Fill(Out* out, int32_t n, double value)
{
    const Out v = static_cast<Out>(value);
    for (int32_t i = 0; i < n; ++i)
        out[i] = v;
}

// A count of samples from a double that may be huge, negative or NaN: clamped to lo..hi.
int32_t ClampCount(double count, int32_t lo, int32_t hi)
{
    if (!(count >= lo))
        return lo;
    if (count >= hi)
        return hi;
    return static_cast<int32_t>(count);
}

// Runs of constant values for the stepped items: step k covers [start + k w, start + (k+1) w).
template <class Out, class Level>
void RenderSteps(Out* out, double x, double dx, int32_t n, double start, double width, double invWidth, Level level)
{
    int32_t done = 0;
    while (done < n) {
        const double k = std::trunc((x - start) * invWidth);
        const int32_t run = ClampCount(std::trunc((start + (k + 1.0) * width - x) / dx) + 1.0, 1, n - done);
        Fill(out + done, run, level(k));
        done += run;
        x += dx * run;
    }
}

// The polynomial kernels by output type.
void SseQuadratic(const double* q, float* out, double x0, double dx, int32_t n)
{
    YSseQuadraticF(q, out, &x0, &dx, n);
}
void SseQuadratic(const double* q, double* out, double x0, double dx, int32_t n)
{
    YSseQuadraticD(q, out, &x0, &dx, n);
}
void SseCubic(const double* c, float* out, double x0, double dx, int32_t n)
{
    YSseCubicF(c, out, &x0, &dx, n);
}
void SseCubic(const double* c, double* out, double x0, double dx, int32_t n)
{
    YSseCubicD(c, out, &x0, &dx, n);
}
void SseQuartic(const double* c, float* out, double x0, double dx, int32_t n)
{
    YSseQuarticF(c, out, &x0, &dx, n);
}
void SseQuartic(const double* c, double* out, double x0, double dx, int32_t n)
{
    YSseQuarticD(c, out, &x0, &dx, n);
}
void SseBezier(const double* q, const double* p, float* out, double x0, double dx, int32_t n)
{
    YSseBezierF(q, p, out, &x0, &dx, n);
}
void SseBezier(const double* q, const double* p, double* out, double x0, double dx, int32_t n)
{
    YSseBezierD(q, p, out, &x0, &dx, n);
}

void ThrowInvalidType()
{
    throw YException(YString(), YString("Invalid control point type."), 0);
}

} // namespace

// --- segments ---

template <class Out>
void YQuadraticSegment::Render(Out* out, double x0, double dx, int32_t n) const
{
    RenderEach(out, x0, dx, n, [this](double x) { return GetValue(x); });
}

void YCubicSegment::Init(double x0, double y0, double s0, double x1, double y1, double s1)
{
    const double w = x1 - x0;
    const double h = y1 - y0;
    const double d = (3.0 * h - w * (2.0 * s0 + s1)) / (w * w);
    const double b = (h - w * w * d - w * s0) / (w * w * w);
    c[0] = b;
    c[1] = d - 3.0 * b * x0;
    c[2] = s0 - 2.0 * d * x0 + 3.0 * b * x0 * x0;
    c[3] = y0 - s0 * x0 + d * x0 * x0 - b * x0 * x0 * x0;
}

template <class Out>
void YCubicSegment::Render(Out* out, double x0, double dx, int32_t n) const
{
    RenderEach(out, x0, dx, n, [this](double x) { return GetValue(x); });
}

void YQuarticSegment::MapToSegment(YPointD p, YPointD o, const double* pt)
{
    // t = a x + b; expand sum pt[k] t^k by the powers of (a x + b).
    const double a = 1.0 / (o.x - p.x);
    const double b = -p.x * a;
    double inX[5] = {}; // lowest power first
    double power[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k <= 4; ++k) {
        for (int j = 0; j <= k; ++j)
            inX[j] += pt[k] * power[j];
        // power *= (a x + b)
        for (int j = k + 1; j >= 1 && j <= 4; --j)
            power[j] = power[j] * b + power[j - 1] * a;
        power[0] *= b;
    }
    const double h = o.y - p.y;
    for (int j = 0; j <= 4; ++j)
        c[4 - j] = h * inX[j];
    c[4] += p.y;
}

template <class Out>
void YQuarticSegment::Render(Out* out, double x0, double dx, int32_t n) const
{
    RenderEach(out, x0, dx, n, [this](double x) { return GetValue(x); });
}

void YBezierSegment::Init(YPointD s, YPointD c, YPointD e)
{
    q[0] = s.y - 2.0 * c.y + e.y;
    q[1] = 2.0 * (c.y - s.y);
    q[2] = s.y;
    const double g = s.x - 2.0 * c.x + e.x;
    Linear = std::fabs(g) < 1e-10;
    if (Linear) {
        const double h = 1.0 / (e.x - s.x);
        const double m = -s.x;
        const double q0 = h * h * q[0];
        const double q1 = h * q[1] + 2.0 * m * q0;
        const double q2 = q[2] + q0 * m * m + h * q[1] * m;
        q[0] = q0;
        q[1] = q1;
        q[2] = q2;
        return;
    }
    p[0] = (s.x - c.x) / g;
    p[1] = c.x * c.x - s.x * e.x;
    p[2] = g;
    p[3] = 1.0 / g;
}

double YBezierSegment::GetValue(double x) const
{
    double u = x;
    if (!Linear) {
        const double inner = x * p[2] + p[1];
        // As the kernel's maximum: a NaN or a negative gives 0.
        u = std::sqrt(inner > 0.0 ? inner : 0.0) * p[3] + p[0];
    }
    return (u * q[1] + q[2]) + (u * u) * q[0];
}

template <class Out>
void YBezierSegment::Render(Out* out, double x0, double dx, int32_t n) const
{
    RenderEach(out, x0, dx, n, [this](double x) { return GetValue(x); });
}

// --- items ---

using C = YEnvelopeComputer;

// Both render overrides of an item from one body, generic in the output type.
#define Y_ENVELOPE_ITEM_RENDERS(ItemName, body)                                        \
    void C::ItemName::RenderFloat(float* out, double x0, double dx, int32_t n) const   \
    {                                                                                  \
        body;                                                                          \
    }                                                                                  \
    void C::ItemName::RenderDouble(double* out, double x0, double dx, int32_t n) const \
    {                                                                                  \
        body;                                                                          \
    }

void C::ItemConstant::RenderFloat(float* out, double, double, int32_t n) const
{
    Fill(out, n, Value);
}

void C::ItemConstant::RenderDouble(double* out, double, double, int32_t n) const
{
    Fill(out, n, Value);
}

C::ItemLinear::ItemLinear(YPointD p, YPointD o) : Item(o.x)
{
    K = (o.y - p.y) / (o.x - p.x);
    B = p.y - K * p.x;
}

namespace {
template <class Out>
void RenderLinear(Out* out, double x0, double dx, int32_t n, double k, double b)
{
    double v = k * x0 + b;
    const double step = k * dx;
    for (int32_t i = 0; i < n; ++i) {
        out[i] = static_cast<Out>(v);
        v += step;
    }
}
} // namespace

Y_ENVELOPE_ITEM_RENDERS(ItemLinear, RenderLinear(out, x0, dx, n, K, B))

C::ItemQuadratic::ItemQuadratic(YPointD p, YPointD o, double c) : Item(o.x)
{
    const double w = o.x - p.x;
    const double h = o.y - p.y;
    const double s = (h / w) * (1.0 - c);
    const double q = (h - s * w) / (w * w);
    Segment.q[0] = q;
    Segment.q[1] = s - 2.0 * q * p.x;
    Segment.q[2] = p.y - s * p.x + q * p.x * p.x;
}

Y_ENVELOPE_ITEM_RENDERS(ItemQuadratic, Segment.Render(out, x0, dx, n))

Y_ENVELOPE_ITEM_RENDERS(ItemQuadraticSSE, SseQuadratic(Segment.q, out, x0, dx, n))

void C::ItemFourthOrder::ShapeOf(double c, double* pt)
{
    pt[0] = 0.0;
    if (c > 0.0) {
        pt[1] = 1.0 - c;
        pt[2] = 0.0;
        pt[3] = 0.0;
    } else {
        pt[1] = 1.0 - 3.0 * c;
        pt[2] = 6.0 * c;
        pt[3] = -4.0 * c;
    }
    pt[4] = c;
}

C::ItemFourthOrder::ItemFourthOrder(YPointD p, YPointD o, double c) : Item(o.x)
{
    double pt[5];
    ShapeOf(c, pt);
    Segment.MapToSegment(p, o, pt);
}

double C::ItemFourthOrder::GetSlopeLeft(double x) const
{
    const double* k = Segment.c;
    return 4.0 * k[0] * x * x * x + 3.0 * k[1] * x * x + 2.0 * k[2] * x + k[3];
}

Y_ENVELOPE_ITEM_RENDERS(ItemFourthOrder, Segment.Render(out, x0, dx, n))

Y_ENVELOPE_ITEM_RENDERS(ItemFourthOrderSSE, SseQuartic(Segment.c, out, x0, dx, n))

C::ItemDouble::ItemDouble(YPointD p, YPointD o, double c) : Item(o.x)
{
    const YPointD m{(p.x + o.x) * 0.5, (p.y + o.y) * 0.5};
    double pt[5];
    ItemFourthOrder::ShapeOf(c, pt);
    First.MapToSegment(p, m, pt);
    ItemFourthOrder::ShapeOf(-c, pt);
    Second.MapToSegment(m, o, pt);
    Split = m.x;
}

template <class Out>
void C::ItemDouble::RenderTo(Out* out, double x0, double dx, int32_t n) const
{
    int32_t head = 0;
    if (x0 < Split) {
        head = ClampCount(std::trunc((Split - x0) / dx) + 1.0, 0, n);
        SseQuartic(First.c, out, x0, dx, head);
    }
    if (head < n)
        SseQuartic(Second.c, out + head, x0 + head * dx, dx, n - head);
}

Y_ENVELOPE_ITEM_RENDERS(ItemDouble, RenderTo(out, x0, dx, n))

C::ItemExponencial::ItemExponencial(YPointD p, YPointD o, double c) : Item(o.x)
{
    NegStartX = -p.x;
    InvWidth = 1.0 / (o.x - p.x);
    StartY = p.y;
    Height = o.y - p.y;
    K = std::exp(3.0 * c);
    InvK = 1.0 / K;
}

double C::ItemExponencial::GetValue(double x) const
{
    // Before its start the curve holds its start: a negative base has no real power.
    double t = (x + NegStartX) * InvWidth;
    t = t > 0.0 ? t : 0.0;
    const double inner = 1.0 - std::pow(t, K);
    return StartY + Height * (1.0 - std::pow(inner > 0.0 ? inner : 0.0, InvK));
}

Y_ENVELOPE_ITEM_RENDERS(ItemExponencial, RenderEach(out, x0, dx, n, [this](double x) { return GetValue(x); }))

C::ItemBezier::ItemBezier(YPointD p, YPointD o, double cx, double c) : Item(o.x)
{
    const YPointD control{p.x + (o.x - p.x) * (cx + 1.0) / 2.0, p.y + (o.y - p.y) * (c + 1.0) / 2.0};
    Segment.Init(p, control, o);
}

C::ItemBezier::ItemBezier(double end, YPointD s, YPointD c, YPointD e) : Item(end)
{
    Segment.Init(s, c, e);
}

Y_ENVELOPE_ITEM_RENDERS(ItemBezier, Segment.Render(out, x0, dx, n))

Y_ENVELOPE_ITEM_RENDERS(ItemBezierSSE, Segment.Linear ? SseQuadratic(Segment.q, out, x0, dx, n)
                                                      : SseBezier(Segment.q, Segment.p, out, x0, dx, n))

Y_ENVELOPE_ITEM_RENDERS(ItemCubic, Segment.Render(out, x0, dx, n))

Y_ENVELOPE_ITEM_RENDERS(ItemCubicSSE, SseCubic(Segment.c, out, x0, dx, n))

C::ItemStairs::ItemStairs(YPointD p, YPointD o, double c) : Item(o.x)
{
    const int32_t steps = StepCountFromCurvature(c);
    StartX = p.x;
    StartY = p.y;
    Width = (o.x - p.x) / steps;
    InvWidth = 1.0 / Width;
    Height = (o.y - p.y) / steps;
}

double C::ItemStairs::GetValue(double x) const
{
    return StartY + Height * std::trunc((x - StartX) * InvWidth);
}

template <class Out>
void C::ItemStairs::RenderTo(Out* out, double x0, double dx, int32_t n) const
{
    RenderSteps(out, x0, dx, n, StartX, Width, InvWidth, [this](double k) { return StartY + Height * k; });
}

Y_ENVELOPE_ITEM_RENDERS(ItemStairs, RenderTo(out, x0, dx, n))

C::ItemPulses::ItemPulses(YPointD p, YPointD o, double c) : Item(o.x)
{
    const int32_t steps = StepCountFromCurvature(c);
    StartX = p.x;
    Levels[0] = c > kFlat ? o.y : p.y;
    Levels[1] = c > kFlat ? p.y : o.y;
    Width = (o.x - p.x) / (2.0 * steps);
    InvWidth = 1.0 / Width;
}

namespace {
// The parity of a truncated index, without converting it to an integer.
int OddOf(double k)
{
    return std::fmod(k, 2.0) != 0.0 ? 1 : 0;
}
} // namespace

double C::ItemPulses::GetValue(double x) const
{
    return Levels[OddOf(std::trunc((x - StartX) * InvWidth))];
}

template <class Out>
void C::ItemPulses::RenderTo(Out* out, double x0, double dx, int32_t n) const
{
    RenderSteps(out, x0, dx, n, StartX, Width, InvWidth, [this](double k) { return Levels[OddOf(k)]; });
}

Y_ENVELOPE_ITEM_RENDERS(ItemPulses, RenderTo(out, x0, dx, n))

namespace {
void BaseAndTop(YPointD p, YPointD o, double c, double& base, double& top)
{
    const bool rising = c >= -kEqual;
    base = rising ? p.y : o.y;
    top = rising ? o.y : p.y;
}
} // namespace

C::ItemWave::ItemWave(YPointD p, YPointD o, double c, double periods) : Item(o.x)
{
    StartX = p.x;
    BaseAndTop(p, o, c, Base, Top);
    Range = Top - Base;
    Frequency = periods / (o.x - p.x);
}

C::ItemSaw::ItemSaw(YPointD p, YPointD o, double c) : ItemWave(p, o, c, StepCountFromCurvature(c)) {}

double C::ItemSaw::GetValue(double x) const
{
    return Base + Range * std::fmod((x - StartX) * Frequency, 1.0);
}

Y_ENVELOPE_ITEM_RENDERS(ItemSaw, RenderEach(out, x0, dx, n, [this](double x) { return GetValue(x); }))

C::ItemTriangles::ItemTriangles(YPointD p, YPointD o, double c)
    : ItemWave(p, o, c, 2.0 * StepCountFromCurvature(c) - 1.0)
{}

double C::ItemTriangles::GetValue(double x) const
{
    return Base + Range * (1.0 - std::fabs(std::fmod((x - StartX) * Frequency, 2.0) - 1.0));
}

Y_ENVELOPE_ITEM_RENDERS(ItemTriangles, RenderEach(out, x0, dx, n, [this](double x) { return GetValue(x); }))

C::ItemSines::ItemSines(YPointD p, YPointD o, double c)
    : ItemWave(p, o, c, 2.0 * std::numbers::pi * StepCountFromCurvature(c) - std::numbers::pi)
{
    Middle = Base + (Top - Base) / 2.0;
    Amplitude = (Top - Base) / 2.0;
}

double C::ItemSines::GetValue(double x) const
{
    return Middle + Amplitude * std::sin((x - StartX) * Frequency - std::numbers::pi / 2.0);
}

Y_ENVELOPE_ITEM_RENDERS(ItemSines, RenderEach(out, x0, dx, n, [this](double x) { return GetValue(x); }))

// --- the computer ---

int32_t YEnvelopeComputer::StepCountFromCurvature(double c)
{
    // Curvatures lie in -1..1; the clamp keeps a wild one from overflowing the count.
    return ClampCount(std::floor(64.0 * c * c + 0.5), 1, 1 << 20);
}

YEnvelopeComputer::YEnvelopeComputer()
{
    Compute(YEnvelope());
}

YEnvelopeComputer::YEnvelopeComputer(const YEnvelope& envelope)
{
    Compute(envelope);
}

namespace {

bool IsLinearPoint(const YEnvelopePoint& point, uint32_t bits)
{
    if ((bits & YPointTypeInfo::UsesCX) != 0 && !(std::fabs(point.cx) < kFlat))
        return false;
    if ((bits & YPointTypeInfo::UsesC) != 0 && !(std::fabs(point.c) < kFlat))
        return false;
    return true;
}

struct SmoothPlace
{
    int32_t index; // in the item list
    int32_t type;
    YPointD a, p, o, b;
};

double Smooth2Slope(YPointD a, YPointD p, YPointD o)
{
    // The slope at p between its neighbours a and o, flat at a peak or an end.
    if (std::fabs(a.x - p.x) < kEqual || std::fabs(p.x - o.x) < kEqual)
        return 0.0;
    const double lower = a.y < o.y ? a.y : o.y;
    if (!(p.y - kFlat > lower))
        return 0.0;
    return ((o.y - p.y) / (o.x - p.x) + (p.y - a.y) / (p.x - a.x)) * 0.5;
}

} // namespace

void YEnvelopeComputer::Compute(const YEnvelope& envelope)
{
    items_.Clear();
    current_ = 0;
    minX_ = envelope.MinX;
    maxX_ = envelope.MaxX;
    currentX_ = minX_;
    const bool sse = YProcessorFeatures::SSE2;
    const int32_t count = envelope.GetCount();
    if (count == 0) {
        items_.Add(new ItemConstant(kFar, (envelope.MaxY + envelope.MinY) * 0.5));
        return;
    }
    if (count == 1) {
        items_.Add(new ItemConstant(kFar, envelope[0].y));
        return;
    }
    const auto at = [&](int32_t i) {
        const YEnvelopePoint& point = envelope[i < 0 ? 0 : (i >= count ? count - 1 : i)];
        return YPointD{point.x, point.y};
    };
    items_.Add(new ItemConstant(envelope[0].x, envelope[0].y));
    std::vector<SmoothPlace> smooth;
    for (int32_t i = 1; i < count; ++i) {
        const YEnvelopePoint& point = envelope[i - 1];
        const YPointD p = at(i - 1);
        const YPointD o = at(i);
        if (std::fabs(o.x - p.x) <= kJump) {
            items_.Add(new ItemConstant(o.x, p.y));
            continue;
        }
        const YPointTypeInfo* info = YPointTypeInfo::Get(point.Type);
        if (info == nullptr) {
            // The places of the smooth segments must not stay empty for a reader.
            for (const SmoothPlace& place : smooth)
                items_[place.index] = new ItemConstant(place.o.x, place.p.y);
            ThrowInvalidType();
        }
        Item* item = nullptr;
        switch (point.Type) {
        case 7:
            if (StepCountFromCurvature(point.c) == 1)
                item = new ItemConstant(o.x, p.y);
            else
                item = new ItemStairs(p, o, point.c);
            break;
        case 8:
            item = new ItemPulses(p, o, point.c);
            break;
        case 9:
            item = new ItemSaw(p, o, point.c);
            break;
        case 10:
            item = new ItemTriangles(p, o, point.c);
            break;
        case 11:
            item = new ItemSines(p, o, point.c);
            break;
        case 5:
        case 6:
            smooth.push_back({items_.GetCount(), point.Type, at(i - 2), p, o, at(i + 1)});
            break;
        default:
            if (std::fabs(p.y - o.y) < kFlat)
                item = new ItemConstant(o.x, p.y);
            else if (IsLinearPoint(point, info->Bits))
                item = new ItemLinear(p, o);
            else if (point.Type == 0)
                item = sse ? new ItemQuadraticSSE(p, o, point.c) : new ItemQuadratic(p, o, point.c);
            else if (point.Type == 1)
                item = sse ? new ItemFourthOrderSSE(p, o, point.c) : new ItemFourthOrder(p, o, point.c);
            else if (point.Type == 2)
                item = new ItemExponencial(p, o, point.c);
            else if (point.Type == 3)
                item = sse ? new ItemBezierSSE(p, o, point.cx, point.c) : new ItemBezier(p, o, point.cx, point.c);
            else
                item = new ItemDouble(p, o, point.c);
            break;
        }
        items_.Add(item); // a smooth segment's place stays empty for now
    }
    items_.Add(new ItemConstant(kFar, envelope[count - 1].y));

    const auto cubic = [sse](double end, double x0, double y0, double s0, double x1, double y1, double s1) -> Item* {
        YCubicSegment segment;
        segment.Init(x0, y0, s0, x1, y1, s1);
        return sse ? static_cast<Item*>(new ItemCubicSSE(end, segment)) : new ItemCubic(end, segment);
    };
    for (const SmoothPlace& place : smooth) {
        double s0 = 0.0;
        double s1 = 0.0;
        if (place.type == 5) {
            s0 = items_[place.index - 1]->GetSlopeLeft(place.p.x);
            const Item* next = items_[place.index + 1];
            s1 = next != nullptr ? next->GetSlopeRight(place.o.x) : 0.0;
        } else {
            s0 = Smooth2Slope(place.a, place.p, place.o);
            s1 = Smooth2Slope(place.p, place.o, place.b);
        }
        items_[place.index] = cubic(place.o.x, place.p.x, place.p.y, s0, place.o.x, place.o.y, s1);
    }

    for (int32_t m = count - 1; m >= 0; --m) {
        const YEnvelopePoint& point = envelope[m];
        if ((m > 0 && std::fabs(point.x - envelope[m - 1].x) <= kJump) ||
            (m < count - 1 && std::fabs(envelope[m + 1].x - point.x) <= kJump))
            continue;
        if (!(std::fabs(point.SmoothX1) >= 1e-5 || std::fabs(point.SmoothX2) >= 1e-5))
            continue;
        double l = 0.0;
        double r = 0.0;
        envelope.GetSmoothingRange(m, l, r);
        // A zone of no width (or no number) has nothing to smooth and nothing to divide by.
        if (!(r - l > kJump))
            continue;
        Item* left = items_[m];
        const Item* right = items_[m + 1];
        const double vl = left->GetValue(l);
        const double vr = right->GetValue(r);
        if (std::fabs(vl - vr) < kEqual && std::fabs(vl - point.y) < kEqual)
            continue;
        const double sl = left->GetSlopeLeft(l);
        const double sr = right->GetSlopeRight(r);
        Item* item = nullptr;
        if (point.SmoothingType == 0) {
            const double tau = std::fabs(sl - sr) < kEqual ? kFar : (vl - vr - sr * (l - r)) / (sr - sl);
            if (1e-10 <= tau && tau <= r - l - 1e-10) {
                const YPointD control{l + tau, vl + sl * tau};
                item = sse ? static_cast<Item*>(new ItemBezierSSE(r, {l, vl}, control, {r, vr}))
                           : new ItemBezier(r, {l, vl}, control, {r, vr});
            }
        }
        if (item == nullptr)
            item = cubic(r, l, vl, sl, r, vr, sr);
        items_.Insert(m + 1, item);
        left->End = l;
    }
    currentX_ = minX_;
}

double YEnvelopeComputer::GetValue(double x)
{
    const int32_t last = items_.GetCount() - 1;
    if (last < 0)
        return 0.0;
    while (current_ < last && items_[current_]->End <= x)
        ++current_;
    currentX_ = x;
    return items_[current_]->GetValue(x);
}

void YEnvelopeComputer::Rewind(double x)
{
    if (!(x < currentX_))
        return;
    while (current_ > 0 && items_[current_ - 1]->End > x)
        --current_;
    currentX_ = x;
}

namespace {
void RenderItem(const YEnvelopeComputer::Item& item, float* out, double x, double dx, int32_t n)
{
    item.RenderFloat(out, x, dx, n);
}
void RenderItem(const YEnvelopeComputer::Item& item, double* out, double x, double dx, int32_t n)
{
    item.RenderDouble(out, x, dx, n);
}
} // namespace

template <class Out>
void YEnvelopeComputer::Render(Out* out, double x0, double dx, int32_t n)
{
    const int32_t last = items_.GetCount() - 1;
    if (n <= 0)
        return;
    if (last < 0) {
        Fill(out, n, 0.0);
        return;
    }
    while (current_ < last && x0 >= items_[current_]->End)
        ++current_;
    double x = x0;
    int32_t done = 0;
    while (done < n) {
        const Item& item = *items_[current_];
        const int32_t remaining = n - done;
        int32_t run = remaining;
        bool ends = false;
        if (current_ < last) {
            // Rounding, a zero or negative step or a NaN must neither overflow nor stall.
            const double f = std::ceil((1.0 / dx) * (item.End - x));
            if (f < remaining) {
                ends = true;
                run = ClampCount(f, 0, remaining);
            }
        }
        RenderItem(item, out + done, x, dx, run);
        done += run;
        x = x + dx * run;
        if (ends) {
            ++current_;
            if constexpr (std::is_same_v<Out, float>) {
                if (x < item.End)
                    x = item.End;
            }
        }
    }
    currentX_ = x;
}

void YEnvelopeComputer::RenderDouble(double* out, double x0, double dx, int32_t n)
{
    Render(out, x0, dx, n);
}

void YEnvelopeComputer::RenderFloat(float* out, double x0, double dx, int32_t n)
{
    Render(out, x0, dx, n);
}
