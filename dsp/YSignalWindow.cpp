#include "dsp/YSignalWindow.h"

#include "core/YObject.h"
#include "platform/ipp/ippsVector.h"

#include <cmath>
#include <numbers>

double BesselI0(double x)
{
    const double a = x / 2.0;
    double sum = 1.0, term = 1.0;
    for (int k = 1; k <= 25; ++k) {
        term = term * a / k;
        const double square = term * term;
        sum += square;
        if (square < sum * 1e-8)
            break;
    }
    return sum;
}

void YSignalWindow::Create(int32_t n, int32_t windowType, bool complement)
{
    if (windowType < Rectangular || windowType > Kaiser)
        throw YException(YString(), YString("Unknown signal window type."), 2);
    if (n < 0)
        throw YException(YString(), YString("Invalid signal window size."), 2);
    type = windowType;
    size = n;
    if (n > values.count)
        values.Resize(n);
    else
        values.count = n; // keeps the storage for a later, larger window
    float* w = values.items;
    constexpr double pi = std::numbers::pi;
    // Spans over n - 1 points; a one-point window stays 1 instead of dividing by zero.
    const double last = n > 1 ? n - 1 : 1;
    for (int32_t i = 0; i < n; ++i)
        w[i] = 1.0f;
    switch (windowType) {
    case Hamming:
        for (int32_t i = 0; i < n && n > 1; ++i)
            w[i] = static_cast<float>(0.53836 - 0.46164 * std::cos(2.0 * pi * i / last));
        break;
    case Hann:
        ippsWinHann_32f_I(w, n);
        break;
    case Blackman:
        ippsWinBlackmanStd_32f_I(w, n);
        break;
    case Sine:
        for (int32_t i = 0; i < n && n > 1; ++i)
            w[i] = static_cast<float>(std::sin(pi * i / last));
        break;
    case Sinc:
        for (int32_t i = 0; i < n && n > 1; ++i) {
            const double u = 2.0 * i / last - 1.0;
            w[i] = std::fabs(u) < 1e-50 ? 1.0f : static_cast<float>(std::sin(u) / u);
        }
        break;
    case Bartlett:
        ippsWinBartlett_32f_I(w, n);
        break;
    case Gaussian: {
        const double c = last / 2.0;
        for (int32_t i = 0; i < n && n > 1; ++i) {
            const double t = (i - c) / (0.4 * c);
            w[i] = static_cast<float>(std::exp(-0.5 * t * t));
        }
        break;
    }
    case Kaiser: {
        const double beta = kaiserAttenuation < 20.0 ? 0.0 : 0.1102 * (kaiserAttenuation - 8.7);
        const double i0Beta = BesselI0(beta);
        const double nn = static_cast<double>(n) * n;
        for (int32_t i = 0; i < n; ++i) {
            const double d = i - n / 2;
            const double r = 1.0 - 4.0 * d * d / nn;
            w[i] = static_cast<float>(BesselI0(beta * std::sqrt(r > 0.0 ? r : 0.0)) / i0Beta);
        }
        break;
    }
    default:
        break;
    }
    if (complement)
        for (int32_t i = 0; i < n / 2; ++i)
            w[i] = 1.0f - w[i + n / 2];
    double s = 0.0, s2 = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        s += w[i];
        s2 += static_cast<double>(w[i]) * w[i];
    }
    sum = static_cast<float>(s);
    sumOfSquares = static_cast<float>(s2);
}
