#pragma once
// Whether the product's kernels that have wider forms may take them: the processor has the
// extension (and the system saves its registers), and no test held them to the SSE forms.
// The wide forms run the same operations in the same order, so they give the same bits.
namespace YWideKernels {
bool Avx();
bool Avx2();
} // namespace YWideKernels
