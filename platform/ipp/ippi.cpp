#include "platform/ipp/ippi.h"

#include <cstddef>
#include <cstring>
#include <emmintrin.h>

namespace {

IppStatus CheckBlock(const void* a, const void* b, IppiSize roiSize, int stepA, int stepB)
{
    if (!a || !b)
        return ippStsNullPtrErr;
    if (roiSize.width <= 0 || roiSize.height <= 0)
        return ippStsSizeErr;
    if (stepA <= 0 || stepB <= 0)
        return ippStsBadArgErr;
    return ippStsNoErr;
}

} // namespace

IppStatus ippiCopy_8u_C4R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roiSize)
{
    IppStatus status = CheckBlock(pSrc, pDst, roiSize, srcStep, dstStep);
    if (status != ippStsNoErr)
        return status;
    size_t rowBytes = static_cast<size_t>(roiSize.width) * 4;
    for (int y = 0; y < roiSize.height; ++y)
        std::memmove(pDst + static_cast<std::ptrdiff_t>(y) * dstStep, pSrc + static_cast<std::ptrdiff_t>(y) * srcStep,
                     rowBytes);
    return ippStsNoErr;
}

IppStatus ippiSet_8u_C4R(const Ipp8u value[4], Ipp8u* pDst, int dstStep, IppiSize roiSize)
{
    IppStatus status = CheckBlock(value, pDst, roiSize, dstStep, dstStep);
    if (status != ippStsNoErr)
        return status;
    Ipp32u word;
    std::memcpy(&word, value, 4);
    // Four pixels per store: the fill of a whole editor frame is one of the hottest loops.
    const __m128i four = _mm_set1_epi32(static_cast<int>(word));
    for (int y = 0; y < roiSize.height; ++y) {
        Ipp8u* row = pDst + static_cast<std::ptrdiff_t>(y) * dstStep;
        int x = 0;
        for (; x + 4 <= roiSize.width; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + static_cast<std::ptrdiff_t>(x) * 4), four);
        for (; x < roiSize.width; ++x)
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &word, 4);
    }
    return ippStsNoErr;
}
