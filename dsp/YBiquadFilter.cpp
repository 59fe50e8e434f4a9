#include "dsp/YBiquadFilter.h"

#include "core/YList.h"
#include "core/YObject.h"

#include <cmath>

namespace {

constexpr double Denormal = 1e-15;
constexpr double TwoPi = 6.283185307179586;

} // namespace

void YBiquadDesign::Design(int32_t filterType, double gainDB, double filterFrequency, double rate, double quality)
{
    frequency = filterFrequency;
    type = filterType;
    sampleRate = rate;
    q = quality;
    const double w0 = filterFrequency * TwoPi / rate;
    switch (filterType) {
    case OnePoleLowPass: {
        ++changeCounter;
        const double x = std::exp(-w0);
        b0 = (1.0 - x) + Denormal;
        b1 = 0.0;
        b2 = 0.0;
        negA1 = x + Denormal;
        negA2 = 0.0;
        return;
    }
    case OnePoleHighPass: {
        ++changeCounter;
        const double x = std::exp(-w0);
        const double y = (1.0 + x) / 2.0;
        b0 = y + Denormal;
        b1 = -y + Denormal;
        b2 = 0.0;
        negA1 = x + Denormal;
        negA2 = 0.0;
        return;
    }
    case OnePoleAllPass: {
        ++changeCounter;
        const double x = std::exp(-w0);
        b0 = x + Denormal;
        b1 = -0.999999999999999;
        b2 = 0.0;
        negA1 = x + Denormal;
        negA2 = 0.0;
        return;
    }
    default:
        break;
    }
    cosW0 = std::cos(w0);
    alpha = std::sin(w0) / (2.0 * quality);
    gain = gainDB;
    ComputeCoefficients(std::pow(10.0, gainDB / 40.0));
}

void YBiquadDesign::ComputeCoefficients(double amplitude)
{
    ++changeCounter;
    const double c = cosW0;
    const double al = alpha;
    const double A = amplitude;
    const double twoSqrtAAlpha = 2.0 * std::sqrt(A) * al;
    double nb0, nb1, nb2, a0, a1, a2;
    switch (type) {
    case Peaking:
        nb0 = 1.0 + al * A;
        nb1 = -2.0 * c;
        nb2 = 1.0 - al * A;
        a0 = 1.0 + al / A;
        a1 = -2.0 * c;
        a2 = 1.0 - al / A;
        break;
    case LowShelf:
        nb0 = A * ((A + 1.0) - (A - 1.0) * c + twoSqrtAAlpha);
        nb1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
        nb2 = A * ((A + 1.0) - (A - 1.0) * c - twoSqrtAAlpha);
        a0 = (A + 1.0) + (A - 1.0) * c + twoSqrtAAlpha;
        a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
        a2 = (A + 1.0) + (A - 1.0) * c - twoSqrtAAlpha;
        break;
    case HighShelf:
        nb0 = A * ((A + 1.0) + (A - 1.0) * c + twoSqrtAAlpha);
        nb1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
        nb2 = A * ((A + 1.0) + (A - 1.0) * c - twoSqrtAAlpha);
        a0 = (A + 1.0) - (A - 1.0) * c + twoSqrtAAlpha;
        a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
        a2 = (A + 1.0) - (A - 1.0) * c - twoSqrtAAlpha;
        break;
    case LowPass:
        nb0 = (1.0 - c) / 2.0;
        nb1 = 1.0 - c;
        nb2 = nb0;
        a0 = 1.0 + al;
        a1 = -2.0 * c;
        a2 = 1.0 - al;
        break;
    case HighPass:
        nb0 = (1.0 + c) / 2.0;
        nb1 = -(1.0 + c);
        nb2 = nb0;
        a0 = 1.0 + al;
        a1 = -2.0 * c;
        a2 = 1.0 - al;
        break;
    case BandPass:
        nb0 = al;
        nb1 = 0.0;
        nb2 = -al;
        a0 = 1.0 + al;
        a1 = -2.0 * c;
        a2 = 1.0 - al;
        break;
    case Notch:
        nb0 = 1.0;
        nb1 = -2.0 * c;
        nb2 = 1.0;
        a0 = 1.0 + al;
        a1 = -2.0 * c;
        a2 = 1.0 - al;
        break;
    case AllPass:
        nb0 = 1.0 - al;
        nb1 = -2.0 * c;
        nb2 = 1.0 + al;
        a0 = 1.0 + al;
        a1 = -2.0 * c;
        a2 = 1.0 - al;
        break;
    default:
        throw YException(YString(), YString("Invalid filter type."), 2);
    }
    b0 = nb0 / a0 + Denormal;
    b1 = nb1 / a0 + Denormal;
    b2 = nb2 / a0 + Denormal;
    negA1 = Denormal - a1 / a0;
    negA2 = Denormal - a2 / a0;
}

YBiquadFilter::YBiquadFilter()
{
    int size = 0;
    ippsIIRGetStateSize64f_BiQuad_32f(1, &size);
    stateMemory_ = ippsMalloc_8u(size);
    if (stateMemory_ == nullptr)
        YThrowOutOfMemory();
}

YBiquadFilter::~YBiquadFilter()
{
    Free();
    ippsFree(stateMemory_);
}

void YBiquadFilter::Rebuild(const YBiquadDesign& design)
{
    const Ipp64f taps[6] = {design.b0, design.b1, design.b2, 1.0, -design.negA1, -design.negA2};
    if (state != nullptr) {
        ippsIIRSetTaps64f_32f(taps, state);
    } else {
        ippsIIRInit64f_BiQuad_32f(&state, taps, 1, nullptr, stateMemory_);
    }
    changeCounter = design.changeCounter;
}

void YBiquadFilter::Free()
{
    // The state lives in this stage's own memory: releasing it means forgetting it.
    state = nullptr;
    for (double& value : history)
        value = 0.0;
}

void YBiquadFilter::Filter(const float* in, float* out, int32_t n)
{
    ippsIIR64f_32f(in, out, n, state);
}

void YIIRFilterPair::Free()
{
    stages[0].Free();
    stages[1].Free();
}
