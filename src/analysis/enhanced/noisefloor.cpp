// The noise of the trace, measured on the trace itself: the floor is the median of the last samples
// (past any fiber end within range), its spread their robust spread; along the trace, the spread of
// the samples about the line of each block.
#include <algorithm>
#include <cmath>

#include "analysis/enhanced/stages.h"

namespace lumetra::enhanced {

double Median(std::vector<double>& values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double RobustSpread(std::vector<double>& values) {
    if (values.size() < 2) return 0;
    const double centre = Median(values);
    for (double& v : values) v = std::fabs(v - centre);
    return 1.4826 * Median(values);
}

double NoiseProfile::SigmaAt(int index) const {
    if (blockSigmaDb.empty()) return floorSigmaDb;
    const int block = std::clamp(index / blockLength, 0, static_cast<int>(blockSigmaDb.size()) - 1);
    return blockSigmaDb[static_cast<size_t>(block)];
}

NoiseProfile EstimateNoise(const TraceLevels& levels, const Acquisition& acq) {
    NoiseProfile noise;
    const int n = levels.Size();
    std::vector<double> values;
    const int tail = std::min(n, 1024);
    for (int i = n - tail; i < n; ++i) values.push_back(levels[i]);
    noise.floorDb = Median(values);
    noise.floorSigmaDb = RobustSpread(values);

    noise.blockLength = std::clamp(8 * acq.pulseSamples, 128, 1024);
    for (int first = 0; first < n; first += noise.blockLength) {
        const int last = std::min(n, first + noise.blockLength);
        const Line line = levels.Fit(first, last);
        values.clear();
        for (int i = first; i < last; ++i) values.push_back(levels[i] - line.At(i));
        noise.blockSigmaDb.push_back(RobustSpread(values));
    }
    // A block holding an event or a recovery tail spreads more than its neighbours: it takes the
    // larger of theirs when that is smaller, so that a rise of the noise along the fiber stays.
    const std::vector<double> measured = noise.blockSigmaDb;
    for (size_t b = 0; b < measured.size(); ++b) {
        const double before = b > 0 ? measured[b - 1] : measured[b];
        const double after = b + 1 < measured.size() ? measured[b + 1] : measured[b];
        noise.blockSigmaDb[b] = std::min(measured[b], std::max(before, after));
    }
    return noise;
}

}  // namespace lumetra::enhanced
