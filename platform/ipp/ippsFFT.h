// The library's real FFT of length 2^order with its "Perm" packing: for even n the n floats
// R0, R(n/2), R1, I1, R2, I2, ..., R(n/2-1), I(n/2-1); for n = 1 the one value R0. A
// specification is made at set-up (never on the audio thread) and then shared read-only; the
// transforms need a work buffer of the size the specification asks for, which they never
// allocate themselves.
#pragma once

#include "platform/ipp/ippdefs.h"

// Opaque: the sizes, the scaling and the plans of one transform length.
struct IppsFFTSpec_R_32f;

// Orders 0 .. 27. flag is one of IPP_FFT_DIV_FWD_BY_N, IPP_FFT_DIV_INV_BY_N,
// IPP_FFT_DIV_BY_SQRTN, IPP_FFT_NODIV_BY_ANY (ippStsFftFlagErr otherwise). The hint is not
// used: every plan is the planner's estimate, so results repeat from run to run. Safe to call
// from several threads at once.
IppStatus ippsFFTInitAlloc_R_32f(IppsFFTSpec_R_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm hint);
// Releases a specification; null is refused.
IppStatus ippsFFTFree_R_32f(IppsFFTSpec_R_32f* pFFTSpec);
// Bytes of the work buffer each transform needs (any alignment will do).
IppStatus ippsFFTGetBufSize_R_32f(const IppsFFTSpec_R_32f* pFFTSpec, int* pBufferSize);
// In-place transforms of n real values to "Perm" and back, scaled as the flag asks. A null
// work buffer is refused (ippStsNullPtrErr): this layer does not allocate per transform.
IppStatus ippsFFTFwd_RToPerm_32f_I(Ipp32f* pSrcDst, const IppsFFTSpec_R_32f* pFFTSpec, Ipp8u* pBuffer);
IppStatus ippsFFTInv_PermToR_32f_I(Ipp32f* pSrcDst, const IppsFFTSpec_R_32f* pFFTSpec, Ipp8u* pBuffer);
// Multiplies two spectra in "Perm" packing (len even, or 1): the first two values (DC and
// Nyquist) as reals, the following pairs as complex numbers.
IppStatus ippsMulPerm_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len);
