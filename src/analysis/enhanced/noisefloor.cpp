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

std::vector<double> SpreadAlong(const std::vector<double>& statistic, const std::vector<bool>& valid, size_t block) {
    std::vector<size_t> starts;
    for (size_t start = 0; start < statistic.size(); start += block) starts.push_back(start);
    if (starts.size() > 1 && statistic.size() - starts.back() < block / 2) starts.pop_back();
    std::vector<double> spreads;
    std::vector<double> values;
    for (size_t b = 0; b < starts.size(); ++b) {
        const size_t stop = b + 1 < starts.size() ? starts[b + 1] : statistic.size();
        values.clear();
        for (size_t k = starts[b]; k < stop; ++k) {
            if (valid[k]) values.push_back(statistic[k]);
        }
        spreads.push_back(values.size() >= 16 ? RobustSpread(values) : -1);
    }
    std::vector<double> along(statistic.size(), 0.0);
    for (size_t b = 0; b < starts.size(); ++b) {
        const double before = b > 0 ? spreads[b - 1] : spreads[b];
        const double after = b + 1 < spreads.size() ? spreads[b + 1] : spreads[b];
        double s = spreads[b];
        if (before >= 0 && after >= 0) s = s < 0 ? std::max(before, after) : std::min(s, std::max(before, after));
        if (s < 0) s = 1e9;  // too few values to tell noise from signal: nothing passes
        const size_t stop = b + 1 < starts.size() ? starts[b + 1] : statistic.size();
        std::fill(along.begin() + static_cast<std::ptrdiff_t>(starts[b]),
                  along.begin() + static_cast<std::ptrdiff_t>(stop), s);
    }
    return along;
}

double NoiseProfile::SigmaAt(int index) const {
    if (blockSigmaDb.empty()) return floorSigmaDb;
    const int block = std::clamp(index / blockLength, 0, static_cast<int>(blockSigmaDb.size()) - 1);
    return blockSigmaDb[static_cast<size_t>(block)];
}

namespace {

double MedianOf(const TraceLevels& levels, int from, int to, std::vector<double>& values) {
    values.clear();
    for (int i = from; i < to; ++i) values.push_back(levels[i]);
    return Median(values);
}

// The last 1024 samples, or fewer when the fiber ends so close to the end of the range that its
// backscatter fills the first quarter of them: the median of that quarter stands clearly above the
// floor of the last 64 samples. Medians, as a floor clipped between bursts scatters far from
// Gaussian.
int FloorTailLength(const TraceLevels& levels) {
    const int n = levels.Size();
    int tail = std::min(n, 1024);
    if (tail <= 128) return tail;
    std::vector<double> values;
    const double floor = MedianOf(levels, n - 64, n, values);
    const double clear = floor + std::max(1.0, 6 * RobustSpread(values));
    while (tail > 128 && MedianOf(levels, n - tail, n - tail + tail / 4, values) > clear) tail /= 2;
    return tail;
}

}  // namespace

NoiseProfile EstimateNoise(const TraceLevels& levels, const Acquisition& acq) {
    NoiseProfile noise;
    const int n = levels.Size();
    std::vector<double> values;
    noise.tailLength = FloorTailLength(levels);
    const int tail = noise.tailLength;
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
