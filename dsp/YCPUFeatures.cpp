#include "dsp/YCPUFeatures.h"

#include <cpuid.h>

bool YCPUFeatures::SSE = false;
bool YCPUFeatures::SSE2 = false;
bool YCPUFeatures::SSE3 = false;
bool YCPUFeatures::SSSE3 = false;
bool YCPUFeatures::SSE41 = false;
bool YCPUFeatures::SSE42 = false;

void YDetectCPUFeatures()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return;
    YCPUFeatures::SSE = (edx >> 25) & 1;
    YCPUFeatures::SSE2 = (edx >> 26) & 1;
    YCPUFeatures::SSE3 = ecx & 1;
    YCPUFeatures::SSSE3 = (ecx >> 9) & 1;
    YCPUFeatures::SSE41 = (ecx >> 19) & 1;
    YCPUFeatures::SSE42 = (ecx >> 20) & 1;
}
