#pragma once
// The tables and array helpers that every signal generator shares: sixteen built-in periods
// of 8192 samples, thirty-seven step curves of 1024 samples, and the resampling and
// normalising helpers of the period operations.
#include <cstdint>

// The built-in shape tables, built once per process (by the first signal generator).
namespace YSignalGeneratorShapes {

constexpr int32_t ShapeCount = 16;
constexpr int32_t ShapeLength = 8192;
constexpr int32_t StepTypeCount = 37;
constexpr int32_t StepLength = 1024;

// Builds the tables once; later calls (also from other threads) only wait for that build.
void Build();
// The period of shape index (0..15) and the curve of step type (0..36); both build the
// tables when they do not exist yet.
const float* GetShape(int32_t index);
const float* GetStepType(int32_t type);

} // namespace YSignalGeneratorShapes

// Linear resampling of src into dst that keeps both end samples; dst is filled with src[0]
// when either length is 1. Lengths below 1 write nothing.
void YResampleLinear(float* dst, int32_t dstLength, const float* src, int32_t srcLength);

// dst = (src - min) / (max - min); nothing when the range is below 1e-20. src may be dst.
void YNormalizeToUnitRange(const float* src, float* dst, int32_t n);
