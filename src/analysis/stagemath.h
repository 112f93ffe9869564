// Arithmetic shared by the analysis stages.
#pragma once

#include <algorithm>
#include <cmath>

namespace lumetra {

// Truncation toward zero of a floating value into an int; NaN gives 0 and huge values saturate,
// so a degenerate trace or spacing can never turn into undefined behaviour.
inline int Trunc(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

// Rounds half away from zero to 0.001.
inline double RoundToThousandth(double v) {
    const double scaled = std::fabs(v) * 1000 + 0.5;
    return std::copysign(std::floor(scaled) / 1000, v);
}

}  // namespace lumetra
