#include "platform/ipp/ippsIIR.h"

#include "platform/ipp/ippdispatch.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Per section: five normalised taps (b0, b1, b2, a1, a2) and the history (x1, x2, y1, y2).
struct IppsIIRState64f_32f
{
    int numBq;
    Ipp64f* taps;
    Ipp64f* history;
};

namespace {

constexpr int TapsPerSection = 5;
constexpr int HistoryPerSection = 4;
constexpr std::uintptr_t StateAlignment = 16;

IppStatus NormaliseTaps(const Ipp64f* pTaps, int numBq, Ipp64f* out)
{
    for (int s = 0; s < numBq; ++s) {
        const Ipp64f* t = pTaps + 6 * s;
        if (t[3] == 0.0)
            return ippStsDivByZeroErr;
    }
    for (int s = 0; s < numBq; ++s) {
        const Ipp64f* t = pTaps + 6 * s;
        Ipp64f* o = out + TapsPerSection * s;
        const Ipp64f a0 = t[3];
        o[0] = t[0] / a0;
        o[1] = t[1] / a0;
        o[2] = t[2] / a0;
        o[3] = t[4] / a0;
        o[4] = t[5] / a0;
    }
    return ippStsNoErr;
}

// The reference loop. The operation order, ((b0·x + b1·x1) + b2·x2 - a2·y2) - a1·y1, keeps
// y[k-1] on the shortest dependency chain and is the same in the SSE2 kernel, so both give
// identical samples.
void SectionPlain(const Ipp32f* src, Ipp32f* dst, int len, const Ipp64f* t, Ipp64f* h)
{
    const Ipp64f b0 = t[0], b1 = t[1], b2 = t[2], a1 = t[3], a2 = t[4];
    Ipp64f x1 = h[0], x2 = h[1], y1 = h[2], y2 = h[3];
    for (int k = 0; k < len; ++k) {
        const Ipp64f x = src[k];
        const Ipp64f y = (((b0 * x + b1 * x1) + b2 * x2) - a2 * y2) - a1 * y1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        dst[k] = static_cast<Ipp32f>(y);
    }
    h[0] = x1;
    h[1] = x2;
    h[2] = y1;
    h[3] = y2;
}

// Two samples side by side for the non-recursive half (packed doubles), then the recursion.
void SectionSse2(const Ipp32f* src, Ipp32f* dst, int len, const Ipp64f* t, Ipp64f* h)
{
    const __m128d b0 = _mm_set1_pd(t[0]);
    const __m128d b1 = _mm_set1_pd(t[1]);
    const __m128d b2 = _mm_set1_pd(t[2]);
    const Ipp64f a1 = t[3], a2 = t[4];
    __m128d previous = _mm_set_pd(h[0], h[1]); // (x[k-2], x[k-1])
    Ipp64f y1 = h[2], y2 = h[3];
    int k = 0;
    for (; k + 2 <= len; k += 2) {
        // Two floats at any alignment.
        const __m128 pair = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i_u*>(src + k)));
        const __m128d x = _mm_cvtps_pd(pair);               // (x[k], x[k+1])
        const __m128d xm1 = _mm_shuffle_pd(previous, x, 1); // (x[k-1], x[k])
        const __m128d ff = _mm_add_pd(_mm_add_pd(_mm_mul_pd(b0, x), _mm_mul_pd(b1, xm1)), _mm_mul_pd(b2, previous));
        const Ipp64f ff0 = _mm_cvtsd_f64(ff);
        const Ipp64f ff1 = _mm_cvtsd_f64(_mm_unpackhi_pd(ff, ff));
        const Ipp64f y0 = (ff0 - a2 * y2) - a1 * y1;
        const Ipp64f yNext = (ff1 - a2 * y1) - a1 * y0;
        y2 = y0;
        y1 = yNext;
        previous = x;
        const __m128 out = _mm_cvtpd_ps(_mm_set_pd(yNext, y0));
        _mm_storel_epi64(reinterpret_cast<__m128i_u*>(dst + k), _mm_castps_si128(out));
    }
    h[0] = _mm_cvtsd_f64(_mm_unpackhi_pd(previous, previous));
    h[1] = _mm_cvtsd_f64(previous);
    h[2] = y1;
    h[3] = y2;
    if (k < len)
        SectionPlain(src + k, dst + k, len - k, t, h);
}

} // namespace

Ipp8u* ippsMalloc_8u(int len)
{
    if (len <= 0)
        return nullptr;
    // aligned_alloc wants a multiple of the alignment.
    const size_t bytes = (static_cast<size_t>(len) + 63) & ~static_cast<size_t>(63);
    return static_cast<Ipp8u*>(std::aligned_alloc(64, bytes));
}

void ippsFree(void* ptr)
{
    std::free(ptr);
}

IppStatus ippsIIRGetStateSize64f_BiQuad_32f(int numBq, int* pBufferSize)
{
    if (pBufferSize == nullptr)
        return ippStsNullPtrErr;
    if (numBq <= 0 || numBq > (1 << 20))
        return ippStsIIROrderErr;
    *pBufferSize = static_cast<int>(sizeof(IppsIIRState64f_32f) + StateAlignment +
                                    sizeof(Ipp64f) * (TapsPerSection + HistoryPerSection) * numBq);
    return ippStsNoErr;
}

IppStatus ippsIIRInit64f_BiQuad_32f(IppsIIRState64f_32f** ppState, const Ipp64f* pTaps, int numBq,
                                    const Ipp64f* pDlyLine, Ipp8u* pBuf)
{
    if (ppState == nullptr || pTaps == nullptr || pBuf == nullptr)
        return ippStsNullPtrErr;
    if (numBq <= 0 || numBq > (1 << 20))
        return ippStsIIROrderErr;
    if (pDlyLine != nullptr)
        return ippStsBadArgErr;
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(pBuf);
    const std::uintptr_t aligned = (base + StateAlignment - 1) & ~(StateAlignment - 1);
    auto* state = reinterpret_cast<IppsIIRState64f_32f*>(aligned);
    auto* numbers = reinterpret_cast<Ipp64f*>(aligned + sizeof(IppsIIRState64f_32f));
    state->numBq = numBq;
    state->taps = numbers;
    state->history = numbers + TapsPerSection * numBq;
    const IppStatus status = NormaliseTaps(pTaps, numBq, state->taps);
    if (status != ippStsNoErr)
        return status;
    for (int i = 0; i < HistoryPerSection * numBq; ++i)
        state->history[i] = 0.0;
    *ppState = state;
    return ippStsNoErr;
}

IppStatus ippsIIRSetTaps64f_32f(const Ipp64f* pTaps, IppsIIRState64f_32f* pState)
{
    if (pTaps == nullptr || pState == nullptr)
        return ippStsNullPtrErr;
    return NormaliseTaps(pTaps, pState->numBq, pState->taps);
}

IppStatus ippsIIR64f_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len, IppsIIRState64f_32f* pState)
{
    if (pSrc == nullptr || pDst == nullptr || pState == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    const Ipp32f* source = pSrc;
    for (int s = 0; s < pState->numBq; ++s) {
        const Ipp64f* taps = pState->taps + TapsPerSection * s;
        Ipp64f* history = pState->history + HistoryPerSection * s;
        if (ippUsesSse2())
            SectionSse2(source, pDst, len, taps, history);
        else
            SectionPlain(source, pDst, len, taps, history);
        source = pDst;
    }
    return ippStsNoErr;
}

IppStatus ippsIIR64f_32f_I(Ipp32f* pSrcDst, int len, IppsIIRState64f_32f* pState)
{
    return ippsIIR64f_32f(pSrcDst, pSrcDst, len, pState);
}

namespace {

// One section's delay line is moved in registers: callers save and restore it every block.
void CopyHistory(const Ipp64f* from, int sections, Ipp64f* to)
{
    if (sections == 1) {
        std::memcpy(to, from, sizeof(Ipp64f) * HistoryPerSection);
        return;
    }
    std::copy_n(from, HistoryPerSection * sections, to);
}

} // namespace

IppStatus ippsIIRGetDlyLine64f_32f(const IppsIIRState64f_32f* pState, Ipp64f* pDlyLine)
{
    if (pState == nullptr || pDlyLine == nullptr)
        return ippStsNullPtrErr;
    CopyHistory(pState->history, pState->numBq, pDlyLine);
    return ippStsNoErr;
}

IppStatus ippsIIRSetDlyLine64f_32f(IppsIIRState64f_32f* pState, const Ipp64f* pDlyLine)
{
    if (pState == nullptr)
        return ippStsNullPtrErr;
    const int count = HistoryPerSection * pState->numBq;
    if (pDlyLine != nullptr)
        CopyHistory(pDlyLine, pState->numBq, pState->history);
    else
        std::fill_n(pState->history, count, 0.0);
    return ippStsNoErr;
}
