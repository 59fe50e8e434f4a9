#pragma once
// The processor's SSE features, read once when the library is attached; the vector
// operations choose their kernels by them.
struct YProcessorFeatures
{
    static bool SSE;
    static bool SSE2;
    static bool SSE3;
    static bool SSSE3;
    static bool SSE41;
    static bool SSE42;
};

// Reads CPUID leaf 1 into YProcessorFeatures and hands the clipping kernel to the core
// library when the processor has SSE.
void YDetectCPUFeatures();
