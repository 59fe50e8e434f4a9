#include "dsp/YGaussianSmoother.h"

#include "dsp/YFFT.h"
#include "dsp/YVectorOperations.h"
#include "platform/ipp/ippsFFT.h"
#include "platform/ipp/ippsVector.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Keeps a kernel allocation bounded for radii no caller uses (the generator needs 256).
constexpr double MaximumRadius = 1 << 20;
// Keeps the spectra clear of denormals.
constexpr float DenormalGuard = 1e-15f;

int32_t NextPowerOfTwo(int32_t c)
{
    return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(c)));
}

} // namespace

YGaussianSmoother::YGaussianSmoother()
{
    SetRadius(1.0);
}

YGaussianSmoother::~YGaussianSmoother()
{
    Clear();
}

YGaussianSmoother::YGaussianSmoother(const YGaussianSmoother& other)
    : radius(other.radius), kernel(other.kernel), norm(other.norm)
{}

YGaussianSmoother& YGaussianSmoother::operator=(const YGaussianSmoother& other)
{
    if (this != &other) {
        radius = other.radius;
        kernel = other.kernel;
        norm = other.norm;
        // The spectrum is remade for the copied kernel on its first FFT use.
        preparedSize = 0;
    }
    return *this;
}

void YGaussianSmoother::SetRadius(double x)
{
    if (!(x > 0.0))
        x = 0.0;
    x = std::min(x, MaximumRadius);
    const int32_t n = static_cast<int32_t>(std::ceil(x));
    if (n == radius && !kernel.empty())
        return;
    radius = n;
    kernel.assign(2 * static_cast<size_t>(n) + 1, 0.0f);
    preparedSize = 0;
    kernel[n] = 1.0f;
    double sum = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
        const double d = 2.0 * j / x;
        const float w = static_cast<float>(std::exp(-(d * d)));
        kernel[n - j] = w;
        kernel[n + j] = w;
        sum += w;
    }
    norm = 2.0 * sum + 1.0;
    const float scale = static_cast<float>(1.0 / norm);
    for (float& k : kernel)
        k *= scale;
}

void YGaussianSmoother::Process(float* out, const float* in, int32_t n, bool allowFft)
{
    if (n < 1)
        return;
    if (kernel.empty()) {
        if (out != in)
            VectorCopy(out, in, n);
        return;
    }
    const int32_t r = radius;
    const bool useFft = allowFft && r > DirectRadiusLimit;
    int32_t c = n + 2 * r;
    if (useFft && c > 2)
        c = NextPowerOfTwo(c);
    if (work.size() < static_cast<size_t>(c))
        work.resize(c);
    // Circular fill: work[k] = in[(k - r) mod n], also for radii beyond one period.
    int32_t from = static_cast<int32_t>(((-static_cast<int64_t>(r)) % n + n) % n);
    for (int32_t k = 0; k < c;) {
        const int32_t run = std::min(c - k, n - from);
        VectorCopy(work.data() + k, in + from, run);
        k += run;
        from = 0;
    }
    if (!useFft) {
        YVectorMulCTo(out, work.data(), n, kernel[0]);
        for (int32_t j = 1; j <= 2 * r; ++j)
            YVectorAddProductC(out, work.data() + j, n, kernel[j]);
        return;
    }
    Convolve(out, n);
}

void YGaussianSmoother::Convolve(float* out, int32_t n)
{
    const int32_t r = radius;
    const int32_t c = NextPowerOfTwo(n + 2 * r);
    if (!fft) {
        fft = std::make_unique<YFFT>();
        fft->normaliseInverse = true;
    }
    if (c != preparedSize) {
        kernelSpectrum.assign(c, 0.0f);
        std::copy(kernel.begin(), kernel.end(), kernelSpectrum.begin());
        fft->SetSize(c);
        fft->Forward(kernelSpectrum.data());
        ippsAddC_32f_I(DenormalGuard, kernelSpectrum.data(), c);
        preparedSize = c;
    }
    float* w = work.data();
    fft->Forward(w);
    ippsAddC_32f_I(DenormalGuard, w, c);
    ippsMulPerm_32f_I(kernelSpectrum.data(), w, c);
    fft->Inverse(w);
    VectorCopy(out, w + 2 * r, n);
}

void YGaussianSmoother::Clear()
{
    std::vector<float>().swap(kernel);
    std::vector<float>().swap(work);
    std::vector<float>().swap(kernelSpectrum);
    fft.reset();
    radius = 0;
    preparedSize = 0;
}
