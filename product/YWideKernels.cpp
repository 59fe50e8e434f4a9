#include "product/YWideKernels.h"

#include "product/YWideKernelsTesting.h"

#include <atomic>

namespace {

std::atomic<bool> gAllowed{true};

} // namespace

bool YWideKernels::Avx()
{
    static const bool present = __builtin_cpu_supports("avx");
    return present && gAllowed.load(std::memory_order_relaxed);
}

bool YWideKernels::Avx2()
{
    static const bool present = __builtin_cpu_supports("avx2");
    return present && gAllowed.load(std::memory_order_relaxed);
}

namespace YTesting {

void AllowWideKernels(bool allowed)
{
    gAllowed.store(allowed, std::memory_order_relaxed);
}

} // namespace YTesting
