#include "analysis/linefit.h"

#include <utility>

namespace lumetra {

LineFit FitLine(const SampleArray& samples, int32_t start, int32_t end, double spacing) {
    if (spacing == 0) spacing = 1;
    if (start == end || start < 0 || end < 0 || start >= kSamplesPerTrace || end >= kSamplesPerTrace) return {};
    if (end < start) std::swap(start, end);

    // Over at most 16,384 samples every term and partial sum is an integer below 2^53, so the
    // integer sums convert to exactly the sums a double accumulation gives.
    int64_t sumXInt = 0, sumYInt = 0, sumXXInt = 0, sumXYInt = 0;
    for (int64_t i = start; i <= end; ++i) {
        const int64_t y = samples[i];
        sumXInt += i;
        sumYInt += y;
        sumXXInt += i * i;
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
