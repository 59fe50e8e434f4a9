#include "dsp/YResampleTable.h"

namespace {

inline float Interpolate(const float* values, double position)
{
    const int32_t j = static_cast<int32_t>(position);
    const double t = position - j;
    return static_cast<float>((1.0 - t) * values[j] + t * values[j + 1]);
}

} // namespace

void ResampleTableLinear(float* values, int32_t from, int32_t to)
{
    if (to < 2 || from == to)
        return;
    const double step = static_cast<double>(from - 1) / static_cast<double>(to - 1);
    if (from > to) {
        // Ascending: every read lies at or beyond the index being written.
        for (int32_t i = 1; i <= to - 2; ++i)
            values[i] = Interpolate(values, step * i);
        values[to - 1] = values[from - 1];
        return;
    }
    if (from <= 0)
        return;
    if (from == 1) {
        for (int32_t i = 1; i < to; ++i)
            values[i] = values[0];
        return;
    }
    // Descending: every read lies at or before the index being written.
    values[to - 1] = values[from - 1];
    for (int32_t i = to - 2; i >= 1; --i)
        values[i] = Interpolate(values, step * i);
}
