#include "analysis/linefit.h"

#include <utility>

namespace lumetra {

LineFit FitLine(std::span<const uint16_t> samples, int32_t start, int32_t end, double spacing) {
    if (spacing == 0) spacing = 1;
    const auto size = static_cast<int64_t>(samples.size());
    if (start == end || start < 0 || end < 0 || start >= size || end >= size) return {};
    if (end < start) std::swap(start, end);

    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (int32_t i = start; i <= end; ++i) {
        const double x = i;
        const double y = samples[i];
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    const double n = end - start + 1;
    double d = spacing * (n * sumXX - sumX * sumX);
    if (d == 0) d = 1;
    return {static_cast<float>((n * sumXY - sumX * sumY) / d),
            static_cast<float>((sumXX * sumY - sumX * sumXY) / (d / spacing))};
}

}  // namespace lumetra
