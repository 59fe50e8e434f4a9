#pragma once
// Whether the product's kernels that have wider forms may take them: the processor has the
// extension (and the system saves its registers), and no test held them to the SSE forms.
// The wide forms run the same operations in the same order, so they give the same bits.
#include <atomic>
#include <cstdint>

namespace YWideKernels {

enum : uint8_t
{
    AvxLevel = 1,
    Avx2Level = 2,
};

// What the processor offers, found once when the module loads, as allowed now. Read inline:
// the kernels ask on every block.
extern std::atomic<uint8_t> gAllowedLevels;

inline bool Avx()
{
    return (gAllowedLevels.load(std::memory_order_relaxed) & AvxLevel) != 0;
}

inline bool Avx2()
{
    return (gAllowedLevels.load(std::memory_order_relaxed) & Avx2Level) != 0;
}

} // namespace YWideKernels
