// Where the trace holds fiber: the launch dead zone at the front (up to a reflection on its
// recovery), the start of the noise floor, and the fiber end between them. The end is the last
// reflection before the noise when one leads into it, otherwise the edge where the detected power
// is halfway between the backscatter and the floor, less half a pulse (the pulse spreads the fall
// over its length after the true end).
#include <algorithm>
#include <cmath>

#include "analysis/enhanced/stages.h"

namespace lumetra::enhanced {
namespace {

double DbToPower(double db) {
    return std::pow(10.0, db / 5.0);
}

// The first sample of the launch. Some instruments store points taken before the front panel: they
// lie at or below the noise floor, ahead of the launch peak.
int FrontPanelSample(const TraceLevels& levels, const NoiseProfile& noise) {
    const double low = noise.floorDb + 0.1;
    const int limit = levels.Size() / 4;
    int i = 0;
    while (i < limit && levels[i] <= low) ++i;
    return i < limit ? i : 0;
}

// A reflection on the launch's recovery (a connector a pulse or two behind the front panel): the
// level turns up from its lowest point so far by more than the noise, and within a pulse and the
// settling after that top falls below the low point, as a recovery running out never does (a
// receiver's undershoot only returns to the backscatter, and the search goes on from there). It
// starts at the low point and is clear where its own fall has recovered.
std::optional<FoundEvent> BumpOnRecovery(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise,
                                         int from, int to) {
    const int h = std::max(1, acq.pulseSamples / 4);
    const int n = levels.Size();
    if (to - from < 8 || to + h > n) return std::nullopt;
    // The noise of single samples there, from their differences: the recovery's fall moves the
    // median of these little.
    std::vector<double> differences;
    for (int j = from + 1; j < to; ++j) differences.push_back(levels[j] - levels[j - 1]);
    const double rise = std::max(0.05, 5 * RobustSpread(differences) / std::sqrt(2.0 * h));
    int lowestAt = from;
    double lowest = levels.Mean(from, from + h);
    for (int j = from + 1; j < to; ++j) {
        const double level = levels.Mean(j, j + h);
        if (level < lowest) {
            lowest = level;
            lowestAt = j;
            continue;
        }
        if (level <= lowest + rise) continue;
        int topAt = j;
        for (int k = j; k < std::min(n, j + acq.settleSamples); ++k) {
            if (levels[k] > levels[topAt]) topAt = k;
        }
        for (int k = topAt; k + h <= std::min(n, topAt + acq.pulseSamples + 2 * acq.settleSamples); ++k) {
            if (levels.Mean(k, k + h) >= lowest - rise) continue;
            int topEnd = topAt;
            while (topEnd < n - 1 && levels[topEnd] >= levels[topAt] - 0.01) ++topEnd;
            FoundEvent bump;
            bump.position = lowestAt;
            bump.reflective = true;
            bump.peakDb = levels[topAt];
            bump.baseDb = lowest;
            bump.clearAfter =
                std::min(n - 1, std::max(RecoveryEnd(levels, acq, noise, topEnd, n / 2), topAt + acq.settleSamples));
            return bump;
        }
        // A rise the trace does not fall back from: the recovery goes on from here.
        lowest = level;
        lowestAt = j;
    }
    return std::nullopt;
}

// End of the front reflection and its recovery, or the start of a reflection on that recovery.
int FirstClearSample(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise,
                     TraceBounds& bounds) {
    const int n = levels.Size();
    const int search = std::min(n, bounds.frontPanel + std::max(3 * acq.settleSamples, 16));
    int peakAt = bounds.frontPanel;
    for (int i = bounds.frontPanel + 1; i < search; ++i) {
        if (levels[i] > levels[peakAt]) peakAt = i;
    }
    int i = peakAt;
    const double top = levels[peakAt];
    while (i < n / 2 && levels[i] >= top - 0.01) ++i;
    const int recovered =
        std::min(n - 1, std::max(RecoveryEnd(levels, acq, noise, i, n / 2), peakAt + acq.settleSamples));
    // Only on the recovery itself: below the launch's top by part of its height over the fiber after
    // it, not among the wiggles of a broad top.
    const double partway = top - 0.3 * (top - levels.Mean(recovered, std::min(n, recovered + acq.settleSamples)));
    int fallen = i;
    while (fallen < recovered && levels[fallen] > partway) ++fallen;
    bounds.recoveryBump = BumpOnRecovery(levels, acq, noise, fallen, recovered);
    return bounds.recoveryBump ? bounds.recoveryBump->position : recovered;
}

// Where the noise starts on a floor clipped at the bottom of the receiver's range (many of the last
// `tail` samples hold its lowest value): backscatter never reaches the clip, while the noise keeps
// falling onto it, however high its bursts stand. The first clipped sample after the last run of
// `run` samples without one; the trace's size when the floor is not clipped.
int ClippedNoiseStart(const TraceLevels& levels, int from, int tail, int run) {
    const int n = levels.Size();
    double lowest = levels[n - 1];
    for (int i = n - tail; i < n; ++i) lowest = std::min(lowest, levels[i]);
    int atLowest = 0;
    for (int i = n - tail; i < n; ++i) atLowest += levels[i] <= lowest ? 1 : 0;
    if (atLowest < tail / 10) return n;
    int start = n;
    int clean = 0;
    for (int i = from; i < n; ++i) {
        if (levels[i] > lowest) {
            ++clean;
        } else {
            if (clean >= run) start = i;
            clean = 0;
        }
    }
    return start;
}

// The floor the backscatter fades into. On a floor clipped between bursts the median of the tail
// is the clip: where the noise just before the clipping begins holds its level over a pulse,
// instead of falling as fiber does, and the trace before it stands above it, that level is the
// floor there, and the noise starts where the trace, in means over a quarter pulse, settles for
// good under the highest such mean of that noise.
void SettleOnTheFadeFloor(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise,
                          TraceBounds& bounds) {
    bounds.fadeFloorDb = noise.floorDb;
    const int z = bounds.noiseStart;
    const int length = std::max(64, acq.pulseSamples);
    const int h = std::max(4, acq.pulseSamples / 4);
    if (!bounds.floorClipped || z - 2 * length < bounds.firstClear) return;
    std::vector<double> values;
    const auto median = [&](int from, int to) {
        values.clear();
        for (int i = from; i < to; ++i) values.push_back(levels[i]);
        return Median(values);
    };
    const int middle = z - length / 2;
    const double level = median(z - length, z);
    // The two halves' medians differ by chance by up to three spreads of their difference.
    const double chance = 3 * 1.2533 * RobustSpread(values) * std::sqrt(4.0 / length);
    const bool holds = median(z - length, middle) - median(middle, z) < acq.typicalDbPerSample * length / 2 + chance;
    const bool fadesInto = median(z - 2 * length, z - length) > level + chance;
    if (!holds || !fadesInto || level <= noise.floorDb) return;
    bounds.fadeFloorDb = level;
    double highest = level;
    for (int i = z - length; i + h <= z; ++i) highest = std::max(highest, levels.Mean(i, i + h));
    int start = z - length;
    while (start - 1 > bounds.firstClear && levels.Mean(start - 1, start - 1 + h) <= highest) --start;
    bounds.noiseStart = start;
}

}  // namespace

TraceBounds FindTraceBounds(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise) {
    TraceBounds bounds;
    const int n = levels.Size();
    for (int i = 0; i < n; ++i) bounds.saturationDb = std::max(bounds.saturationDb, levels[i]);
    bounds.frontPanel = FrontPanelSample(levels, noise);
    bounds.firstClear = FirstClearSample(levels, acq, noise, bounds);
    bounds.noiseStart = n;

    // A tail that still declines like fiber (not faster, as a recovery tail does) is no noise floor:
    // the fiber runs beyond the range.
    const int tail = noise.tailLength;
    const Line tailLine = levels.Fit(n - tail, n);
    // A floor clipped to one value (the spread of its samples is nil) is the receiver's floor whatever
    // pulses stand in it.
    // Backscatter that stands clear of the noise scatters by hundredths of a dB, a floor by tenths
    // or more, however it tilts where a recovery tail fades into it.
    const double tailRms = levels.ResidualRms(n - tail, n);
    const double slopeSigma = tailRms * std::sqrt(12.0 / (double(tail) * tail * tail));
    const double fall = -tailLine.slope;
    const bool declines = fall > std::max(3 * slopeSigma, 0.5 * acq.typicalDbPerSample) &&
                          fall < 2.5 * acq.typicalDbPerSample + 3 * slopeSigma && tailRms < 0.25;
    if (declines && noise.floorSigmaDb > 0) return bounds;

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
    // Where even the backscatter right after the launch does not stand above that, while it stands
    // clear of the tail's median, the tail is no floor but the fiber's end reflection and its
    // recovery: the fiber ends so close to the end of the range that no floor shows. The noise,
    // then, starts with the last sample. (On a trace of noise alone the start is at the median.)
    const double startDb = levels.Mean(bounds.firstClear, std::min(n, bounds.firstClear + h));
    if (threshold >= startDb && startDb > noise.floorDb + std::max(1.0, 3 * noise.floorSigmaDb)) {
        bounds.noiseStart = n - 1;
        bounds.reachesNoise = true;
        return bounds;
    }
    bounds.clearOfFloorDb = threshold;
    bounds.floorSigmaDb = noise.floorSigmaDb;
    bounds.floorDb = noise.floorDb;
    const int quietRun = std::max(4 * acq.settleSamples, 64);
    int run = 0;
    for (int i = bounds.firstClear; i + h <= n; ++i) {
        run = levels.Mean(i, i + h) < threshold ? run + 1 : 0;
        if (run >= quietRun || (run >= quietRun / 2 && i + h == n)) {
            bounds.noiseStart = i - run + 1;
            break;
        }
    }
    const int clippedFrom = ClippedNoiseStart(levels, bounds.firstClear, tail, quietRun);
    bounds.floorClipped = clippedFrom < bounds.noiseStart;
    bounds.noiseStart = std::min(bounds.noiseStart, clippedFrom);
    SettleOnTheFadeFloor(levels, acq, noise, bounds);
    bounds.reachesNoise = bounds.noiseStart < n;
    return bounds;
}

int RecoveryEnd(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise, int from, int limit) {
    const int length = std::max(2 * acq.settleSamples, 24);
    int i = from;
    while (i + 2 * length < limit) {
        const double drop = levels.Mean(i, i + length) - levels.Mean(i + length, i + 2 * length);
        const double allowed =
            2 * acq.typicalDbPerSample * length + 0.01 + 3 * noise.SigmaAt(i) * std::sqrt(2.0 / length);
        if (drop <= allowed) break;
        i += std::max(1, length / 4);
    }
    return std::min(limit, i + length / 2);
}

bool HoldsBackscatter(const TraceLevels& levels, const Acquisition& acq, const TraceBounds& bounds,
                      const std::vector<FoundEvent>& events, int from, int to, bool promptly) {
    const int span = to - from;
    // Too short a stretch to tell fiber by its slope: a recovery tail ending there, not fiber.
    if (span < std::max(4 * acq.settleSamples, 64)) return false;
    const int length = std::min(span, std::clamp(16 * acq.settleSamples, 512, 4096));
    // Promptly: the first two windows clear of reflections tell, as a recovery tail falls fast there
    // and flattens only later. A reflection in a window (the short spans behind a splitter) moves
    // the window past it.
    int judged = 0;
    for (int j = from; j + length <= to && (!promptly || judged < 2);) {
        const auto reflection = std::find_if(events.begin(), events.end(), [&](const FoundEvent& r) {
            return r.reflective && r.position >= j && r.position < j + length;
        });
        if (reflection != events.end()) {
            j = std::max(j + 1, reflection->clearAfter);
            continue;
        }
        ++judged;
        const int last = j + length;
        // Every quarter of the window stands clear of the floor, by enough that the floor's power does
        // not flatten its slope (a signal 3.5 dB over the floor holds four fifths of the power): a
        // window that runs into the noise looks as flat as fiber whatever falls there, and pulses in
        // the noise after the end stand clear only here and there.
        const double clearLevel = std::max(bounds.clearOfFloorDb, bounds.floorDb + 3.5);
        bool clear = true;
        for (int q = 0; q < 4 && clear; ++q)
            clear = levels.Mean(j + q * length / 4, j + (q + 1) * length / 4) >= clearLevel;
        if (!clear) break;
        // Backscatter is smoother than a floor of raw noise (whose single samples spread over dB, as
        // the logarithm of a fluctuating power does): a window that scatters nearly as widely is that
        // noise lifted by a recovery tail.
        const double rms = levels.ResidualRms(j, last);
        if (bounds.floorSigmaDb >= 1 && rms >= 0.7 * bounds.floorSigmaDb) break;
        const double w = last - j;
        const double slopeSigma = rms * std::sqrt(12.0 / (w * w * w));
        if (-levels.Fit(j, last).slope <= 2 * acq.typicalDbPerSample + 3 * slopeSigma) return true;
        j += length / 2;
    }
    return false;
}

FoundEvent FindFiberEnd(const TraceLevels& levels, const Acquisition& acq, const TraceBounds& bounds,
                        const std::vector<FoundEvent>& events, double endLossDb) {
    FoundEvent end;
    end.end = true;
    const int z = bounds.noiseStart;
    for (const FoundEvent& e : events) {
        if (!e.reflective || e.position >= z) continue;
        // Where the level falls by the end threshold across the reflection, fiber must follow at
        // once; otherwise the receiver may settle slowly on the fiber behind it.
        const double after =
            levels.Mean(e.clearAfter, std::min(levels.Size(), e.clearAfter + std::max(4, acq.pulseSamples)));
        const bool promptly = e.baseDb - after >= endLossDb;
        if (!HoldsBackscatter(levels, acq, bounds, events, e.clearAfter, z, promptly)) {
            end = e;
            end.end = true;
            return end;
        }
    }

    const int guard = 2 * acq.settleSamples + 8;
    const int fitLength = std::clamp(8 * acq.pulseSamples, 64, 2000);
    int fitFirst = std::max(bounds.firstClear, z - guard - fitLength);
    int fitLast = z - guard;
    for (const FoundEvent& e : events) {
        if (e.position < z - guard) {
            fitFirst = std::max(fitFirst, std::min(e.clearAfter, z - guard - 8));
        } else if (e.position < z && e.clearAfter + 8 < z) {
            // An event within the end's own fall leaves only the stretch after it.
            fitFirst = e.clearAfter;
            fitLast = z;
        }
    }
    const Line before = levels.Fit(fitFirst, std::max(fitFirst + 2, fitLast));
    const double floorPower = DbToPower(bounds.fadeFloorDb);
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
