#include "dsp/YEnvelopeComputer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "core/YObject.h"
#include "dsp/YCPUFeatures.h"
#include "dsp/YCPUFeaturesTesting.h"
#include "dsp/YEnvelope.h"
#include "support/YAllocationCounter.h"

namespace {

using C = YEnvelopeComputer;

struct P
{
    double x, y;
    int32_t type = 1;
    double c = 0.0;
    double cx = 0.0;
    double smooth = 0.0;
    uint32_t smoothingType = 0;
};

YEnvelope Make(const std::vector<P>& points)
{
    YEnvelope e;
    for (const P& p : points) {
        YEnvelopePoint* point = new YEnvelopePoint(p.x, p.y, p.c);
        point->Type = p.type;
        point->cx = p.cx;
        point->Flags = YEnvelopePoint::LockSides;
        point->SmoothX1 = point->SmoothX2 = p.smooth;
        point->SmoothingType = p.smoothingType;
        e.Points.Add(point);
    }
    return e;
}

template <class T>
const T* ItemAt(const C& computer, double x)
{
    for (int32_t i = 0; i < computer.GetItemCount(); ++i)
        if (x < computer.GetItem(i)->End)
            return dynamic_cast<const T*>(computer.GetItem(i));
    return nullptr;
}

// Runs a body once on the plain paths and once with SSE2.
template <class F>
void BothPaths(F body)
{
    YTesting::ClearSSEFeatures();
    body(false);
    YTesting::RestoreCPUFeatures();
    body(true);
}

TEST(YEnvelopeComputer, NoPointOrOnePointIsConstant)
{
    YEnvelope empty;
    empty.MinY = -1;
    empty.MaxY = 3;
    C none(empty);
    EXPECT_EQ(none.GetValue(-1e9), 1.0);
    EXPECT_EQ(none.GetValue(1e9), 1.0);
    C one(Make({{0.3, 0.7}}));
    EXPECT_EQ(one.GetValue(-5), 0.7);
    EXPECT_EQ(one.GetValue(5), 0.7);
}

TEST(YEnvelopeComputer, PolynomialTypesAtKnownPoints)
{
    BothPaths([](bool sse) {
        C linear(Make({{0, 0, 1, 0.0}, {1, 1}}));
        EXPECT_NE(ItemAt<C::ItemLinear>(linear, 0.5), nullptr);
        EXPECT_EQ(linear.GetValue(-0.5), 0.0);
        EXPECT_EQ(linear.GetValue(0.25), 0.25);
        EXPECT_EQ(linear.GetValue(3), 1.0);

        C fourth(Make({{0, 0, 1, 0.5}, {1, 1}}));
        EXPECT_EQ(ItemAt<C::ItemFourthOrderSSE>(fourth, 0.5) != nullptr, sse);
        EXPECT_EQ(fourth.GetValue(0.5), 0.28125);

        // c <= 0 branch: p(t) = c t^4 - 4c t^3 + 6c t^2 + (1 - 3c) t.
        C negative(Make({{0, 0, 1, -0.5}, {1, 2}}));
        const double t = 0.5, c = -0.5;
        EXPECT_DOUBLE_EQ(negative.GetValue(0.5),
                         2 * (c * t * t * t * t - 4 * c * t * t * t + 6 * c * t * t + (1 - 3 * c) * t));

        // Quadratic: slope (dy/dx)(1 - c) at the start.
        C quadratic(Make({{0, 0, 0, 0.5}, {2, 1}}));
        EXPECT_DOUBLE_EQ(quadratic.GetValue(1), 0.5 * 0.5 * 1 + 0.125 * 1);
        EXPECT_NEAR(quadratic.GetValue(2 - 1e-12), 1, 1e-9);

        C exponent(Make({{0, 0, 2, 0.3}, {1, 1}}));
        const double k = std::exp(0.9);
        EXPECT_NEAR(exponent.GetValue(0.4), 1 - std::pow(1 - std::pow(0.4, k), 1 / k), 1e-15);
        EXPECT_TRUE(std::isfinite(exponent.GetItem(1)->GetSlopeLeft(0.0)));

        // Free Bezier with cx = c = 0: the control point is the midpoint, so a straight line.
        C bezier(Make({{0, 0, 3, 0.0, 0.5}, {1, 1}}));
        // Control (0.75, 0.5): x = 1.5u - 0.5u^2 and y = u.
        EXPECT_NEAR(bezier.GetValue(0.3), 1.5 - std::sqrt(1.65), 1e-12);
        EXPECT_NEAR(bezier.GetValue(0.999999999), 1, 1e-6);

        C twice(Make({{0, 0, 4, 0.5}, {2, 1}}));
        EXPECT_NEAR(twice.GetValue(1), 0.5, 1e-15);
        EXPECT_NEAR(twice.GetValue(0.5), 0.5 * (0.5 * 0.0625 + 0.25), 1e-15);
        EXPECT_NEAR(twice.GetValue(1.5), 0.5 + 0.5 * (-0.5 * 0.0625 + 2 * 0.125 - 3 * 0.25 + 2.5 * 0.5), 1e-15);
    });
}

TEST(YEnvelopeComputer, PeriodicTypes)
{
    C stairs(Make({{0, 0, 7, 0.25}, {1, 1}}));
    EXPECT_EQ(stairs.GetValue(0.6), 0.5);
    C offset(Make({{0, 0.2, 7, 0.25}, {2, 1}})); // t = 0.6: P.y + 2 dy / 4
    EXPECT_DOUBLE_EQ(offset.GetValue(1.2), 0.2 + 0.8 / 2);
    C single(Make({{0, 0.2, 7, 0.1}, {1, 1}}));
    EXPECT_NE(ItemAt<C::ItemConstant>(single, 0.5), nullptr);
    EXPECT_EQ(single.GetValue(0.9), 0.2);

    // c = -0.25: four teeth, each rising from O.y to P.y.
    C saw(Make({{0, 0, 9, -0.25}, {1, 1}}));
    EXPECT_EQ(saw.GetValue(0.0), 1.0);
    EXPECT_NEAR(saw.GetValue(0.125), 0.5, 1e-12);
    EXPECT_NEAR(saw.GetValue(0.25 - 1e-9), 0.0, 1e-6);

    C pulses(Make({{0, 0, 8, 0.25}, {1, 1}}));
    EXPECT_EQ(pulses.GetValue(0.05), 1.0); // c > 0 starts at O.y
    EXPECT_EQ(pulses.GetValue(0.15), 0.0);

    C triangles(Make({{0, 0, 10, 0.25}, {1, 1}}));
    EXPECT_EQ(triangles.GetValue(0.0), 0.0);
    EXPECT_NEAR(triangles.GetValue(1.0 - 1e-12), 1.0, 1e-9);
    C sines(Make({{0, 0, 11, 0.25}, {1, 1}}));
    EXPECT_NEAR(sines.GetValue(0.0), 0.0, 1e-15);
    EXPECT_NEAR(sines.GetValue(1.0 - 1e-12), 1.0, 1e-9);
}

TEST(YEnvelopeComputer, EqualXIsAJump)
{
    C jump(Make({{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}}));
    EXPECT_EQ(jump.GetValue(0.49), 0.0);
    EXPECT_EQ(jump.GetValue(0.5), 1.0);
}

TEST(YEnvelopeComputer, SmoothOneIsTheCubicOfItsNeighboursSlopes)
{
    BothPaths([](bool) {
        C computer(Make({{0, 0}, {1, 1, 5}, {2, 1}, {3, 0}}));
        const C::Item* item = ItemAt<C::ItemCubic>(computer, 1.5);
        ASSERT_NE(item, nullptr);
        EXPECT_DOUBLE_EQ(item->GetValue(1), 1);
        EXPECT_DOUBLE_EQ(item->GetValue(2), 1);
        EXPECT_NEAR(item->GetSlopeRight(1), 1, 1e-9);
        EXPECT_NEAR(item->GetSlopeLeft(2), -1, 1e-9);
        EXPECT_DOUBLE_EQ(computer.GetValue(1.5), 1.25);
    });
}

TEST(YEnvelopeComputer, SmoothTwoTakesTheMeanSlopeOrFlatInAValley)
{
    // P = (1, 0) lies below both neighbours: flat; O = (2, 1) between (1, 0) and (3, 2): 1.
    C computer(Make({{0, 1}, {1, 0, 6}, {2, 1}, {3, 2}}));
    const C::Item* item = ItemAt<C::ItemCubic>(computer, 1.5);
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->GetSlopeRight(1), 0, 1e-9);
    EXPECT_NEAR(item->GetSlopeLeft(2), 1, 1e-9);
    EXPECT_DOUBLE_EQ(item->GetValue(1), 0);
    EXPECT_DOUBLE_EQ(item->GetValue(2), 1);
}

TEST(YEnvelopeComputer, SmoothedCornerIsABezierThroughTheTangentsIntersection)
{
    BothPaths([](bool) {
        // Symmetric corner: the control point (1, 1) is the corner itself.
        C symmetric(Make({{0, 0}, {1, 1, 1, 0, 0, 0.5}, {2, 0}}));
        const auto* bezier = ItemAt<C::ItemBezier>(symmetric, 1.0);
        ASSERT_NE(bezier, nullptr);
        EXPECT_EQ(symmetric.GetItem(1)->End, 0.75);
        EXPECT_EQ(bezier->End, 1.25);
        EXPECT_DOUBLE_EQ(symmetric.GetValue(0.75), 0.75);
        EXPECT_DOUBLE_EQ(symmetric.GetValue(1.0), 0.875);
        EXPECT_DOUBLE_EQ(symmetric.GetValue(1.25), 0.75);

        // Slopes 1 and -0.5: zone 0.75..1.5; the tangents meet at (1, 1); u = 1/2 gives
        // x = 0.25 * 0.75 + 0.5 * 1 + 0.25 * 1.5 and y = 0.25 * 0.75 + 0.5 * 1 + 0.25 * 0.75.
        C skew(Make({{0, 0}, {1, 1, 1, 0, 0, 0.5}, {3, 0}}));
        const auto* curve = ItemAt<C::ItemBezier>(skew, 1.0);
        ASSERT_NE(curve, nullptr);
        EXPECT_FALSE(curve->Segment.Linear);
        EXPECT_NEAR(skew.GetValue(1.0625), 0.875, 1e-12);
        EXPECT_NEAR(skew.GetValue(1.5), 0.75, 1e-12);

        // Mode 2 always takes the cubic.
        C cubic(Make({{0, 0}, {1, 1, 1, 0, 0, 0.5, 1}, {2, 0}}));
        EXPECT_NE(ItemAt<C::ItemCubic>(cubic, 1.0), nullptr);
        EXPECT_NEAR(cubic.GetValue(0.75), 0.75, 1e-15);
    });
}

TEST(YEnvelopeComputer, ReadsMoveForwardUntilRewound)
{
    C computer(Make({{0, 0}, {1, 1}, {2, 0}}));
    EXPECT_EQ(computer.GetValue(1.5), 0.5);
    EXPECT_EQ(computer.GetValue(0.5), 1.5); // still the falling segment's line
    EXPECT_EQ(computer.GetValue(1.5), 0.5);
    computer.Rewind(0.5);
    EXPECT_EQ(computer.GetValue(0.5), 0.5);
    EXPECT_EQ(computer.GetCurrentX(), 0.5);
}

TEST(YEnvelopeComputer, InvalidTypeThrowsAndLeavesAReadableList)
{
    C computer;
    YEnvelope bad = Make({{0, 0, 5}, {0.5, 1, 12}, {1, 0}});
    try {
        computer.Compute(bad);
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Invalid control point type."));
    }
    std::vector<float> out(16);
    computer.RenderFloat(out.data(), -1, 0.2, 16);
    EXPECT_TRUE(std::isfinite(computer.GetValue(0.7)));
    bad[1].Type = -1;
    EXPECT_THROW(computer.Compute(bad), YException);
}

// A mixed envelope with every type, smoothing and a jump.
YEnvelope Mixed()
{
    YEnvelope e = Make({{0, 0.1, 0, 0.4},
                        {0.07, 0.8, 1, -0.6, 0, 0.3},
                        {0.15, 0.3, 2, 0.5},
                        {0.22, 0.9, 3, 0.4, -0.7},
                        {0.3, 0.2, 4, 0.8, 0, 0.4},
                        {0.38, 0.6, 5},
                        {0.45, 0.1, 6},
                        {0.5, 0.7, 7, 0.5},
                        {0.58, 0.2, 8, 0.3},
                        {0.66, 0.9, 9, 0.6},
                        {0.72, 0.1, 10, -0.4},
                        {0.8, 0.6, 11, 0.35},
                        {0.88, 0.6, 1, 0.7, 0, 0.6},
                        {0.88, 0.1, 0, -0.3, 0, 0.0},
                        {0.95, 0.5, 3, 0.9, 0.9, 0.5, 1},
                        {1.0, 0.2}});
    e.Validate();
    return e;
}

std::vector<uint64_t> Bits(const std::vector<double>& v)
{
    std::vector<uint64_t> out(v.size());
    std::memcpy(out.data(), v.data(), v.size() * sizeof(double));
    return out;
}

std::vector<uint32_t> Bits(const std::vector<float>& v)
{
    std::vector<uint32_t> out(v.size());
    std::memcpy(out.data(), v.data(), v.size() * sizeof(float));
    return out;
}

TEST(YEnvelopeComputer, SSEItemsEqualTheScalarItemsBitForBit)
{
    const YEnvelope e = Mixed();
    struct Result
    {
        std::vector<float> f;
        std::vector<double> d, v, slopes;
        int sseItems = 0;
    } results[2];
    BothPaths([&](bool sse) {
        Result& r = results[sse ? 1 : 0];
        C computer(e);
        for (int32_t i = 0; i < computer.GetItemCount(); ++i) {
            const C::Item* item = computer.GetItem(i);
            r.sseItems += dynamic_cast<const C::ItemQuadraticSSE*>(item) != nullptr ||
                          dynamic_cast<const C::ItemFourthOrderSSE*>(item) != nullptr ||
                          dynamic_cast<const C::ItemBezierSSE*>(item) != nullptr ||
                          dynamic_cast<const C::ItemCubicSSE*>(item) != nullptr;
            r.slopes.push_back(item->GetSlopeLeft(item->End - 1e-3));
        }
        // Odd lengths and starts, so that the kernels' pairs and single tails both run.
        for (int32_t n : {1, 7, 333, 1000}) {
            std::vector<float> f(n);
            std::vector<double> d(n);
            computer.Rewind(-1);
            computer.RenderFloat(f.data(), -0.013, 1.027 / n, n);
            computer.Rewind(-1);
            computer.RenderDouble(d.data(), -0.013, 1.027 / n, n);
            r.f.insert(r.f.end(), f.begin(), f.end());
            r.d.insert(r.d.end(), d.begin(), d.end());
        }
        computer.Rewind(-1);
        for (int i = 0; i <= 4000; ++i)
            r.v.push_back(computer.GetValue(-0.01 + i * 0.00026));
    });
    EXPECT_EQ(results[0].sseItems, 0);
    EXPECT_GE(results[1].sseItems, 6);
    EXPECT_EQ(Bits(results[0].f), Bits(results[1].f));
    EXPECT_EQ(Bits(results[0].d), Bits(results[1].d));
    EXPECT_EQ(Bits(results[0].v), Bits(results[1].v));
    EXPECT_EQ(Bits(results[0].slopes), Bits(results[1].slopes));
}

// Rendering writes exactly n values, and they are the curve's values at the run's x.
TEST(YEnvelopeComputer, RenderWritesExactlyNValues)
{
    const float guard = -12345.0f;
    BothPaths([&](bool) {
        C saw(Make({{0, 0, 9, 0.5}, {1, 1}}));
        for (int32_t n : {1, 2, 3, 16, 17, 64, 100, 1023}) {
            for (double x0 : {-0.25, 0.0, 0.3}) {
                std::vector<float> out(n + 8, guard);
                saw.Rewind(-10);
                saw.RenderFloat(out.data() + 4, x0, 1.5 / n, n);
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(out[k], guard);
                    EXPECT_EQ(out[n + 4 + k], guard) << n;
                }
                for (int32_t i = 0; i < n; ++i)
                    EXPECT_NE(out[4 + i], guard);
            }
        }
        C mixed(Mixed());
        std::vector<double> values(2000);
        mixed.RenderDouble(values.data(), -0.1, 0.0006, 2000);
        C reference(Mixed());
        int far = 0;
        for (int i = 0; i < 2000; ++i) {
            const double x = -0.1 + i * 0.0006;
            far += std::fabs(values[i] - reference.GetValue(x)) > 1e-6 ? 1 : 0;
        }
        // Only samples right at a step or tooth edge may differ by the run's x rounding.
        EXPECT_LE(far, 4);
        EXPECT_NEAR(mixed.GetCurrentX(), -0.1 + 0.0006 * 2000, 1e-12);
    });
}

// Steps of zero, negative, infinite or NaN size and far-away starts must neither overflow a
// count nor stall: every call writes n values and returns.
TEST(YEnvelopeComputer, DegenerateStepsAndRangesAreSafe)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    C computer(Mixed());
    for (double x0 : {-1e300, -1.0, 0.5, 1e300, inf, -inf, nan}) {
        for (double dx : {0.0, -0.01, 1e-300, 1e300, inf, nan}) {
            std::vector<float> f(40, -7.0f);
            std::vector<double> d(40, -7.0);
            computer.Rewind(-inf);
            computer.RenderFloat(f.data(), x0, dx, 37);
            computer.Rewind(-inf);
            computer.RenderDouble(d.data(), x0, dx, 37);
            EXPECT_EQ(f[37], -7.0f);
            EXPECT_EQ(d[37], -7.0);
            (void)computer.GetValue(x0);
        }
    }
    // Stairs and pulses read far outside their segment.
    C stairs(Make({{0, 0, 7, 1.0}, {1, 1}}));
    const C::Item* item = stairs.GetItem(1);
    for (double x : {-1e300, 1e300, nan}) {
        (void)item->GetValue(x);
        std::vector<double> out(5);
        item->RenderDouble(out.data(), x, 1e-300, 5);
    }
    C pulses(Make({{0, 0, 8, 1.0}, {1, 1}}));
    std::vector<float> out(9);
    pulses.GetItem(1)->RenderFloat(out.data(), -1e300, 0.0, 9);
    EXPECT_EQ(C::StepCountFromCurvature(nan), 1);
    EXPECT_EQ(C::StepCountFromCurvature(1e200), 1 << 20);
    EXPECT_EQ(C::StepCountFromCurvature(0.0625), 1); // 0.25 rounds down
    EXPECT_EQ(C::StepCountFromCurvature(0.1875), 2); // 2.25

    // Smoothing lengths that close the zone to no width: nothing to smooth, nothing to divide.
    YEnvelope shut = Make({{0, 0}, {1, 1}, {2, 0}});
    shut[1].Flags = 0;
    shut[1].SmoothX1 = 1e-4;
    shut[1].SmoothX2 = -1e-4;
    C unsmoothed(shut);
    EXPECT_EQ(unsmoothed.GetItemCount(), 4);
    EXPECT_EQ(unsmoothed.GetValue(1.0), 1.0);

    // An envelope with an empty range and every point at one x still evaluates.
    YEnvelope flat = Make({{2, 0}, {2, 1, 9, 0.5}, {2, 0.5}});
    flat.MinX = flat.MaxX = 2;
    C collapsed(flat);
    std::vector<float> values(10);
    collapsed.RenderFloat(values.data(), 1.9, 0.02, 10);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[9], 0.5f);
}

// Reading and rendering run on the audio thread: no allocation once the items are built.
TEST(YEnvelopeComputer, ReadingAllocatesNothing)
{
    BothPaths([](bool) {
        C computer(Mixed());
        std::vector<float> f(512);
        std::vector<double> d(512);
        YAllocationCounter::Scope scope;
        for (int block = 0; block < 4; ++block) {
            computer.RenderFloat(f.data(), block * 0.3, 0.3 / 512, 512);
            computer.RenderDouble(d.data(), block * 0.3, 0.3 / 512, 512);
            computer.Rewind(0);
            (void)computer.GetValue(0.5);
        }
        EXPECT_EQ(scope.Count(), 0);
    });
}

TEST(YEnvelopeComputer, CloneCopiesTheItem)
{
    C computer(Mixed());
    for (int32_t i = 0; i < computer.GetItemCount(); ++i) {
        const C::Item* item = computer.GetItem(i);
        std::unique_ptr<C::Item> copy(item->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*item));
        EXPECT_EQ(copy->End, item->End);
        const double x = i == 0 ? -1.0 : computer.GetItem(i - 1)->End;
        EXPECT_EQ(copy->GetValue(x), item->GetValue(x));
    }
}

} // namespace
