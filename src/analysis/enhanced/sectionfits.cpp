// Event loss by least-squares fits of the sections on both sides (one shared slope, a step at the
// event), each window running from where the previous event's transition has settled to just
// before the next event, at most a fixed length. Section attenuation is the free fit of the whole
// section before the event; reflectance follows from the peak height over the backscatter, the pulse width
// and the instrument's backscatter coefficient (the wavelength's usual one where the file gives none).
#include <algorithm>
#include <cmath>

#include "analysis/enhanced/stages.h"
#include "analysis/measurement.h"

namespace lumetra::enhanced {
namespace {

// A step found by the studentised test is measured over the windows it was found with, which lay
// clear of the steps around it, but over no fewer samples than this: a fit of a few dozen samples
// would measure again the chance fluctuation that singled it out.
constexpr int kShortestStudentisedFit = 128;

int LevelUnits(double db) {
    return static_cast<int>(std::lround(db * 1000));
}

// The slope of a least-squares line over `length` samples spreads by this much for a residual
// spread of `sigma` per independent sample.
double SlopeSpread(double sigma, double length) {
    return sigma / std::sqrt(std::max(1.0, length * length * length / 12));
}

// A loss right after a reflection or the launch may be the receiver's recovery still running out:
// the stretch before it is shorter than a transition, so that nothing tells the two apart, or it
// falls faster than the fiber after it, beyond the spread of the two slopes, and that fall carried
// on across the transition leaves less than half the loss between the lines.
bool IsRecoveryTail(const TraceLevels& levels, const Acquisition& acq, const Line& left, int leftFirst, int leftLast,
                    int rightFirst, int rightLast, double lossDb) {
    const int leftLength = leftLast - leftFirst;
    if (leftLength < acq.settleSamples) return true;
    const double correlated = std::sqrt(std::max(1.0, acq.pulseSamples / 2.0));
    const Line right = levels.Fit(rightFirst, rightLast);
    const double leftSpread = SlopeSpread(levels.ResidualRms(leftFirst, leftLast) * correlated, leftLength);
    const double rightSpread =
        SlopeSpread(levels.ResidualRms(rightFirst, rightLast) * correlated, rightLast - rightFirst);
    const bool steeper = right.slope - left.slope > 3 * std::hypot(leftSpread, rightSpread);
    return steeper && left.At(rightFirst) - right.At(rightFirst) < lossDb / 2;
}

// How many samples of a window's residuals about its line carry one sample's worth of information:
// one plus twice the sum of their autocorrelations, up to `maxLag` or the first lag at which the
// correlation is gone. Taken over the part of the window nearest the event at `near`, at most
// kCorrelationSpan samples, so that a long section costs no more than a short one.
double CorrelationTime(const TraceLevels& levels, int first, int last, int near, int maxLag) {
    constexpr int kCorrelationSpan = 512;
    if (near <= first) {
        last = std::min(last, first + kCorrelationSpan);
    } else {
        first = std::max(first, last - kCorrelationSpan);
    }
    const int n = last - first;
    if (n < 8) return 1;
    const Line line = levels.Fit(first, last);
    std::vector<double> residuals(static_cast<size_t>(n));
    double variance = 0;
    for (int i = 0; i < n; ++i) {
        const double r = levels[first + i] - line.At(first + i);
        residuals[static_cast<size_t>(i)] = r;
        variance += r * r;
    }
    if (variance <= 0) return 1;
    double time = 1;
    for (int lag = 1; lag <= std::min(maxLag, n / 4); ++lag) {
        double sum = 0;
        for (size_t i = static_cast<size_t>(lag); i < residuals.size(); ++i) {
            sum += residuals[i] * residuals[i - static_cast<size_t>(lag)];
        }
        if (sum <= 0) break;
        time += 2 * sum / variance;
    }
    return time;
}

}  // namespace

std::vector<MeasuredEvent> MeasureEvents(const TraceLevels& levels, const Acquisition& acq, int firstClear,
                                         const std::vector<FoundEvent>& events, const AnalysisInputs& in) {
    std::vector<MeasuredEvent> measured;
    const int gap = std::max(1, acq.pulseSamples / 8);
    const int longest = std::clamp(40 * acq.pulseSamples, 400, 4000);
    const double kmPerSample = acq.spacingM * acq.helixFactor / 1000;
    int previousClear = firstClear;
    for (size_t k = 0; k < events.size(); ++k) {
        const FoundEvent& e = events[k];
        MeasuredEvent m;
        m.found = e;
        const int p = e.position;
        const int leftLast = std::max(previousClear + 2, p - gap);
        const int fitLength = e.studentised ? std::min(longest, std::max(e.scale, kShortestStudentisedFit)) : longest;
        const int leftFirst = std::max(previousClear, leftLast - fitLength);
        const Line section = levels.Fit(leftFirst, leftLast);
        m.markers[0] = leftFirst;
        m.markers[1] = leftLast;
        m.markers[4] = p;
        // The section's attenuation from all of it, however long: a long section's last stretch
        // alone may be the noisiest part of the fiber.
        if (leftLast - previousClear >= std::max(16, 2 * acq.pulseSamples)) {
            m.sectionDbPerKm = -levels.Fit(previousClear, leftLast).slope / kmPerSample;
        } else {
            m.sectionDbPerKm = in.Typical();
        }
        const double base = leftLast - leftFirst >= 2 ? section.At(p) : levels.Mean(leftFirst, leftLast);
        if (!e.end) {
            const int nextStart = k + 1 < events.size() ? events[k + 1].position : levels.Size();
            const int rightFirst = std::min(e.clearAfter, levels.Size() - 1);
            const int rightLast =
                std::clamp(nextStart - gap, rightFirst + 1, std::min(levels.Size(), rightFirst + fitLength));
            double slope = 0;
            m.lossDb = -levels.SharedSlopeStep(leftFirst, leftLast, rightFirst, rightLast, &slope);
            const double nl = leftLast - leftFirst;
            const double nr = rightLast - rightFirst;
            const double rms =
                std::max(levels.ResidualRms(leftFirst, leftLast), levels.ResidualRms(rightFirst, rightLast));
            // Samples within a pulse, or within the wander of the fiber's own backscatter, are not
            // independent: the residuals' correlation time says how many count as one.
            const int maxLag = std::min(128, std::max(4, 2 * acq.pulseSamples));
            const double correlated =
                std::max({acq.pulseSamples / 2.0, CorrelationTime(levels, leftFirst, leftLast, p, maxLag),
                          CorrelationTime(levels, rightFirst, rightLast, p, maxLag)});
            const double distance = (rightFirst + rightLast) / 2.0 - (leftFirst + leftLast) / 2.0;
            const double sxx = (nl * nl * nl + nr * nr * nr) / 12.0;
            m.lossSigmaDb = rms * std::sqrt(correlated * (1 / std::max(nl, 1.0) + 1 / std::max(nr, 1.0) +
                                                          distance * distance / std::max(sxx, 1.0)));
            m.markers[2] = rightFirst;
            m.markers[3] = rightLast;
            const bool afterRecovery = (k == 0 || events[k - 1].reflective) && leftFirst == previousClear;
            m.recoveryTail = afterRecovery && m.lossDb > 0 && !e.reflective && !e.fixed &&
                             IsRecoveryTail(levels, acq, section, leftFirst, leftLast, rightFirst, rightLast, m.lossDb);
        } else {
            m.markers[2] = std::min(p + acq.pulseSamples, kSamplesPerTrace - 1);
            m.markers[3] = std::min(p + 2 * acq.pulseSamples, kSamplesPerTrace - 1);
        }
        if (e.reflective) {
            const double backscatterDb =
                in.backscatterDb > 0 ? in.backscatterDb : measurement::BackscatterConstant(in.wavelengthIndex);
            m.returnLossDb = std::max(0.0, measurement::ReflectanceFromPeakWith(backscatterDb, LevelUnits(e.peakDb),
                                                                                LevelUnits(base), in.pulseWidthNs, 0));
        }
        measured.push_back(m);
        previousClear = std::max(previousClear, e.clearAfter);
    }
    return measured;
}

}  // namespace lumetra::enhanced
