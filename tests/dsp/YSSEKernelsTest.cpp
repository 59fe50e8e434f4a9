#include "dsp/YSSEKernels.h"
#include "dsp/YCPUFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Capacity = 160; // floats per array: 2 x 33 complex values and the offsets fit

// The arrays one kernel call sees, each starting offset bytes past a 16-byte boundary.
struct Arrays
{
    alignas(16) float d1[Capacity], d2[Capacity], a[Capacity], b[Capacity], g[Capacity];
    alignas(16) int16_t s16[Capacity], o16[Capacity];
    alignas(16) int32_t s32[Capacity], o32[Capacity];
    float results[2] = {0, 0};
    int dstOffset = 0, srcOffset = 0; // in floats

    float* D1() { return d1 + dstOffset; }
    float* D2() { return d2 + srcOffset; }
    const float* A() { return a + srcOffset; }
    const float* B() { return b + srcOffset; }
    const float* G() { return g + srcOffset; }
    const int16_t* S16() { return s16 + srcOffset; }
    const int32_t* S32() { return s32 + srcOffset; }
    int16_t* O16() { return o16 + dstOffset; }
    int32_t* O32() { return o32 + dstOffset; }
    // Sources aligned on the destination, for the kernels that align on their input.
    const float* AOnDst() { return a + dstOffset; }
};

void Fill(Arrays& x, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (int i = 0; i < Capacity; ++i) {
        x.d1[i] = value(random);
        x.d2[i] = value(random);
        x.a[i] = value(random);
        x.b[i] = value(random);
        x.g[i] = value(random);
        x.s16[i] = static_cast<int16_t>(random() % 65536 - 32768);
        x.s32[i] = static_cast<int32_t>(random() % 2000001) - 1000000;
        x.o16[i] = 0;
        x.o32[i] = 0;
    }
}

struct KernelCase
{
    const char* name;
    int minimumN;                             // 4 for the "first 4" reductions
    std::function<void(Arrays&, int)> kernel; // the SSE kernel
    std::function<void(Arrays&, int)> plain;  // the plain loop it must equal
};

float Abs(float x)
{
    return std::fabs(x);
}

// Reductions in index order.
template <class Op>
float Fold(const float* x, int n, float start, Op op)
{
    for (int i = 0; i < n; ++i)
        start = op(start, x[i]);
    return start;
}

float Max(float a, float b)
{
    return std::max(a, b);
}

float Min(float a, float b)
{
    return std::min(a, b);
}

template <class F>
void Each(int n, F f)
{
    for (int i = 0; i < n; ++i)
        f(i);
}

void ComplexProduct(const float* a, const float* b, int k, float& re, float& im)
{
    re = a[2 * k] * b[2 * k] - a[2 * k + 1] * b[2 * k + 1];
    im = a[2 * k] * b[2 * k + 1] + a[2 * k + 1] * b[2 * k];
}

std::vector<KernelCase> Cases()
{
    using A = Arrays;
    std::vector<KernelCase> c = {
        {"Max", 4, [](A& x, int n) { YSseMax(x.A(), n, &x.results[0]); },
         [](A& x, int n) { x.results[0] = Fold(x.A(), n, x.A()[0], Max); }},
        {"Min", 4, [](A& x, int n) { YSseMin(x.A(), n, &x.results[0]); },
         [](A& x, int n) { x.results[0] = Fold(x.A(), n, x.A()[0], Min); }},
        {"MinMax", 4, [](A& x, int n) { YSseMinMax(x.A(), n, &x.results[0], &x.results[1]); },
         [](A& x, int n) {
             x.results[0] = Fold(x.A(), n, x.A()[0], Min);
             x.results[1] = Fold(x.A(), n, x.A()[0], Max);
         }},
        {"MaxAbs", 4, [](A& x, int n) { YSseMaxAbs(x.A(), n, &x.results[0]); },
         [](A& x, int n) { x.results[0] = Fold(x.A(), n, 0.0f, [](float m, float v) { return Max(m, Abs(v)); }); }},
        {"Sum", 0, [](A& x, int n) { YSseSum(x.A(), n, &x.results[0]); },
         [](A& x, int n) { x.results[0] = Fold(x.A(), n, 0.0f, [](float s, float v) { return s + v; }); }},
        {"SumAbs", 0, [](A& x, int n) { YSseSumAbs(x.A(), n, &x.results[0]); },
         [](A& x, int n) { x.results[0] = Fold(x.A(), n, 0.0f, [](float s, float v) { return s + Abs(v); }); }},
        {"SumSquares", 0, [](A& x, int n) { YSseSumSquares(x.A(), n, &x.results[0]); },
         [](A& x, int n) { x.results[0] = Fold(x.A(), n, 0.0f, [](float s, float v) { return s + v * v; }); }},
        {"Dot", 0, [](A& x, int n) { YSseDot(x.A(), x.B(), n, &x.results[0]); },
         [](A& x, int n) {
             float s = 0;
             Each(n, [&](int i) { s += x.A()[i] * x.B()[i]; });
             x.results[0] = s;
         }},
        {"AddC", 0, [](A& x, int n) { YSseAddC(x.D1(), n, 0.75f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] += 0.75f; }); }},
        {"MulC", 0, [](A& x, int n) { YSseMulC(x.D1(), n, -1.5f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] *= -1.5f; }); }},
        {"Clip", 0, [](A& x, int n) { YSseClip(x.D1(), n, -0.5f, 1.25f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = std::min(std::max(x.D1()[i], -0.5f), 1.25f); }); }},
        {"DecayMax", 0, [](A& x, int n) { YSseDecayMax(x.D1(), x.A(), n, 0.9f, 0.01f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = std::max(x.D1()[i] * 0.9f + 0.01f, x.A()[i]); }); }},
        {"Add", 0, [](A& x, int n) { YSseAdd(x.D1(), x.A(), n); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] += x.A()[i]; }); }},
        {"Sub", 0, [](A& x, int n) { YSseSub(x.D1(), x.A(), n); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] -= x.A()[i]; }); }},
        {"MulCTo", 0, [](A& x, int n) { YSseMulCTo(x.D1(), x.A(), n, 3.0f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = x.A()[i] * 3.0f; }); }},
        {"MulCTo2", 0, [](A& x, int n) { YSseMulCTo2(x.D1(), x.D2(), x.A(), n, 3.0f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = x.D2()[i] = x.A()[i] * 3.0f; }); }},
        {"AddProductC", 0, [](A& x, int n) { YSseAddProductC(x.D1(), x.A(), n, 0.3f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] += x.A()[i] * 0.3f; }); }},
        {"AddProductCTo2", 0, [](A& x, int n) { YSseAddProductCTo2(x.D1(), x.D2(), x.A(), n, 0.3f); },
         [](A& x, int n) {
             Each(n, [&](int i) {
                 x.D1()[i] += x.A()[i] * 0.3f;
                 x.D2()[i] += x.A()[i] * 0.3f;
             });
         }},
        {"Mul", 0, [](A& x, int n) { YSseMul(x.D1(), x.A(), x.B(), n); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = x.A()[i] * x.B()[i]; }); }},
        {"MulMulC", 0, [](A& x, int n) { YSseMulMulC(x.D1(), x.A(), x.B(), n, 0.7f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = (x.A()[i] * x.B()[i]) * 0.7f; }); }},
        {"MulMulCTo2", 0, [](A& x, int n) { YSseMulMulCTo2(x.D1(), x.D2(), x.A(), x.B(), n, 0.7f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = x.D2()[i] = (x.A()[i] * x.B()[i]) * 0.7f; }); }},
        {"Mix", 0, [](A& x, int n) { YSseMix(x.D1(), x.A(), 0.25f, x.B(), -2.0f, n); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = x.A()[i] * 0.25f + x.B()[i] * -2.0f; }); }},
        {"AddProduct", 0, [](A& x, int n) { YSseAddProduct(x.D1(), x.A(), x.B(), n); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] += x.A()[i] * x.B()[i]; }); }},
        {"AddProductMulC", 0, [](A& x, int n) { YSseAddProductMulC(x.D1(), x.A(), x.B(), n, 0.7f); },
         [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] += (x.A()[i] * x.B()[i]) * 0.7f; }); }},
        {"AddProductMulCTo2", 0, [](A& x, int n) { YSseAddProductMulCTo2(x.D1(), x.D2(), x.A(), x.B(), n, 0.7f); },
         [](A& x, int n) {
             Each(n, [&](int i) {
                 x.D1()[i] += (x.A()[i] * x.B()[i]) * 0.7f;
                 x.D2()[i] += (x.A()[i] * x.B()[i]) * 0.7f;
             });
         }},
    };
    // The four matrix kernels: gain or not, stored or added.
    for (int variant = 0; variant < 4; ++variant) {
        const bool gain = variant & 1, add = variant & 2;
        static const char* names[] = {"Matrix2x2", "Matrix2x2Gain", "Matrix2x2Add", "Matrix2x2GainAdd"};
        c.push_back({names[variant], 0,
                     [=](A& x, int n) {
                         if (variant == 0)
                             YSseMatrix2x2(x.D1(), x.D2(), x.A(), x.B(), n, 1, 2, 3, 4);
                         else if (variant == 1)
                             YSseMatrix2x2Gain(x.D1(), x.D2(), x.A(), x.B(), x.G(), n, 1, 2, 3, 4);
                         else if (variant == 2)
                             YSseMatrix2x2Add(x.D1(), x.D2(), x.A(), x.B(), n, 1, 2, 3, 4);
                         else
                             YSseMatrix2x2GainAdd(x.D1(), x.D2(), x.A(), x.B(), x.G(), n, 1, 2, 3, 4);
                     },
                     [=](A& x, int n) {
                         Each(n, [&](int i) {
                             const float p = gain ? x.A()[i] * x.G()[i] : x.A()[i];
                             const float q = gain ? x.B()[i] * x.G()[i] : x.B()[i];
                             const float ra = p * 1 + q * 2, rb = p * 3 + q * 4;
                             x.D1()[i] = add ? x.D1()[i] + ra : ra;
                             x.D2()[i] = add ? x.D2()[i] + rb : rb;
                         });
                     }});
    }
    c.push_back({"ComplexMul", 0, [](A& x, int n) { YSseComplexMul(x.D1(), x.A(), x.B(), n); },
                 [](A& x, int n) {
                     Each(n, [&](int k) { ComplexProduct(x.A(), x.B(), k, x.D1()[2 * k], x.D1()[2 * k + 1]); });
                 }});
    c.push_back({"ComplexMulAdd", 0, [](A& x, int n) { YSseComplexMulAdd(x.D1(), x.A(), x.B(), n); },
                 [](A& x, int n) {
                     Each(n, [&](int k) {
                         float re, im;
                         ComplexProduct(x.A(), x.B(), k, re, im);
                         x.D1()[2 * k] += re;
                         x.D1()[2 * k + 1] += im;
                     });
                 }});
    if (YProcessorFeatures::SSE3)
        c.push_back({"ComplexMulAddSSE3", 0, [](A& x, int n) { YSseComplexMulAddSSE3(x.D1(), x.A(), x.B(), n); },
                     c.back().plain});
    c.push_back({"ComplexMagnitude", 0, [](A& x, int n) { YSseComplexMagnitude(x.D1(), x.A(), n); },
                 [](A& x, int n) {
                     Each(n, [&](int k) {
                         const float re = x.A()[2 * k], im = x.A()[2 * k + 1];
                         x.D1()[k] = std::sqrt(re * re + im * im);
                     });
                 }});
    c.push_back({"Int16ToFloat", 0, [](A& x, int n) { YSseInt16ToFloat(x.D1(), x.S16(), n, 1.0f / 32768); },
                 [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = x.S16()[i] * (1.0f / 32768); }); }});
    c.push_back({"Int32ToFloat", 0, [](A& x, int n) { YSseInt32ToFloat(x.D1(), x.S32(), n, 0.001f); },
                 [](A& x, int n) { Each(n, [&](int i) { x.D1()[i] = static_cast<float>(x.S32()[i]) * 0.001f; }); }});
    c.push_back({"FloatToInt16", 0, [](A& x, int n) { YSseFloatToInt16(x.O16(), x.A(), n, 1000.0f); },
                 [](A& x, int n) {
                     Each(n, [&](int i) { x.O16()[i] = static_cast<int16_t>(std::nearbyint(x.A()[i] * 1000.0f)); });
                 }});
    c.push_back({"FloatToInt32", 0, [](A& x, int n) { YSseFloatToInt32(x.O32(), x.A(), n, 1e6f); },
                 [](A& x, int n) {
                     Each(n, [&](int i) { x.O32()[i] = static_cast<int32_t>(std::nearbyint(x.A()[i] * 1e6f)); });
                 }});
    c.push_back({"FloatToInt16Clamp", 0, [](A& x, int n) { YSseFloatToInt16Clamp(x.O16(), x.A(), n, 1000.0f, -1, 1); },
                 [](A& x, int n) {
                     Each(n, [&](int i) {
                         x.O16()[i] = static_cast<int16_t>(std::nearbyint(std::clamp(x.A()[i], -1.0f, 1.0f) * 1000.0f));
                     });
                 }});
    c.push_back({"FloatToInt32Clamp", 0, [](A& x, int n) { YSseFloatToInt32Clamp(x.O32(), x.A(), n, 1e6f, -1, 1); },
                 [](A& x, int n) {
                     Each(n, [&](int i) {
                         x.O32()[i] = static_cast<int32_t>(std::nearbyint(std::clamp(x.A()[i], -1.0f, 1.0f) * 1e6f));
                     });
                 }});
    return c;
}

bool Near(float a, float b)
{
    return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(b));
}

class YSSEKernelsTest : public ::testing::Test
{
protected:
    void SetUp() override { YDetectCPUFeatures(); }
};

} // namespace

TEST_F(YSSEKernelsTest, EveryKernelEqualsThePlainLoop)
{
    ASSERT_TRUE(YProcessorFeatures::SSE && YProcessorFeatures::SSE2);
    for (const KernelCase& kc : Cases()) {
        for (int n : {0, 1, 3, 4, 7, 16, 17, 33}) {
            if (n < kc.minimumN)
                continue;
            for (int dstBytes : {0, 4, 8, 12}) {
                for (int srcBytes : {0, 4, 8, 12}) {
                    SCOPED_TRACE(std::string(kc.name) + " n=" + std::to_string(n) + " dst+" + std::to_string(dstBytes) +
                                 " src+" + std::to_string(srcBytes));
                    static Arrays got, want;
                    Fill(got, static_cast<unsigned>(n * 131 + dstBytes + srcBytes));
                    got.dstOffset = dstBytes / 4;
                    got.srcOffset = srcBytes / 4;
                    std::memcpy(static_cast<void*>(&want), &got, sizeof(Arrays));
                    kc.kernel(got, n);
                    kc.plain(want, n);
                    bool same = true;
                    for (int i = 0; i < Capacity && same; ++i)
                        same = Near(got.d1[i], want.d1[i]) && Near(got.d2[i], want.d2[i]) &&
                               got.o16[i] == want.o16[i] && got.o32[i] == want.o32[i];
                    EXPECT_TRUE(same);
                    EXPECT_TRUE(Near(got.results[0], want.results[0]) && Near(got.results[1], want.results[1]))
                        << got.results[0] << " " << want.results[0];
                }
            }
        }
    }
}

TEST_F(YSSEKernelsTest, ReductionEdgeCases)
{
    alignas(16) float data[12] = {0, -7, 1, 2, 3, 0.5f, -0.25f, 1, 1, 1, 1, 1};
    float out = -1;
    YSseSum(data, 0, &out);
    EXPECT_EQ(out, 0.0f);
    // Four values from an unaligned start: only the first read counts.
    YSseMaxAbs(data + 1, 4, &out);
    EXPECT_EQ(out, 7.0f);
    // Seven values 4 bytes past a boundary: three singles, one 4-step.
    YSseSum(data + 1, 7, &out);
    EXPECT_EQ(out, -7 + 1 + 2 + 3 + 0.5f - 0.25f + 1);
}

TEST_F(YSSEKernelsTest, MagnitudeComputesTheLastValuesAndInt16Saturates)
{
    // Five complex values: the fifth is computed too.
    const float src[10] = {3, 4, 0, 1, 6, 8, -5, 12, 8, 15};
    float dst[5] = {-1, -1, -1, -1, -1};
    YSseComplexMagnitude(dst, src, 5);
    EXPECT_EQ(std::vector<float>(dst, dst + 5), (std::vector<float>{5, 1, 10, 13, 17}));

    const float big[6] = {40000.0f, -40000.0f, 1e10f, -1e10f, 32767.4f, 2.5f};
    int16_t out[6] = {};
    YSseFloatToInt16(out, big, 6, 1.0f);
    EXPECT_EQ(std::vector<int16_t>(out, out + 6), (std::vector<int16_t>{32767, -32768, 32767, -32768, 32767, 2}));
    YSseFloatToInt16Clamp(out, big, 6, 2.0f, -20000.0f, 20000.0f);
    EXPECT_EQ(std::vector<int16_t>(out, out + 6), (std::vector<int16_t>{32767, -32768, 32767, -32768, 32767, 5}));
}

TEST_F(YSSEKernelsTest, ComplexMulAddSSE3OnFiveValues)
{
    if (!YProcessorFeatures::SSE3)
        GTEST_SKIP() << "no SSE3";
    const float a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const float b[10] = {1, -1, 2, 0, 0, 1, -1, -1, 0.5f, 2};
    float dst[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    YSseComplexMulAddSSE3(dst, a, b, 5);
    for (int k = 0; k < 5; ++k) {
        float re, im;
        ComplexProduct(a, b, k, re, im);
        EXPECT_EQ(dst[2 * k], 1 + re);
        EXPECT_EQ(dst[2 * k + 1], 1 + im);
    }
}

TEST_F(YSSEKernelsTest, TableReads)
{
    const int16_t table[2] = {16384, 32767};
    const double zero = 0, half = 0.5;
    float out[2];
    YSseLinearReadInt16(&zero, &half, 2, table, out, 1);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_NEAR(out[1], 0.75f, 1e-4f);

    const float t[6] = {0, 1, 4, 9, 16, 25};
    const double atTwo = 2.0, beyond = 7.5, none = 0;
    float y;
    YSseHermiteRead(&atTwo, &none, 1, t, &y, 3);
    EXPECT_EQ(y, 4.0f);
    // Past the last index the read stays on it and extrapolates with f >= 1: a parabola is
    // followed exactly by the cubic through four of its points.
    YSseHermiteRead(&beyond, &none, 1, t, &y, 3);
    EXPECT_FLOAT_EQ(y, 7.5f * 7.5f);
    const int16_t ti[5] = {0, 100, 400, 900, 1600};
    YSseHermiteReadInt16(&atTwo, &none, 1, ti, &y, 2);
    EXPECT_EQ(y, 400.0f / 32768);
}

TEST_F(YSSEKernelsTest, BiquadsFollowTheDifferenceEquationAndKeepState)
{
    const double b0 = 0.2, b1 = 0.3, b2 = 0.1, a1 = -0.5, a2 = 0.25;
    const double cd[5] = {b0, b2, -a2, b1, -a1};
    const float cf[5] = {float(b0), float(b2), float(-a2), float(b1), float(-a1)};
    float input[9] = {1, 0, 0, -1, 0.5f, 0, 0, 0, 2};
    double inputD[9];
    std::copy(input, input + 9, inputD);
    // Reference in double, two blocks in the kernel.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, want[9];
    for (int k = 0; k < 9; ++k) {
        want[k] = b0 * input[k] + ((x2 * b2 + x1 * b1) + (y2 * -a2 + y1 * -a1)) + 1e-15;
        x2 = x1, x1 = input[k], y2 = y1, y1 = want[k];
    }
    double sd[4] = {}, sdd[4] = {};
    float sf[4] = {}, outD[9], outF[9];
    double outDD[9];
    YSseBiquadD(cd, sd, input, outD, 4);
    YSseBiquadD(cd, sd, input + 4, outD + 4, 5);
    YSseBiquadDD(cd, sdd, inputD, outDD, 9);
    YSseBiquad(cf, sf, input, outF, 9);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(outDD[k], want[k]);
        EXPECT_EQ(outD[k], static_cast<float>(want[k]));
        EXPECT_NEAR(outF[k], want[k], 1e-6);
    }
    EXPECT_EQ(sdd[0], input[7]);
    EXPECT_EQ(sdd[2], input[8]);
    EXPECT_EQ(sdd[3], want[8]);
}

namespace {

// The scalar evaluators, in the contract's addition order.
double Quadratic(const double* q, double x)
{
    return (x * q[1] + q[2]) + (x * x) * q[0];
}

double Cubic(const double* c, double x)
{
    const double x2 = x * x, x3 = x2 * x;
    return ((x * c[2] + c[3]) + x3 * c[0]) + x2 * c[1];
}

double Quartic(const double* c, double x)
{
    const double x2 = x * x, x3 = x2 * x, x4 = x3 * x;
    return (((x * c[3] + c[4]) + x2 * c[2]) + x4 * c[0]) + x3 * c[1];
}

double Bezier(const double* q, const double* p, double x)
{
    const double t = std::sqrt(std::max(x * p[2] + p[1], 0.0)) * p[3] + p[0];
    return Quadratic(q, t);
}

} // namespace

TEST_F(YSSEKernelsTest, PolynomialEvaluatorsAreBitIdenticalToScalar)
{
    const double c[5] = {0.37, -1.3, 2.1, 0.77, -0.123};
    const double p[4] = {0.1, 0.3, -0.9, 1.7}; // x * p2 + p1 goes negative for x > 1/3
    const double x0 = -0.31, dx = 0.0173;
    using Scalar = std::function<double(double)>;
    using KernelD = std::function<void(double*, int)>;
    using KernelF = std::function<void(float*, int)>;
    struct Poly
    {
        const char* name;
        Scalar scalar;
        KernelD d;
        KernelF f;
    };
    const Poly polys[] = {
        {"Quadratic", [&](double x) { return Quadratic(c, x); },
         [&](double* o, int n) { YSseQuadraticD(c, o, &x0, &dx, n); },
         [&](float* o, int n) { YSseQuadraticF(c, o, &x0, &dx, n); }},
        {"Cubic", [&](double x) { return Cubic(c, x); }, [&](double* o, int n) { YSseCubicD(c, o, &x0, &dx, n); },
         [&](float* o, int n) { YSseCubicF(c, o, &x0, &dx, n); }},
        {"Quartic", [&](double x) { return Quartic(c, x); }, [&](double* o, int n) { YSseQuarticD(c, o, &x0, &dx, n); },
         [&](float* o, int n) { YSseQuarticF(c, o, &x0, &dx, n); }},
        {"Bezier", [&](double x) { return Bezier(c, p, x); },
         [&](double* o, int n) { YSseBezierD(c, p, o, &x0, &dx, n); },
         [&](float* o, int n) { YSseBezierF(c, p, o, &x0, &dx, n); }},
    };
    for (const Poly& poly : polys) {
        for (int n : {0, 1, 2, 3, 7, 16, 17, 33, 64}) {
            SCOPED_TRACE(std::string(poly.name) + " n=" + std::to_string(n));
            std::vector<double> d(n + 1, -99.0);
            std::vector<float> f(n + 1, -99.0f);
            poly.d(d.data(), n);
            poly.f(f.data(), n);
            double x = x0;
            for (int k = 0; k < n; ++k) {
                const double y = poly.scalar(x);
                EXPECT_EQ(std::memcmp(&d[k], &y, sizeof y), 0) << k;
                EXPECT_EQ(f[k], static_cast<float>(y)) << k;
                x += dx;
            }
            EXPECT_EQ(d[n], -99.0);
            EXPECT_EQ(f[n], -99.0f);
        }
    }
}
