#include "platform/ipp/ippsFFT.h"

#include <dlfcn.h>
#include <fftw3.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

struct IppsFFTSpec_R_32f
{
    int order = 0;
    int n = 1;
    float forwardScale = 1.0f;
    float inverseScale = 1.0f;
    // Null for n = 1, which needs no transform.
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

namespace {

constexpr int MaxOrder = 27;
constexpr std::uintptr_t BufferAlignment = 64;

// Transform descriptions that hold plans.
std::atomic<int> g_livePlans{0};

// The module that holds this code and the one that holds FFTW's planner.
bool PlannerIsOurOwn()
{
    Dl_info ours{};
    Dl_info planner{};
    return ::dladdr(reinterpret_cast<const void*>(&PlannerIsOurOwn), &ours) != 0 &&
           ::dladdr(reinterpret_cast<const void*>(&fftwf_cleanup), &planner) != 0 &&
           ours.dli_fbase == planner.dli_fbase;
}

// FFTW keeps its planner (some 1,300 blocks) until it is told to forget it. A copy linked into
// this module alone (the plug-in carries its own) goes with the module, so it forgets at unload
// once no plan of ours lives; a shared copy may serve others and is left as it is.
struct PlannerRelease
{
    ~PlannerRelease()
    {
        if (g_livePlans.load() == 0 && PlannerIsOurOwn())
            fftwf_cleanup();
    }
} g_plannerRelease;

// FFTW's planner (and plan destruction) is not thread-safe; its transforms are.
std::mutex& PlannerLock()
{
    static std::mutex lock;
    return lock;
}

// The work buffer: the real values and the n/2 + 1 complex bins, each 64-byte aligned, so
// that they match the alignment the plans were made for.
struct WorkAreas
{
    float* real;
    float* bins;
};

int RealPlaces(int n)
{
    return (n + 15) & ~15;
}

WorkAreas Areas(const IppsFFTSpec_R_32f* spec, Ipp8u* buffer)
{
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(buffer);
    float* real = reinterpret_cast<float*>((at + BufferAlignment - 1) & ~(BufferAlignment - 1));
    return {real, real + RealPlaces(spec->n)};
}

// The checks, the transform proper (for n > 1) and the scaling shared by both directions.
template <class Body>
IppStatus Run(Ipp32f* data, const IppsFFTSpec_R_32f* spec, Ipp8u* buffer, Body body, float IppsFFTSpec_R_32f::*scale)
{
    if (data == nullptr || spec == nullptr || buffer == nullptr)
        return ippStsNullPtrErr;
    const int n = spec->n;
    if (n > 1)
        body(Areas(spec, buffer), n);
    if (const float s = spec->*scale; s != 1.0f)
        for (int i = 0; i < n; ++i)
            data[i] *= s;
    return ippStsNoErr;
}

} // namespace

IppStatus ippsFFTInitAlloc_R_32f(IppsFFTSpec_R_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm)
{
    if (ppFFTSpec == nullptr)
        return ippStsNullPtrErr;
    *ppFFTSpec = nullptr;
    if (order < 0 || order > MaxOrder)
        return ippStsFftOrderErr;
    const int n = 1 << order;
    float forwardScale = 1.0f, inverseScale = 1.0f;
    switch (flag) {
    case IPP_FFT_DIV_FWD_BY_N:
        forwardScale = static_cast<float>(1.0 / n);
        break;
    case IPP_FFT_DIV_INV_BY_N:
        inverseScale = static_cast<float>(1.0 / n);
        break;
    case IPP_FFT_DIV_BY_SQRTN:
        forwardScale = inverseScale = static_cast<float>(1.0 / std::sqrt(static_cast<double>(n)));
        break;
    case IPP_FFT_NODIV_BY_ANY:
        break;
    default:
        return ippStsFftFlagErr;
    }
    IppsFFTSpec_R_32f* spec = new (std::nothrow) IppsFFTSpec_R_32f;
    if (spec == nullptr)
        return ippStsMemAllocErr;
    spec->order = order;
    spec->n = n;
    spec->forwardScale = forwardScale;
    spec->inverseScale = inverseScale;
    if (n > 1) {
        std::lock_guard<std::mutex> guard(PlannerLock());
        // Plans for arrays of FFTW's own alignment; the transforms use areas of the same
        // alignment. Estimated plans are the same from run to run, and so are the results.
        float* real = fftwf_alloc_real(static_cast<size_t>(n));
        fftwf_complex* bins = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
        if (real != nullptr && bins != nullptr) {
            spec->forward = fftwf_plan_dft_r2c_1d(n, real, bins, FFTW_ESTIMATE);
            spec->inverse = fftwf_plan_dft_c2r_1d(n, bins, real, FFTW_ESTIMATE);
        }
        fftwf_free(real);
        fftwf_free(bins);
        if (spec->forward == nullptr || spec->inverse == nullptr) {
            if (spec->forward != nullptr)
                fftwf_destroy_plan(spec->forward);
            if (spec->inverse != nullptr)
                fftwf_destroy_plan(spec->inverse);
            delete spec;
            return ippStsMemAllocErr;
        }
        ++g_livePlans;
    }
    *ppFFTSpec = spec;
    return ippStsNoErr;
}

IppStatus ippsFFTFree_R_32f(IppsFFTSpec_R_32f* pFFTSpec)
{
    if (pFFTSpec == nullptr)
        return ippStsNullPtrErr;
    if (pFFTSpec->forward != nullptr || pFFTSpec->inverse != nullptr) {
        std::lock_guard<std::mutex> guard(PlannerLock());
        if (pFFTSpec->forward != nullptr)
            fftwf_destroy_plan(pFFTSpec->forward);
        if (pFFTSpec->inverse != nullptr)
            fftwf_destroy_plan(pFFTSpec->inverse);
        --g_livePlans;
    }
    delete pFFTSpec;
    return ippStsNoErr;
}

IppStatus ippsFFTGetBufSize_R_32f(const IppsFFTSpec_R_32f* pFFTSpec, int* pBufferSize)
{
    if (pFFTSpec == nullptr || pBufferSize == nullptr)
        return ippStsNullPtrErr;
    const int n = pFFTSpec->n;
    *pBufferSize = static_cast<int>(BufferAlignment) + static_cast<int>(sizeof(float)) * (RealPlaces(n) + n + 2);
    return ippStsNoErr;
}

IppStatus ippsFFTFwd_RToPerm_32f_I(Ipp32f* pSrcDst, const IppsFFTSpec_R_32f* pFFTSpec, Ipp8u* pBuffer)
{
    auto forward = [&](const WorkAreas& work, int n) {
        // An input of the plan's alignment is read where it is; any other is copied first.
        float* source = pSrcDst;
        if (fftwf_alignment_of(pSrcDst) != fftwf_alignment_of(work.real)) {
            std::memcpy(work.real, pSrcDst, sizeof(float) * static_cast<size_t>(n));
            source = work.real;
        }
        fftwf_execute_dft_r2c(pFFTSpec->forward, source, reinterpret_cast<fftwf_complex*>(work.bins));
        // Bins 1 .. n/2-1 lie interleaved as "Perm" has them; DC and Nyquist are real.
        pSrcDst[0] = work.bins[0];
        pSrcDst[1] = work.bins[n];
        std::memcpy(pSrcDst + 2, work.bins + 2, sizeof(float) * static_cast<size_t>(n - 2));
    };
    return Run(pSrcDst, pFFTSpec, pBuffer, forward, &IppsFFTSpec_R_32f::forwardScale);
}

IppStatus ippsFFTInv_PermToR_32f_I(Ipp32f* pSrcDst, const IppsFFTSpec_R_32f* pFFTSpec, Ipp8u* pBuffer)
{
    auto inverse = [&](const WorkAreas& work, int n) {
        work.bins[0] = pSrcDst[0];
        work.bins[1] = 0.0f;
        std::memcpy(work.bins + 2, pSrcDst + 2, sizeof(float) * static_cast<size_t>(n - 2));
        work.bins[n] = pSrcDst[1];
        work.bins[n + 1] = 0.0f;
        const bool direct = fftwf_alignment_of(pSrcDst) == fftwf_alignment_of(work.real);
        float* target = direct ? pSrcDst : work.real;
        fftwf_execute_dft_c2r(pFFTSpec->inverse, reinterpret_cast<fftwf_complex*>(work.bins), target);
        if (!direct)
            std::memcpy(pSrcDst, work.real, sizeof(float) * static_cast<size_t>(n));
    };
    return Run(pSrcDst, pFFTSpec, pBuffer, inverse, &IppsFFTSpec_R_32f::inverseScale);
}

IppStatus ippsMulPerm_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len)
{
    if (pSrc == nullptr || pSrcDst == nullptr)
        return ippStsNullPtrErr;
    if (len < 1)
        return ippStsSizeErr;
    pSrcDst[0] *= pSrc[0];
    if (len == 1)
        return ippStsNoErr;
    pSrcDst[1] *= pSrc[1];
    for (int k = 2; k + 1 < len; k += 2) {
        const float re = pSrcDst[k] * pSrc[k] - pSrcDst[k + 1] * pSrc[k + 1];
        const float im = pSrcDst[k] * pSrc[k + 1] + pSrcDst[k + 1] * pSrc[k];
        pSrcDst[k] = re;
        pSrcDst[k + 1] = im;
    }
    return ippStsNoErr;
}
