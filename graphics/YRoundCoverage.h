#pragma once
// The edge coverage of the discs and round corners: 255 inside the radius, falling to 0 one
// pixel beyond it, from single-precision distances as the shapes specify them.
#include "graphics/YColorOp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The coverage of the pixel at offset (u, v) from the centre of a round edge of radius rf.
template <YColorOp Op>
inline int32_t YRoundCoverage(float rf, int64_t u, int64_t v)
{
    if constexpr (Op == YColorOp::AddAndOverflow) {
        return 255; // adds the colour whatever the coverage
    } else {
        const double du = static_cast<double>(u);
        const double dv = static_cast<double>(v);
        const float root = static_cast<float>(std::sqrt(du * du + dv * dv));
        const float e = static_cast<float>(static_cast<double>(rf) - static_cast<double>(root));
        const double t = std::clamp(static_cast<double>(e) + 1.0, 0.0, 1.0);
        return static_cast<int32_t>(t * 255.0);
    }
}
