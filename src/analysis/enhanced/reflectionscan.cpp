// Reflections: the mean over half a pulse against the line of the backscatter just before it. The
// bump statistic is held to a constant false-alarm rate: its threshold is a multiple of its own
// robust spread in each block, so that a noisier stretch (far along the fiber) asks for a taller
// peak. A bump whose level does not fall back after the peak is a gainer's step, and one whose top
// lasts many transitions is a gain and a loss: both are left to the step scan. A reflection found
// on the launch's recovery comes first.
#include <algorithm>
#include <cmath>

#include "analysis/enhanced/stages.h"

namespace lumetra::enhanced {
namespace {

constexpr double kFalseAlarmSpreads = 5.5;  // about one false peak in 10^7 samples of Gaussian noise
constexpr double kSmallestPeakDb = 0.04;

class ReflectionScan {
public:
    ReflectionScan(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise,
                   const TraceBounds& bounds)
        : y(levels),
          acq(acq),
          noise(noise),
          bounds(bounds),
          half(std::max(1, acq.pulseSamples / 2)),
          baseLength(std::clamp(4 * acq.pulseSamples, 16, 512)) {}

    std::vector<FoundEvent> Run() {
        std::vector<FoundEvent> found;
        if (bounds.recoveryBump) {
            found.push_back(*bounds.recoveryBump);
            cleanFrom = bounds.recoveryBump->clearAfter;
        }
        const int first = std::max(bounds.firstClear, cleanFrom) + 4;
        const int last = std::min(y.Size() - half, bounds.noiseStart);
        if (last <= first) return found;
        bumps.assign(static_cast<size_t>(last - first), 0.0);
        for (int i = first; i < last; ++i) bumps[static_cast<size_t>(i - first)] = Bump(i);
        const std::vector<double> spreads =
            SpreadAlong(bumps, std::vector<bool>(bumps.size(), true), static_cast<size_t>(SpreadBlock()));

        for (int i = first; i < last; ++i) {
            const double threshold = Threshold(spreads, i - first);
            // Just after a reflection the bump stands on the backscatter after it, not on a line
            // that the reflection's fall tilts.
            const double bump = i - 1 - cleanFrom < baseLength ? Bump(i) : BumpAt(i, first);
            if (bump <= threshold) continue;
            FoundEvent event;
            int next = i + 1;
            if (Describe(i, threshold, event, next)) {
                found.push_back(event);
                cleanFrom = event.clearAfter;
            }
            i = std::max(i, next - 1);
        }
        return found;
    }

private:
    // The backscatter before i: the line of the samples before it, back to the last reflection's
    // end; through their mean with the fiber's typical fall where they are too few for a fit.
    Line Baseline(int i) const {
        const int lineEnd = i - 1;
        const int lineStart = std::max({bounds.firstClear, cleanFrom, lineEnd - baseLength});
        if (lineEnd - lineStart >= std::max(8, half)) return y.Fit(lineStart, lineEnd);
        const int from = std::min(lineStart, lineEnd - 1);
        Line line;
        line.slope = -acq.typicalDbPerSample;
        line.intercept = y.Mean(from, lineEnd) - line.slope * (from + lineEnd - 1) / 2.0;
        return line;
    }
    // The trace after `from` falls faster than fiber can over several pulses.
    bool StillFalling(int from) const {
        const int length = std::max(8 * acq.settleSamples, 64);
        return from + length <= y.Size() && FallsFasterThanFiber(from, from + length);
    }
    // The line of the samples [from, to) falls faster than fiber can, beyond its uncertainty.
    bool FallsFasterThanFiber(int from, int to) const { return -y.Fit(from, to).slope > FiberSlopeBound(from, to); }
    // It is a line within the noise that neither falls nor rises faster than fiber falls: the level
    // of backscatter.
    bool FollowsFiber(int from, int to) const {
        return y.ResidualRms(from, to) <= 3 * noise.SigmaAt(from) &&
               std::abs(y.Fit(from, to).slope) <= FiberSlopeBound(from, to);
    }
    double FiberSlopeBound(int from, int to) const {
        const double w = to - from;
        const double slopeSigma = y.ResidualRms(from, to) * std::sqrt(12.0 / (w * w * w));
        return 3 * acq.typicalDbPerSample + 3 * slopeSigma;
    }
    // Where the fall after a top turns into the rise of the next reflection: the lowest point before
    // the trace, in means over half a pulse, rises by more than `threshold` from it and above the
    // backscatter line `base` (a receiver's undershoot after a strong top only returns to the line);
    // `limit` when none comes first.
    int NextRise(int from, int limit, double threshold, const Line& base) const {
        int lowestAt = from;
        double lowest = y.Mean(from, from + half);
        for (int j = from + 1; j + half <= limit; ++j) {
            const double level = y.Mean(j, j + half);
            if (level < lowest) {
                lowest = level;
                lowestAt = j;
            } else if (level > lowest + threshold && level > base.At(j) + threshold) {
                return lowestAt;
            }
        }
        return limit;
    }
    // Samples per block of the bump's spread: long enough that a reflection and its recovery stay
    // a small part of it.
    int SpreadBlock() const { return std::max(1024, 16 * acq.pulseSamples); }
    double Bump(int i) const { return y.Mean(i, i + half) - Baseline(i).At(i + (half - 1) / 2.0); }
    double BumpAt(int i, int first) const { return bumps[static_cast<size_t>(i - first)]; }

    double Threshold(const std::vector<double>& spreads, int offset) const {
        return std::max(kFalseAlarmSpreads * spreads[static_cast<size_t>(offset)], kSmallestPeakDb);
    }

    // The peak that starts near i: its start, top, the sample where the fall after it ends, and
    // whether it is a reflection at all. `next` is where the scan goes on.
    bool Describe(int i, double threshold, FoundEvent& event, int& next) const {
        const int n = y.Size();
        const Line base = Baseline(i);
        const int topEnd = std::min(n, i + acq.settleSamples + half + 1);
        int peakAt = i;
        for (int j = i; j < topEnd; ++j) {
            if (y[j] > y[peakAt]) peakAt = j;
        }
        const double height = y[peakAt] - base.At(peakAt);
        int start = std::max({bounds.firstClear, cleanFrom, i - acq.settleSamples});
        while (start < peakAt && y[start] - base.At(start) < std::max(0.3 * height, 3 * noise.SigmaAt(start))) ++start;

        // The fall after the top ends where the trace stops falling faster than fiber does.
        const int h = std::max(2, acq.pulseSamples / 2);
        int k = std::max(peakAt, start + acq.pulseSamples);
        while (k < n - 1 && y[k] >= y[peakAt] - 0.01) ++k;
        const int limit = NextRise(k, std::min(n, k + 40 * acq.settleSamples + 500), threshold, base);
        const int clear = std::min(n - 1, RecoveryEnd(y, acq, noise, k, limit));
        next = std::max(clear, i + 1);
        // A level that stays up after the top is a step up, not a reflection.
        const double after = y.Mean(clear, clear + h) - base.At(clear);
        // The top stands above the backscatter just before the start, not only above a line that a
        // loss's transition before it may have tilted.
        const double before =
            y.Mean(std::max(bounds.firstClear, start - half - 2), std::max(bounds.firstClear + 1, start - 1));
        // And the trace falls back from the top: a gainer's level stays up.
        const double fall = y[peakAt] - y.Mean(clear, clear + h);
        // Unless the trace keeps falling faster than fiber after it: a strong reflection's recovery tail.
        const bool gainer = (after > 0.6 * height || fall < 0.5 * height) && !StillFalling(clear);
        if (gainer || height <= threshold || y[peakAt] - before <= threshold) {
            next = i + half;  // the next try starts past this one's top
            return false;
        }
        if (Plateau(start, peakAt, height, base)) {
            next = PlateauEnd(start);  // a try on the plateau would take the gain's rise for its baseline
            return false;
        }
        event.position = start;
        event.clearAfter = clear;
        event.reflective = true;
        event.peakDb = y[peakAt];
        event.baseDb = base.At(start);
        int top = 0;
        for (int j = std::max(0, peakAt - 2); j <= std::min(n - 1, peakAt + 2); ++j) {
            top += y[j] >= bounds.saturationDb - 0.0015 ? 1 : 0;
        }
        event.saturated = top >= 2;
        return true;
    }

    // A top that stays above half its height for many transitions, at a level that follows the
    // fiber once the rise is over, is backscatter raised by a gain and cut by a loss after it, not a
    // reflection: the top of a reflection falls once the pulse has passed, if slowly behind a slow
    // receiver, and a slow receiver's rise is still going on there.
    bool Plateau(int start, int peakAt, double height, const Line& base) const {
        const int wide = PlateauEnd(start);
        if (wide >= y.Size() || y[peakAt] >= bounds.saturationDb - 0.0015) return false;
        for (int j = peakAt; j <= wide; ++j) {
            if (y[j] - base.At(j) < 0.5 * height) return false;
        }
        return FollowsFiber(std::min(start + acq.settleSamples, wide - 8), wide + 1);
    }

    int PlateauEnd(int start) const { return start + 4 * acq.settleSamples; }

    const TraceLevels& y;
    const Acquisition& acq;
    const NoiseProfile& noise;
    const TraceBounds& bounds;
    const int half;        // samples averaged for the bump
    const int baseLength;  // samples of the backscatter line before it
    std::vector<double> bumps;
    int cleanFrom = 0;  // end of the last reflection found
};

}  // namespace

std::vector<FoundEvent> FindReflections(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise,
                                        const TraceBounds& bounds) {
    return ReflectionScan(levels, acq, noise, bounds).Run();
}

}  // namespace lumetra::enhanced
