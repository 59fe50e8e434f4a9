// Types, status codes and flags of the signal-processing library, with the names and values
// the real library uses, so that calling code reads as it would against it.
#pragma once

#include <cstdint>

typedef std::uint8_t Ipp8u;
typedef std::int8_t Ipp8s;
typedef std::uint16_t Ipp16u;
typedef std::int16_t Ipp16s;
typedef std::uint32_t Ipp32u;
typedef std::int32_t Ipp32s;
typedef std::int64_t Ipp64s;
typedef std::uint64_t Ipp64u;
typedef float Ipp32f;
typedef double Ipp64f;

struct Ipp32fc
{
    Ipp32f re;
    Ipp32f im;
};

struct Ipp64fc
{
    Ipp64f re;
    Ipp64f im;
};

typedef int IppStatus;

enum
{
    ippStsNoErr = 0,
    ippStsErr = -2,
    ippStsBadArgErr = -5,
    ippStsSizeErr = -6,
    ippStsNullPtrErr = -8,
    ippStsMemAllocErr = -9,
    ippStsDivByZeroErr = -10,
    ippStsFftOrderErr = -15,
    ippStsFftFlagErr = -16,
    ippStsIIROrderErr = -25,
};

// Warnings: the operation ran, some input was outside the function's domain.
enum
{
    ippStsSqrtNegArg = 3,
    ippStsLnZeroArg = 7,
    ippStsLnNegArg = 8,
};

enum IppRoundMode
{
    ippRndZero = 0,
    ippRndNear = 1,
    ippRndFinancial = 2,
};

// Processor feature bits of the library's dispatch (ippInit, ippSetCpuFeatures).
enum : Ipp64u
{
    ippCPUID_MMX = 0x00000001,
    ippCPUID_SSE = 0x00000002,
    ippCPUID_SSE2 = 0x00000004,
    ippCPUID_SSE3 = 0x00000008,
    ippCPUID_SSSE3 = 0x00000010,
    ippCPUID_SSE41 = 0x00000040,
    ippCPUID_SSE42 = 0x00000080,
};

enum IppHintAlgorithm
{
    ippAlgHintNone = 0,
    ippAlgHintFast = 1,
    ippAlgHintAccurate = 2,
};

enum
{
    IPP_FFT_DIV_FWD_BY_N = 1,
    IPP_FFT_DIV_INV_BY_N = 2,
    IPP_FFT_DIV_BY_SQRTN = 4,
    IPP_FFT_NODIV_BY_ANY = 8,
};
