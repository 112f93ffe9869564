// Arithmetic shared by the analysis stages.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/numeric.h"

namespace lumetra {

// Rounds half away from zero to 0.001.
inline double RoundToThousandth(double v) {
    const double scaled = std::fabs(v) * 1000 + 0.5;
    return std::copysign(std::floor(scaled) / 1000, v);
}

}  // namespace lumetra
