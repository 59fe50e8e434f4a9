#include "product/YWideKernels.h"

#include "product/YWideKernelsTesting.h"

namespace {

uint8_t PresentLevels()
{
    __builtin_cpu_init();
    uint8_t levels = 0;
    if (__builtin_cpu_supports("avx"))
        levels |= YWideKernels::AvxLevel;
    if (__builtin_cpu_supports("avx2"))
        levels |= YWideKernels::Avx2Level;
    return levels;
}

const uint8_t gPresentLevels = PresentLevels();

} // namespace

// Until the module's initialisers ran, every kernel takes its SSE form, which is always right.
std::atomic<uint8_t> YWideKernels::gAllowedLevels{gPresentLevels};

namespace YTesting {

void AllowWideKernels(bool allowed)
{
    YWideKernels::gAllowedLevels.store(allowed ? gPresentLevels : 0, std::memory_order_relaxed);
}

} // namespace YTesting
