#include "analysis/linefit.h"

#include <utility>

namespace lumetra {

LineFit FitLine(const SampleArray& samples, int32_t start, int32_t end, double spacing) {
    if (spacing == 0) spacing = 1;
    if (start == end || start < 0 || end < 0 || start >= kSamplesPerTrace || end >= kSamplesPerTrace) return {};
    if (end < start) std::swap(start, end);

    // Over at most 16,384 samples every term and partial sum is an integer below 2^53, so the
    // integer sums convert to exactly the sums a double accumulation gives.
    // The sums of x and x^2 have closed forms; each x * y is below 2^32.
    const auto squares = [](int64_t k) { return k * (k + 1) * (2 * k + 1) / 6; };  // 0^2 + .. + k^2
    const int64_t sumXInt = (int64_t{start} + end) * (end - start + 1) / 2;
    const int64_t sumXXInt = squares(end) - squares(start - 1);
    int64_t sumYInt = 0, sumXYInt = 0;
    for (uint32_t i = start; i <= static_cast<uint32_t>(end); ++i) {
        const uint32_t y = samples[i];
        sumYInt += y;
        sumXYInt += i * y;
    }
    const auto sumX = static_cast<double>(sumXInt), sumY = static_cast<double>(sumYInt);
    const auto sumXX = static_cast<double>(sumXXInt), sumXY = static_cast<double>(sumXYInt);
    const double n = end - start + 1;
    double d = spacing * (n * sumXX - sumX * sumX);
    if (d == 0) d = 1;
    return {static_cast<float>((n * sumXY - sumX * sumY) / d),
            static_cast<float>((sumXX * sumY - sumX * sumXY) / (d / spacing))};
}

}  // namespace lumetra
