// The library's biquad IIR filters with double-precision taps and delay line over float
// samples, in its create-into-a-buffer form: the caller asks for the state size, provides the
// memory (ippsMalloc_8u) and releases it with ippsFree once the state is no longer used.
#pragma once

#include "platform/ipp/ippdefs.h"

// Opaque filter state; it lives inside the caller's buffer.
struct IppsIIRState64f_32f;

// Aligned memory for states and work buffers; null when the heap refuses.
Ipp8u* ippsMalloc_8u(int len);
// Releases memory from ippsMalloc_8u; null is ignored.
void ippsFree(void* ptr);

// Bytes a state of numBq biquad sections needs.
IppStatus ippsIIRGetStateSize64f_BiQuad_32f(int numBq, int* pBufferSize);
// Builds a state of numBq sections in pBuf. pTaps holds six taps per section (b0, b1, b2,
// a0, a1, a2; a0 not zero; each section is normalised by its a0). The delay line starts at
// zero; a non-null pDlyLine is refused (ippStsBadArgErr): this layer keeps the direct-form
// history (two inputs and two outputs per section), which the library's delay line cannot fill.
IppStatus ippsIIRInit64f_BiQuad_32f(IppsIIRState64f_32f** ppState, const Ipp64f* pTaps, int numBq,
                                    const Ipp64f* pDlyLine, Ipp8u* pBuf);
// New taps for every section of the state (same layout as above); the delay line stays.
IppStatus ippsIIRSetTaps64f_32f(const Ipp64f* pTaps, IppsIIRState64f_32f* pState);
// The delay line of every section, four values per section: x[k-1], x[k-2], y[k-1], y[k-2].
// (This layer's direct-form history; the library's own layout differs, so a delay line
// read here goes back only into a state of this layer.)
IppStatus ippsIIRGetDlyLine64f_32f(const IppsIIRState64f_32f* pState, Ipp64f* pDlyLine);
IppStatus ippsIIRSetDlyLine64f_32f(IppsIIRState64f_32f* pState, const Ipp64f* pDlyLine);
// Filters len samples; each section computes
//   y[k] = b0·x[k] + b1·x[k-1] + b2·x[k-2] - a1·y[k-1] - a2·y[k-2]
// in double precision, carrying its history from call to call. pSrc may equal pDst.
IppStatus ippsIIR64f_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len, IppsIIRState64f_32f* pState);
IppStatus ippsIIR64f_32f_I(Ipp32f* pSrcDst, int len, IppsIIRState64f_32f* pState);
