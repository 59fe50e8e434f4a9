#pragma once
// Evaluates a YEnvelope: Compute turns its points into an ordered list of segment functions
// (items) that cover the whole real line; reads in increasing x cost O(1) per value. The
// scalar polynomial paths add in the SSE kernels' order, so both give the same bits.
#include <cstdint>

#include "core/YList.h"

class YEnvelope;

struct YPointD
{
    double x;
    double y;
};

// Polynomials stored expanded in x, highest power first.
struct YQuadraticSegment
{
    double q[3] = {};
    double GetValue(double x) const { return (x * q[1] + q[2]) + (x * x) * q[0]; }
    template <class Out>
    void Render(Out* out, double x0, double dx, int32_t n) const;
};

struct YCubicSegment
{
    double c[4] = {};
    // Value y0 and slope s0 at x0, value y1 and slope s1 at x1.
    void Init(double x0, double y0, double s0, double x1, double y1, double s1);
    double GetValue(double x) const
    {
        const double x2 = x * x;
        const double x3 = x2 * x;
        return ((x * c[2] + c[3]) + x3 * c[0]) + x2 * c[1];
    }
    template <class Out>
    void Render(Out* out, double x0, double dx, int32_t n) const;
};

struct YQuarticSegment
{
    double c[5] = {};
    // P.y + (O.y - P.y) * p(t), t = (x - P.x) / (O.x - P.x), with p given lowest power first.
    void MapToSegment(YPointD p, YPointD o, const double* pt);
    double GetValue(double x) const
    {
        const double x2 = x * x;
        const double x3 = x2 * x;
        const double x4 = x3 * x;
        return (((x * c[3] + c[4]) + x2 * c[2]) + x4 * c[0]) + x3 * c[1];
    }
    template <class Out>
    void Render(Out* out, double x0, double dx, int32_t n) const;
};

// Quadratic Bezier read at the curve parameter whose x is x.
struct YBezierSegment
{
    double q[3] = {};
    double p[4] = {};
    bool Linear = false;
    void Init(YPointD s, YPointD c, YPointD e);
    double GetValue(double x) const;
    template <class Out>
    void Render(Out* out, double x0, double dx, int32_t n) const;
};

class YEnvelopeComputer
{
public:
    class Item
    {
    public:
        explicit Item(double end) : End(end) {}
        virtual ~Item() = default;
        virtual Item* Clone() const { return nullptr; }
        virtual void RenderFloat(float* /*out*/, double /*x0*/, double /*dx*/, int32_t /*n*/) const {}
        virtual void RenderDouble(double* /*out*/, double /*x0*/, double /*dx*/, int32_t /*n*/) const {}
        virtual double GetValue(double /*x*/) const { return 0.0; }
        virtual double GetSlopeLeft(double x) const { return (GetValue(x) - GetValue(x - 1e-10)) * 1e10; }
        virtual double GetSlopeRight(double x) const { return (GetValue(x + 1e-10) - GetValue(x)) * 1e10; }

        double End;
    };

    class ItemConstant;
    class ItemLinear;
    class ItemQuadratic;
    class ItemQuadraticSSE;
    class ItemFourthOrder;
    class ItemFourthOrderSSE;
    class ItemDouble;
    class ItemExponencial;
    class ItemBezier;
    class ItemBezierSSE;
    class ItemCubic;
    class ItemCubicSSE;
    class ItemStairs;
    class ItemPulses;
    class ItemWave;
    class ItemSaw;
    class ItemTriangles;
    class ItemSines;

    // An empty envelope's items: (MinY + MaxY) / 2 everywhere.
    YEnvelopeComputer();
    explicit YEnvelopeComputer(const YEnvelope& envelope);
    YEnvelopeComputer(const YEnvelopeComputer&) = delete;
    YEnvelopeComputer& operator=(const YEnvelopeComputer&) = delete;

    // Throws "Invalid control point type."; the items built so far stay.
    void Compute(const YEnvelope& envelope);
    double GetValue(double x);
    void Rewind(double x);
    void RenderDouble(double* out, double x0, double dx, int32_t n);
    void RenderFloat(float* out, double x0, double dx, int32_t n);

    // n = 64 c^2 rounded half up, at least 1.
    static int32_t StepCountFromCurvature(double c);

    int32_t GetItemCount() const { return items_.GetCount(); }
    const Item* GetItem(int32_t index) const { return items_[index]; }
    int32_t GetCurrentIndex() const { return current_; }
    double GetCurrentX() const { return currentX_; }
    double GetMinX() const { return minX_; }
    double GetMaxX() const { return maxX_; }

private:
    template <class Out>
    void Render(Out* out, double x0, double dx, int32_t n);

    YList<Item> items_;
    double currentX_ = 0.0;
    int32_t current_ = 0;
    double minX_ = 0.0;
    double maxX_ = 1.0;
};

// The segment functions; P is the segment's start, O its end, and each item ends at O.x.

// What every concrete item overrides: its copy and both render paths.
#define Y_ENVELOPE_ITEM_OVERRIDES(ItemName)                                       \
    Item* Clone() const override                                                  \
    {                                                                             \
        return new ItemName(*this);                                               \
    }                                                                             \
    void RenderFloat(float* out, double x0, double dx, int32_t n) const override; \
    void RenderDouble(double* out, double x0, double dx, int32_t n) const override

class YEnvelopeComputer::ItemConstant final : public Item
{
public:
    ItemConstant(double end, double value) : Item(end), Value(value) {}
    Y_ENVELOPE_ITEM_OVERRIDES(ItemConstant);
    double GetValue(double) const override { return Value; }
    double GetSlopeLeft(double) const override { return 0.0; }
    double GetSlopeRight(double) const override { return 0.0; }

    double Value;
};

class YEnvelopeComputer::ItemLinear final : public Item
{
public:
    ItemLinear(YPointD p, YPointD o);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemLinear);
    double GetValue(double x) const override { return K * x + B; }
    double GetSlopeLeft(double) const override { return K; }
    double GetSlopeRight(double) const override { return K; }

    double B;
    double K;
};

class YEnvelopeComputer::ItemQuadratic : public Item
{
public:
    ItemQuadratic(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemQuadratic);
    double GetValue(double x) const override { return Segment.GetValue(x); }
    double GetSlopeLeft(double x) const override { return 2.0 * Segment.q[0] * x + Segment.q[1]; }
    double GetSlopeRight(double x) const override { return GetSlopeLeft(x); }

    YQuadraticSegment Segment;
};

class YEnvelopeComputer::ItemQuadraticSSE final : public ItemQuadratic
{
public:
    using ItemQuadratic::ItemQuadratic;
    Y_ENVELOPE_ITEM_OVERRIDES(ItemQuadraticSSE);
};

class YEnvelopeComputer::ItemFourthOrder : public Item
{
public:
    ItemFourthOrder(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemFourthOrder);
    double GetValue(double x) const override { return Segment.GetValue(x); }
    double GetSlopeLeft(double x) const override;
    double GetSlopeRight(double x) const override { return GetSlopeLeft(x); }

    // The curve in t for curvature c, lowest power first.
    static void ShapeOf(double c, double* pt);

    YQuarticSegment Segment;
};

class YEnvelopeComputer::ItemFourthOrderSSE final : public ItemFourthOrder
{
public:
    using ItemFourthOrder::ItemFourthOrder;
    Y_ENVELOPE_ITEM_OVERRIDES(ItemFourthOrderSSE);
};

// Two fourth-order halves meeting at the segment's midpoint, the second with -c.
class YEnvelopeComputer::ItemDouble final : public Item
{
public:
    ItemDouble(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemDouble);
    double GetValue(double x) const override { return x < Split ? First.GetValue(x) : Second.GetValue(x); }

    YQuarticSegment First;
    YQuarticSegment Second;
    double Split;

private:
    template <class Out>
    void RenderTo(Out* out, double x0, double dx, int32_t n) const;
};

class YEnvelopeComputer::ItemExponencial final : public Item
{
public:
    ItemExponencial(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemExponencial);
    double GetValue(double x) const override;

    double NegStartX;
    double InvWidth;
    double StartY;
    double Height;
    double K;
    double InvK;
};

class YEnvelopeComputer::ItemBezier : public Item
{
public:
    ItemBezier(YPointD p, YPointD o, double cx, double c);
    // Through the control point c, from the smoothing of a corner.
    ItemBezier(double end, YPointD s, YPointD c, YPointD e);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemBezier);
    double GetValue(double x) const override { return Segment.GetValue(x); }

    YBezierSegment Segment;
};

class YEnvelopeComputer::ItemBezierSSE final : public ItemBezier
{
public:
    using ItemBezier::ItemBezier;
    Y_ENVELOPE_ITEM_OVERRIDES(ItemBezierSSE);
};

class YEnvelopeComputer::ItemCubic : public Item
{
public:
    ItemCubic(double end, const YCubicSegment& segment) : Item(end), Segment(segment) {}
    Y_ENVELOPE_ITEM_OVERRIDES(ItemCubic);
    double GetValue(double x) const override { return Segment.GetValue(x); }
    double GetSlopeLeft(double x) const override
    {
        return 3.0 * Segment.c[0] * x * x + 2.0 * Segment.c[1] * x + Segment.c[2];
    }
    double GetSlopeRight(double x) const override { return GetSlopeLeft(x); }

    YCubicSegment Segment;
};

// Keeps the cubic's exact slopes, so that a curve built with SSE equals one built without.
class YEnvelopeComputer::ItemCubicSSE final : public ItemCubic
{
public:
    using ItemCubic::ItemCubic;
    Y_ENVELOPE_ITEM_OVERRIDES(ItemCubicSSE);
};

// n steps of height (O.y - P.y) / n starting at P.y.
class YEnvelopeComputer::ItemStairs final : public Item
{
public:
    ItemStairs(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemStairs);
    double GetValue(double x) const override;
    double GetSlopeLeft(double) const override { return 0.0; }
    double GetSlopeRight(double) const override { return 0.0; }

    double StartX;
    double StartY;
    double Width;
    double InvWidth;
    double Height;

private:
    template <class Out>
    void RenderTo(Out* out, double x0, double dx, int32_t n) const;
};

// 2n half-periods alternating between two levels.
class YEnvelopeComputer::ItemPulses final : public Item
{
public:
    ItemPulses(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemPulses);
    double GetValue(double x) const override;
    double GetSlopeLeft(double) const override { return 0.0; }
    double GetSlopeRight(double) const override { return 0.0; }

    double StartX;
    double Levels[2];
    double Width;
    double InvWidth;

private:
    template <class Out>
    void RenderTo(Out* out, double x0, double dx, int32_t n) const;
};

// The periodic shapes between a base and a top (swapped for a negative curvature), with n
// periods over the segment.
class YEnvelopeComputer::ItemWave : public Item
{
public:
    // periods: the periods over the segment as a function of the step count n.
    ItemWave(YPointD p, YPointD o, double c, double periods);

    double StartX;
    double Base;
    double Top;
    double Range;
    double Frequency;
};

class YEnvelopeComputer::ItemSaw final : public ItemWave
{
public:
    ItemSaw(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemSaw);
    double GetValue(double x) const override;
};

class YEnvelopeComputer::ItemTriangles final : public ItemWave
{
public:
    ItemTriangles(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemTriangles);
    double GetValue(double x) const override;
};

class YEnvelopeComputer::ItemSines final : public ItemWave
{
public:
    ItemSines(YPointD p, YPointD o, double c);
    Y_ENVELOPE_ITEM_OVERRIDES(ItemSines);
    double GetValue(double x) const override;

    double Middle;
    double Amplitude;
};

#undef Y_ENVELOPE_ITEM_OVERRIDES
