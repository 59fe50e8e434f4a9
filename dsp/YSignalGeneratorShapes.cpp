#include "dsp/YSignalGeneratorShapes.h"

#include <cmath>
#include <mutex>
#include <numbers>

namespace YSignalGeneratorShapes {
namespace {

float gShapes[ShapeCount][ShapeLength];
float gSteps[StepTypeCount][StepLength];
std::once_flag gBuilt;

constexpr int32_t Quarter = ShapeLength / 4;
constexpr int32_t Half = ShapeLength / 2;
constexpr double Pi = std::numbers::pi;

// Unfolds a quarter wave v(0..2048) into an odd period that is symmetric in each half.
template <class V>
void Mirrored(float* out, V v)
{
    out[0] = out[Half] = static_cast<float>(v(0));
    for (int32_t j = 1; j <= Quarter; ++j) {
        const float value = static_cast<float>(v(j));
        out[j] = out[Half - j] = value;
        out[Half + j] = out[ShapeLength - j] = -value;
    }
}

double Partial(double k, int32_t i)
{
    return std::sin(2.0 * Pi * k * i / ShapeLength);
}

double QuarterSine(int32_t j)
{
    return std::sin(Pi * j / Half);
}

void BuildShapes()
{
    Mirrored(gShapes[0], [](int32_t j) { return std::pow(j / 2048.0, 4.0); });
    Mirrored(gShapes[1], [](int32_t j) { return j / 2048.0; });
    Mirrored(gShapes[2], [](int32_t j) { return std::pow(QuarterSine(j), 8.0); });
    Mirrored(gShapes[3], [](int32_t j) { return std::pow(QuarterSine(j), 4.0); });
    Mirrored(gShapes[4], [](int32_t j) { return std::pow(QuarterSine(j), 2.0); });
    Mirrored(gShapes[5], [](int32_t j) { return QuarterSine(j); });
    Mirrored(gShapes[9], [](int32_t j) { return std::pow(QuarterSine(j), 0.5); });
    Mirrored(gShapes[10], [](int32_t j) { return std::pow(QuarterSine(j), 0.2); });

    for (int32_t i = 0; i < ShapeLength; ++i) {
        gShapes[6][i] = static_cast<float>(0.5 * Partial(1, i) + 0.3 * Partial(2, i) + 0.1 * Partial(4, i));
        gShapes[7][i] = static_cast<float>(gShapes[6][i] + 0.05 * Partial(8, i) + 0.02 * Partial(16, i));
        gShapes[8][i] = static_cast<float>(0.3 * Partial(1, i) + 0.2 * Partial(1.1, i) + 0.2 * Partial(1.2, i) +
                                           0.2 * Partial(1.3, i) + 0.1 * Partial(1.4, i));
        gShapes[12][i] = static_cast<float>(1.0 - i / 8192.0);
        gShapes[13][i] = static_cast<float>(1.0 - i / 4096.0);
    }
    // Fades both ends of the inharmonic mix so that the period joins without a jump.
    for (int32_t k = 0; k < 1024; ++k) {
        const double g = k / 1023.0;
        gShapes[8][k] = static_cast<float>(gShapes[8][k] * g);
        gShapes[8][ShapeLength - 1 - k] = static_cast<float>(gShapes[8][ShapeLength - 1 - k] * g);
    }

    float* rect = gShapes[11];
    rect[0] = rect[Half] = 0.0f;
    for (int32_t i = 1; i < Half; ++i) {
        rect[i] = 1.0f;
        rect[Half + i] = -1.0f;
    }
    for (int32_t k = 0; k < 16; ++k) {
        const float r = static_cast<float>(k / 15.0);
        rect[k] = rect[Half - 1 - k] = r;
        rect[Half + k] = rect[ShapeLength - 1 - k] = -r;
    }

    uint32_t state = 0;
    for (int32_t i = 0; i < ShapeLength; ++i) {
        state = state * 214013u + 2531011u;
        const uint32_t r = (state >> 16) & 0x7FFFu;
        gShapes[14][i] = static_cast<float>(r * (2.0 / 32767.0) - 1.0);
        const uint32_t u = static_cast<uint32_t>(i) * 1111917978u;
        gShapes[15][i] = static_cast<float>(((u ^ 0xCCDD1122u) % 1000000u) * 0.000002 - 1.0);
    }
}

// Fills type with its formula of t = k/1023.
template <class F>
void Curve(int32_t type, F f)
{
    for (int32_t k = 0; k < StepLength; ++k)
        gSteps[type][k] = static_cast<float>(f(k / 1023.0, k));
}

void Reversed(int32_t type, int32_t from)
{
    for (int32_t k = 0; k < StepLength; ++k)
        gSteps[type][k] = gSteps[from][StepLength - 1 - k];
}

double Wobble(double t, double n, double exponent)
{
    return std::pow(std::fmod(n * t, 1.0), exponent) * (0.8 + 0.2 * t);
}

void BuildSteps()
{
    Curve(0, [](double, int32_t) { return 1.0; });
    Curve(1, [](double t, int32_t) { return t; });
    Curve(3, [](double t, int32_t) { return t * t; });
    Curve(5, [](double t, int32_t) { return std::pow(t, 4.0); });
    Curve(7, [](double t, int32_t) { return std::pow(t, 0.5); });
    Curve(9, [](double t, int32_t) { return std::pow(t, 0.25); });
    Curve(11, [](double t, int32_t) { return 0.5 * std::sin(Pi * t - Pi / 2.0) + 0.5; });
    Curve(13, [](double t, int32_t) { return std::pow(0.5 * std::cos(Pi * t - Pi / 2.0) + 0.5, 8.0); });
    Curve(15, [](double, int32_t k) { return k < StepLength / 2 ? 0.0 : 1.0; });
    for (int32_t type = 1; type <= 15; type += 2)
        Reversed(type + 1, type);
    Curve(17, [](double t, int32_t) { return 1.0 - std::fabs(2.0 * t - 1.0); });
    Curve(18, [](double t, int32_t) { return std::fabs(2.0 * t - 1.0); });
    Curve(19, [](double t, int32_t) { return 0.5 * std::sin(2.0 * Pi * t - Pi / 2.0) + 0.5; });
    Curve(20, [](double t, int32_t) { return 1.0 - (0.5 * std::sin(2.0 * Pi * t - Pi / 2.0) + 0.5); });
    Curve(21, [](double t, int32_t) { return std::pow(t, 1.6); });
    Curve(25, [](double t, int32_t) { return std::pow(t, 0.625); });
    for (int32_t n = 2; n <= 4; ++n) {
        Curve(20 + n, [n](double t, int32_t) { return Wobble(t, n, 1.6); });
        Curve(24 + n, [n](double t, int32_t) { return Wobble(t, n, 0.625); });
    }
    for (int32_t i = 0; i < 8; ++i)
        Reversed(29 + i, 21 + i);
}

} // namespace

void Build()
{
    std::call_once(gBuilt, [] {
        BuildShapes();
        BuildSteps();
    });
}

const float* GetShape(int32_t index)
{
    Build();
    return gShapes[index];
}

const float* GetStepType(int32_t type)
{
    Build();
    return gSteps[type];
}

} // namespace YSignalGeneratorShapes

void YResampleLinear(float* dst, int32_t dstLength, const float* src, int32_t srcLength)
{
    if (dstLength < 1 || srcLength < 1)
        return;
    if (dstLength == 1 || srcLength == 1) {
        for (int32_t i = 0; i < dstLength; ++i)
            dst[i] = src[0];
        return;
    }
    if (dstLength == srcLength) {
        for (int32_t i = 0; i < dstLength; ++i)
            dst[i] = src[i];
        return;
    }
    const double step = static_cast<double>(srcLength - 1) / (dstLength - 1);
    dst[0] = src[0];
    double position = 0.0;
    for (int32_t i = 1; i < dstLength - 1; ++i) {
        position += step;
        int32_t j = static_cast<int32_t>(position);
        // The accumulated position may round onto the last sample.
        if (j > srcLength - 2)
            j = srcLength - 2;
        const double r = position - j;
        dst[i] = static_cast<float>(src[j] * (1.0 - r) + src[j + 1] * r);
    }
    dst[dstLength - 1] = src[srcLength - 1];
}

void YNormalizeToUnitRange(const float* src, float* dst, int32_t n)
{
    if (n < 1)
        return;
    float lo = src[0];
    float hi = src[0];
    for (int32_t i = 1; i < n; ++i) {
        lo = src[i] < lo ? src[i] : lo;
        hi = src[i] > hi ? src[i] : hi;
    }
    const double range = static_cast<double>(hi) - lo;
    if (std::fabs(range) < 1e-20)
        return;
    for (int32_t i = 0; i < n; ++i)
        dst[i] = static_cast<float>((src[i] - lo) / range);
}
