// Saturating conversions of computed values into the integer fields of the formats.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace lumetra {

// Truncates toward zero into T's range; NaN gives 0.
template <typename T>
T TruncateTo(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= low) return std::numeric_limits<T>::min();
    if (value >= high) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// A value in dB (or dB/km) in 0.001 units, rounded half away from zero, as the file formats store it.
template <typename T>
T RoundedThousandths(float value) {
    const double v = value;
    return TruncateTo<T>((v + (v < 0 ? -0.0005 : 0.0005)) * 1000);
}

// Truncation toward zero into an int limited to +-1e9, for the analysis's sample arithmetic: NaN
// gives 0, and a degenerate trace or spacing can never turn into an overflow in the sums after it.
inline int Trunc(double value) {
    constexpr double kLimit = 1.0e9;
    return TruncateTo<int>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace lumetra
