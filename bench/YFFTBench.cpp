// The real FFT in "Perm" packing on FFTW against a textbook radix-2 transform of our own that
// also answers "Perm", and against FFTW's own transform without the repacking: the gap between
// the first and the last is what the packing costs. Each forward run starts from the same input
// (copied in, in all three).
#include "platform/ipp/ippsFFT.h"
#include "platform/ipp/ippsIIR.h"

#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

std::vector<float> Noise(size_t n)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (float& v : x)
        v = d(random);
    return x;
}

int OrderOf(int64_t n)
{
    int order = 0;
    while ((int64_t{1} << order) < n)
        ++order;
    return order;
}

// Iterative radix-2 over n complex points with the real input in the real parts.
class NaiveRadix2
{
public:
    explicit NaiveRadix2(size_t n) : re_(n), im_(n), cos_(n / 2), sin_(n / 2)
    {
        for (size_t k = 0; k < n / 2; ++k) {
            cos_[k] = static_cast<float>(std::cos(2.0 * std::numbers::pi * k / n));
            sin_[k] = static_cast<float>(-std::sin(2.0 * std::numbers::pi * k / n));
        }
    }

    void ForwardToPerm(float* x)
    {
        const size_t n = re_.size();
        float* re = re_.data();
        float* im = im_.data();
        for (size_t i = 0, j = 0; i < n; ++i) {
            re[j] = x[i];
            im[j] = 0.0f;
            // j walks the bit-reversed order of i.
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j |= bit;
        }
        for (size_t length = 2; length <= n; length <<= 1) {
            const size_t half = length / 2, stride = n / length;
            for (size_t start = 0; start < n; start += length)
                for (size_t k = 0; k < half; ++k) {
                    const float wr = cos_[k * stride], wi = sin_[k * stride];
                    const size_t a = start + k, b = a + half;
                    const float tr = wr * re[b] - wi * im[b], ti = wr * im[b] + wi * re[b];
                    re[b] = re[a] - tr;
                    im[b] = im[a] - ti;
                    re[a] += tr;
                    im[a] += ti;
                }
        }
        x[0] = re[0];
        x[1] = re[n / 2];
        for (size_t k = 1; k < n / 2; ++k) {
            x[2 * k] = re[k];
            x[2 * k + 1] = im[k];
        }
    }

private:
    std::vector<float> re_, im_, cos_, sin_;
};

// One length of our transform with its work buffer.
struct PermTransform
{
    explicit PermTransform(int64_t n)
    {
        ippsFFTInitAlloc_R_32f(&spec, OrderOf(n), IPP_FFT_DIV_INV_BY_N, ippAlgHintFast);
        int bytes = 0;
        ippsFFTGetBufSize_R_32f(spec, &bytes);
        buffer = ippsMalloc_8u(bytes);
    }
    ~PermTransform()
    {
        ippsFree(buffer);
        ippsFFTFree_R_32f(spec);
    }
    PermTransform(const PermTransform&) = delete;
    PermTransform& operator=(const PermTransform&) = delete;

    IppsFFTSpec_R_32f* spec = nullptr;
    Ipp8u* buffer = nullptr;
};

void BM_PermFFTForward(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const PermTransform t(n);
    const std::vector<float> source = Noise(static_cast<size_t>(n));
    std::vector<float> x(source.size());
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), x.begin());
        ippsFFTFwd_RToPerm_32f_I(x.data(), t.spec, t.buffer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PermFFTRoundTrip(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const PermTransform t(n);
    std::vector<float> x = Noise(static_cast<size_t>(n));
    for (auto _ : state) {
        ippsFFTFwd_RToPerm_32f_I(x.data(), t.spec, t.buffer);
        ippsFFTInv_PermToR_32f_I(x.data(), t.spec, t.buffer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FFTWForwardUnpacked(benchmark::State& state)
{
    const int64_t n = state.range(0);
    float* in = fftwf_alloc_real(static_cast<size_t>(n));
    fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
    const fftwf_plan plan = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_ESTIMATE);
    const std::vector<float> source = Noise(static_cast<size_t>(n));
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), in);
        fftwf_execute_dft_r2c(plan, in, out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
}

void BM_NaiveRadix2Forward(benchmark::State& state)
{
    const int64_t n = state.range(0);
    NaiveRadix2 fft(static_cast<size_t>(n));
    const std::vector<float> source = Noise(static_cast<size_t>(n));
    std::vector<float> x(source.size());
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), x.begin());
        fft.ForwardToPerm(x.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_PermFFTForward)->Arg(1024)->Arg(4096)->Arg(32768);
BENCHMARK(BM_FFTWForwardUnpacked)->Arg(1024)->Arg(4096)->Arg(32768);
BENCHMARK(BM_NaiveRadix2Forward)->Arg(1024)->Arg(4096)->Arg(32768);
BENCHMARK(BM_PermFFTRoundTrip)->Arg(1024)->Arg(4096)->Arg(32768);
