// The signal-processing library's two-dimensional functions that the drawing layer calls:
// copy and fill of 32-bit pixels. Steps are in bytes between row starts.
#pragma once

#include "platform/ipp/ippdefs.h"

struct IppiSize
{
    int width;
    int height;
};

// Copies a block of four-byte pixels row by row.
IppStatus ippiCopy_8u_C4R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roiSize);
// Fills a block of four-byte pixels with the four bytes of value.
IppStatus ippiSet_8u_C4R(const Ipp8u value[4], Ipp8u* pDst, int dstStep, IppiSize roiSize);
