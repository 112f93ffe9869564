// Where the trace holds fiber: the launch dead zone at the front, the start of the noise floor, and
// the fiber end between them. The end is the last reflection before the noise when one leads into
// it, otherwise the edge where the detected power is halfway between the backscatter and the
// floor, less half a pulse (the pulse spreads the fall over its length after the true end).
#include <algorithm>
#include <cmath>

#include "analysis/enhanced/stages.h"

namespace lumetra::enhanced {
namespace {

double DbToPower(double db) {
    return std::pow(10.0, db / 5.0);
}

// End of the front reflection and its recovery: the trace stops falling faster than fiber does.
int FirstClearSample(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise) {
    const int n = levels.Size();
    const int search = std::min(n, std::max(3 * acq.settleSamples, 16));
    int peakAt = 0;
    for (int i = 1; i < search; ++i) {
        if (levels[i] > levels[peakAt]) peakAt = i;
    }
    const int h = std::max(2, acq.pulseSamples / 2);
    int i = peakAt;
    const double top = levels[peakAt];
    while (i < n / 2 && levels[i] >= top - 0.01) ++i;
    while (i + 2 * h < n / 2) {
        const double drop = levels.Mean(i, i + h) - levels.Mean(i + h, i + 2 * h);
        const double allowed = 2 * acq.typicalDbPerSample * h + 0.05 + 3 * noise.SigmaAt(i) / std::sqrt(h);
        if (drop <= allowed) break;
        i += h;
    }
    return std::min(n - 1, std::max(i + h, peakAt + acq.settleSamples));
}

// The trace keeps falling faster than fiber from `from` to `to`: a recovery tail or the fall into
// the noise, with no stretch of backscatter in it.
bool FallsAllTheWay(const TraceLevels& levels, const Acquisition& acq, int from, int to) {
    const int length = std::max(4 * acq.settleSamples, 32);
    for (int j = from; j + 2 * length <= to; j += length) {
        const double fall = levels.Mean(j, j + length) - levels.Mean(j + length, j + 2 * length);
        if (fall < 3 * acq.typicalDbPerSample * length + 0.05) return false;
    }
    return true;
}

}  // namespace

TraceBounds FindTraceBounds(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise) {
    TraceBounds bounds;
    const int n = levels.Size();
    for (int i = 0; i < n; ++i) bounds.saturationDb = std::max(bounds.saturationDb, levels[i]);
    bounds.firstClear = FirstClearSample(levels, acq, noise);
    bounds.noiseStart = n;

    // A tail that still declines like fiber is no noise floor: the fiber runs beyond the range.
    const int tail = std::min(n, 1024);
    const Line tailLine = levels.Fit(n - tail, n);
    if (std::fabs(tailLine.slope * tail) > std::max(3 * noise.floorSigmaDb, 0.3)) return bounds;

    const int h = std::clamp(acq.pulseSamples, 16, std::max(16, tail / 2));
    std::vector<double> smoothed;
    for (int i = n - tail; i + h <= n; ++i) smoothed.push_back(levels.Mean(i, i + h));
    // Fiber stands above nearly all of the floor's smoothed values: the floor of a real instrument
    // is often far from Gaussian (samples clipped at 0 dB between bursts), so its high quantile
    // says more than a multiple of its spread.
    if (smoothed.empty()) return bounds;
    const auto quantile = smoothed.begin() + static_cast<std::ptrdiff_t>(smoothed.size() * 995 / 1000);
    std::nth_element(smoothed.begin(), quantile, smoothed.end());
    const double threshold = std::max(*quantile, noise.floorDb) + 0.1;
    const int quietRun = std::max(4 * acq.settleSamples, 64);
    int run = 0;
    for (int i = bounds.firstClear; i + h <= n; ++i) {
        run = levels.Mean(i, i + h) < threshold ? run + 1 : 0;
        if (run >= quietRun || (run >= quietRun / 2 && i + h == n)) {
            bounds.noiseStart = i - run + 1;
            break;
        }
    }
    bounds.reachesNoise = bounds.noiseStart < n;
    return bounds;
}

FoundEvent FindFiberEnd(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise,
                        const TraceBounds& bounds, const std::vector<FoundEvent>& events) {
    FoundEvent end;
    end.end = true;
    const int z = bounds.noiseStart;
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (!it->reflective || it->position >= z) continue;
        // The backscatter does not come back after it: the level just after lies nearer the floor.
        const double after = levels.Mean(it->clearAfter, it->clearAfter + std::max(acq.settleSamples, 16));
        if (it->clearAfter + 2 * acq.settleSamples + 16 >= z ||
            it->baseDb - after > 0.5 * (it->baseDb - noise.floorDb) || FallsAllTheWay(levels, acq, it->clearAfter, z)) {
            end = *it;
            end.end = true;
            return end;
        }
        break;
    }

    const int guard = 2 * acq.settleSamples + 8;
    const int fitLength = std::clamp(8 * acq.pulseSamples, 64, 2000);
    int fitFirst = std::max(bounds.firstClear, z - guard - fitLength);
    for (const FoundEvent& e : events) {
        if (e.position < z - guard) fitFirst = std::max(fitFirst, std::min(e.clearAfter, z - guard - 8));
    }
    const Line before = levels.Fit(fitFirst, std::max(fitFirst + 2, z - guard));
    const double floorPower = DbToPower(noise.floorDb);
    const int h = std::max(1, acq.pulseSamples / 4);
    const int lowest = std::max(bounds.firstClear, z - 4 * acq.settleSamples - 64);
    int crossing = lowest;
    for (int i = z; i >= lowest; --i) {
        const double power = DbToPower(levels.Mean(i, i + h));
        if (power >= (DbToPower(before.At(i)) + floorPower) / 2) {
            crossing = i;
            break;
        }
    }
    end.position = std::max(bounds.firstClear, crossing - acq.pulseSamples / 2);
    end.clearAfter = z;
    end.baseDb = before.At(end.position);
    return end;
}

}  // namespace lumetra::enhanced
