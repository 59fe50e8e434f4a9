#include "dsp/YCPUFeatures.h"

#include "core/YVectorClip.h"
#include "dsp/YCPUFeaturesTesting.h"
#include "dsp/YSSEKernels.h"
#include "platform/ipp/ippcore.h"

bool YProcessorFeatures::SSE = false;
bool YProcessorFeatures::SSE2 = false;
bool YProcessorFeatures::SSE3 = false;
bool YProcessorFeatures::SSSE3 = false;
bool YProcessorFeatures::SSE41 = false;
bool YProcessorFeatures::SSE42 = false;

void YDetectCPUFeatures()
{
    const uint32_t ecx = YSseCpuidEcx();
    const uint32_t edx = YSseCpuidEdx();
    YProcessorFeatures::SSE = (edx >> 25) & 1;
    YProcessorFeatures::SSE2 = (edx >> 26) & 1;
    YProcessorFeatures::SSE3 = ecx & 1;
    YProcessorFeatures::SSSE3 = (ecx >> 9) & 1;
    YProcessorFeatures::SSE41 = (ecx >> 19) & 1;
    YProcessorFeatures::SSE42 = (ecx >> 20) & 1;
    YSetVectorClipKernel(YProcessorFeatures::SSE ? YSseClip : nullptr);
}

namespace YTesting {

void ClearSSEFeatures()
{
    YProcessorFeatures::SSE = false;
    YProcessorFeatures::SSE2 = false;
    YProcessorFeatures::SSE3 = false;
    YProcessorFeatures::SSSE3 = false;
    YProcessorFeatures::SSE41 = false;
    YProcessorFeatures::SSE42 = false;
    YSetVectorClipKernel(nullptr);
    ippSetCpuFeatures(0);
}

void RestoreCPUFeatures()
{
    YDetectCPUFeatures();
    ippInit();
}

} // namespace YTesting
