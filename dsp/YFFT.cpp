#include "dsp/YFFT.h"

#include "core/YList.h"
#include "core/YObject.h"
#include "dsp/YVectorOperations.h"
#include "platform/ipp/ippsIIR.h"

#include <cmath>

YFFT::~YFFT()
{
    Free();
}

void YFFT::Free()
{
    if (spec != nullptr)
        ippsFFTFree_R_32f(spec);
    ippsFree(buffer);
    spec = nullptr;
    buffer = nullptr;
}

void YFFT::SetSize(int32_t n)
{
    if (n == size)
        return;
    if (n < 1 || (n & (n - 1)) != 0)
        throw YException(YString(), YString("The FFT size must be a power of two."), 2);
    int32_t newOrder = 0;
    for (int32_t m = n; m > 1; m /= 2)
        ++newOrder;
    IppsFFTSpec_R_32f* newSpec = nullptr;
    if (ippsFFTInitAlloc_R_32f(&newSpec, newOrder, normaliseInverse ? IPP_FFT_DIV_INV_BY_N : IPP_FFT_NODIV_BY_ANY,
                               ippAlgHintFast) != ippStsNoErr)
        YThrowOutOfMemory();
    int bufferSize = 0;
    ippsFFTGetBufSize_R_32f(newSpec, &bufferSize);
    Ipp8u* newBuffer = ippsMalloc_8u(bufferSize);
    if (newBuffer == nullptr) {
        ippsFFTFree_R_32f(newSpec);
        YThrowOutOfMemory();
    }
    Free();
    spec = newSpec;
    buffer = newBuffer;
    order = newOrder;
    size = n;
}

void YFFT::Forward(float* data)
{
    ippsFFTFwd_RToPerm_32f_I(data, spec, buffer);
}

void YFFT::Inverse(float* data)
{
    ippsFFTInv_PermToR_32f_I(data, spec, buffer);
    if (std::fabs(static_cast<double>(scale) - 1.0) >= 1e-20)
        YVectorMulC(data, size, scale);
}
