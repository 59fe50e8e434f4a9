#include "platform/ipp/ippcore.h"

#include "platform/ipp/ippdispatch.h"

#include <cpuid.h>

#include <atomic>

namespace {

Ipp64u DetectFeatures()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return 0;
    Ipp64u features = 0;
    if ((edx >> 23) & 1)
        features |= ippCPUID_MMX;
    if ((edx >> 25) & 1)
        features |= ippCPUID_SSE;
    if ((edx >> 26) & 1)
        features |= ippCPUID_SSE2;
    if (ecx & 1)
        features |= ippCPUID_SSE3;
    if ((ecx >> 9) & 1)
        features |= ippCPUID_SSSE3;
    if ((ecx >> 19) & 1)
        features |= ippCPUID_SSE41;
    if ((ecx >> 20) & 1)
        features |= ippCPUID_SSE42;
    return features;
}

// SSE2 is the x86-64 baseline, so the SSE2 variants run even before ippInit.
std::atomic<Ipp64u> enabledFeatures{ippCPUID_MMX | ippCPUID_SSE | ippCPUID_SSE2};

} // namespace

IppStatus ippInit()
{
    enabledFeatures.store(DetectFeatures(), std::memory_order_relaxed);
    return ippStsNoErr;
}

IppStatus ippSetCpuFeatures(Ipp64u features)
{
    enabledFeatures.store(features & DetectFeatures(), std::memory_order_relaxed);
    return ippStsNoErr;
}

Ipp64u ippGetEnabledCpuFeatures()
{
    return enabledFeatures.load(std::memory_order_relaxed);
}

bool ippUsesSse2()
{
    return (enabledFeatures.load(std::memory_order_relaxed) & ippCPUID_SSE2) != 0;
}
