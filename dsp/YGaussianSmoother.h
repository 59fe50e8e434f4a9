#pragma once
// Circular Gaussian smoothing of a period: a direct weighted sum for small radii and FFT
// convolution above 30 samples. The kernel is remade only when the integer radius changes,
// its spectrum only when the work length changes.
#include <cstdint>
#include <memory>
#include <vector>

struct YFFT;

class YGaussianSmoother
{
public:
    // Designed for radius 1, so that every radius up to 1 smooths with a kernel.
    YGaussianSmoother();
    ~YGaussianSmoother();
    YGaussianSmoother(const YGaussianSmoother& other);
    YGaussianSmoother& operator=(const YGaussianSmoother& other);

    // Radius ceil(x) samples; the weights follow x. Radii below 0 count as 0.
    void SetRadius(double x);
    // Circular smoothing of n samples; out may be in.
    void Process(float* out, const float* in, int32_t n, bool allowFft);
    // Frees the kernel, the work buffer, the kernel spectrum and the FFT; radius 0.
    void Clear();

    // The largest radius that takes the direct sum.
    static constexpr int32_t DirectRadiusLimit = 30;

    int32_t radius = 0;
    std::vector<float> kernel;
    std::vector<float> work;
    // The FFT length the kernel spectrum was made for, 0 when none.
    int32_t preparedSize = 0;
    std::unique_ptr<YFFT> fft;
    std::vector<float> kernelSpectrum;
    double norm = 1.0;

private:
    void Convolve(float* out, int32_t n);
};
