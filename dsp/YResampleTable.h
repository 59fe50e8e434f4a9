#pragma once
#include <cstdint>

// Stretches (or squeezes) the first `from` values of a float table in place to `to` values
// by linear interpolation; the first and last values stay where they are. The table must hold
// max(from, to) elements. Nothing when to < 2 or from == to.
void ResampleTableLinear(float* values, int32_t from, int32_t to);
