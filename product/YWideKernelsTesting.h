#pragma once
// Test hook for the product's wide kernels; no code path of the system calls it.

namespace YTesting {
// Lets the kernels take their AVX forms where the processor has them (the default), or holds
// them to their SSE forms, so that both can be checked on one machine.
void AllowWideKernels(bool allowed);
} // namespace YTesting
