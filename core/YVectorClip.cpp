#include "core/YVectorClip.h"

#include <atomic>

// The plain loop stands for processors without SSE: the compiler must not turn it into
// SIMD code of its own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize", "no-tree-slp-vectorize")
#endif

namespace {
std::atomic<YVectorClipKernel> clipKernel{nullptr};
} // namespace

void YSetVectorClipKernel(YVectorClipKernel kernel)
{
    clipKernel.store(kernel, std::memory_order_relaxed);
}

void YVectorClip(float* data, int32_t count, float low, float high)
{
    if (const YVectorClipKernel kernel = clipKernel.load(std::memory_order_relaxed)) {
        kernel(data, count, low, high);
        return;
    }
    // Four per pass, then the rest. Comparisons keep a NaN element as it is.
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        for (int32_t k = 0; k < 4; ++k) {
            float x = data[i + k];
            if (x > high)
                x = high;
            if (x < low)
                x = low;
            data[i + k] = x;
        }
    }
    for (; i < count; ++i) {
        float x = data[i];
        if (x > high)
            x = high;
        if (x < low)
            x = low;
        data[i] = x;
    }
}
