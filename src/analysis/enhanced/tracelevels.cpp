/*
 * Turns a trace's samples into levels scaled by 0.001 and keeps running sums of y, x·y and y², so
 * that a mean, a line fit, a fit of two windows with one shared slope and a step between them, and
 * their residuals each cost a few subtractions for any range. Every range is half-open, [first,
 * last), and is clamped to the trace before the sums are read. AcquisitionOf turns the acquisition
 * inputs into sample counts for the scans that use these fits.
 */
#include <algorithm>
#include <cmath>

#include "analysis/enhanced/stages.h"

namespace lumetra::enhanced {
namespace {

// Sums of one window, centred on the window's own middle so that the fits lose no precision.
struct WindowSums {
    double n = 0;
    double centre = 0;  // middle index
    double meanY = 0;
    double sxy = 0;  // sum of (x - centre) y
    double sxx = 0;  // sum of (x - centre)^2
    double syy = 0;  // sum of (y - mean)^2
};

WindowSums SumsOf(const std::vector<double>& sumY, const std::vector<double>& sumXY, const std::vector<double>& sumYY,
                  int first, int last) {
    WindowSums w;
    if (last <= first) return w;
    w.n = last - first;
    // For first 10 and last 14 the window holds indices 10..13, so the centre is 11.5.
    w.centre = (first + last - 1) / 2.0;
    const double sy = sumY[last] - sumY[first];
    w.meanY = sy / w.n;
    // Sum of x·y minus centre times sum of y equals the sum of (x - centre)·y, which keeps the
    // products small.
    w.sxy = (sumXY[last] - sumXY[first]) - w.centre * sy;
    // Closed form for n consecutive indices about their middle: for n = 4 the offsets ±0.5 and
    // ±1.5 give 0.25 + 0.25 + 2.25 + 2.25 = 5 = 4·15/12.
    w.sxx = w.n * (w.n * w.n - 1) / 12.0;
    // Held at zero because the difference of two large running sums can come out slightly
    // negative.
    w.syy = std::max(0.0, (sumYY[last] - sumYY[first]) - sy * w.meanY);
    return w;
}

}  // namespace

TraceLevels::TraceLevels(const SampleArray& samples)
    : db_(samples.size()), sumY_(samples.size() + 1), sumXY_(samples.size() + 1), sumYY_(samples.size() + 1) {
    for (size_t i = 0; i < samples.size(); ++i) {
        const double y = samples[i] * 0.001;
        db_[i] = y;
        sumY_[i + 1] = sumY_[i] + y;
        // Uses the absolute index; SumsOf recentres it per window.
        sumXY_[i + 1] = sumXY_[i] + static_cast<double>(i) * y;
        sumYY_[i + 1] = sumYY_[i] + y * y;
    }
}

double TraceLevels::Mean(int first, int last) const {
    first = std::clamp(first, 0, Size());
    last = std::clamp(last, 0, Size());
    // An empty or inverted range gives 0.
    return last > first ? (sumY_[last] - sumY_[first]) / (last - first) : 0;
}

Line TraceLevels::Fit(int first, int last) const {
    first = std::clamp(first, 0, Size());
    last = std::clamp(last, 0, Size());
    const WindowSums w = SumsOf(sumY_, sumXY_, sumYY_, first, last);
    Line line;
    line.slope = w.sxx > 0 ? w.sxy / w.sxx : 0;
    // The line passes through the window's mean at its centre, so the intercept is its value at
    // index 0.
    line.intercept = w.meanY - line.slope * w.centre;
    return line;
}

StepFit TraceLevels::FitStep(int leftFirst, int leftLast, int rightFirst, int rightLast) const {
    const auto clampIndex = [&](int i) { return std::clamp(i, 0, Size()); };
    const WindowSums l = SumsOf(sumY_, sumXY_, sumYY_, clampIndex(leftFirst), clampIndex(leftLast));
    const WindowSums r = SumsOf(sumY_, sumXY_, sumYY_, clampIndex(rightFirst), clampIndex(rightLast));
    StepFit fit;
    // Either window empty leaves the fit as StepFit's defaults.
    if (l.n == 0 || r.n == 0) return fit;
    const double sxx = l.sxx + r.sxx;
    const double sxy = l.sxy + r.sxy;
    fit.slope = sxx > 0 ? sxy / sxx : 0;
    // The two parallel lines differ by the same amount at every index; this takes it at index 0.
    fit.step = (r.meanY - fit.slope * r.centre) - (l.meanY - fit.slope * l.centre);
    // Total scatter within both windows minus the part the shared slope explains.
    const double residual = std::max(0.0, l.syy + r.syy - (sxx > 0 ? sxy * sxy / sxx : 0));
    // Three parameters are fitted: one slope and two levels.
    const double freedom = l.n + r.n - 3;
    fit.residualSigma = freedom > 0 ? std::sqrt(residual / freedom) : 0;
    const double distance = r.centre - l.centre;
    // The step's standard error in units of the residual sigma; with 4 samples per window, sxx 10
    // and centres 8 apart, sqrt(0.25 + 0.25 + 6.4) ≈ 2.63.
    fit.spreadFactor = std::sqrt(1 / l.n + 1 / r.n + (sxx > 0 ? distance * distance / sxx : 0));
    return fit;
}

double TraceLevels::SharedSlopeStep(int leftFirst, int leftLast, int rightFirst, int rightLast, double* slope) const {
    const StepFit fit = FitStep(leftFirst, leftLast, rightFirst, rightLast);
    if (slope != nullptr) *slope = fit.slope;
    return fit.step;
}

double TraceLevels::SharedSlopeResidual(int leftFirst, int leftLast, int rightFirst, int rightLast) const {
    const auto clampIndex = [&](int i) { return std::clamp(i, 0, Size()); };
    const WindowSums l = SumsOf(sumY_, sumXY_, sumYY_, clampIndex(leftFirst), clampIndex(leftLast));
    const WindowSums r = SumsOf(sumY_, sumXY_, sumYY_, clampIndex(rightFirst), clampIndex(rightLast));
    const double sxx = l.sxx + r.sxx;
    const double sxy = l.sxy + r.sxy;
    // The sum of squares itself, not divided by freedom; the step scan's Localise compares it
    // between split points.
    return l.syy + r.syy - (sxx > 0 ? sxy * sxy / sxx : 0);
}

double TraceLevels::ResidualRms(int first, int last) const {
    first = std::clamp(first, 0, Size());
    last = std::clamp(last, 0, Size());
    const WindowSums w = SumsOf(sumY_, sumXY_, sumYY_, first, last);
    // A line needs two samples plus one of freedom; n - 2 counts the slope and intercept.
    if (w.n < 3) return 0;
    const double sse = w.syy - (w.sxx > 0 ? w.sxy * w.sxy / w.sxx : 0);
    return std::sqrt(std::max(0.0, sse) / (w.n - 2));
}

Acquisition AcquisitionOf(const AnalysisInputs& in) {
    Acquisition acq;
    // A non-positive or non-finite spacing falls back to 1, so the division below stays finite.
    acq.spacingM = in.spacing > 0 && std::isfinite(in.spacing) ? in.spacing : 1;
    // A negative width counts as 0; for 100 ns at 0.5 m spacing, 100·0.1/0.5 = 20 samples.
    const double pulse = std::max(0, static_cast<int>(in.pulseWidthNs)) * 0.1 / acq.spacingM;
    acq.pulseSamples = std::clamp(static_cast<int>(std::lround(pulse)), 1, kSamplesPerTrace / 8);
    // 20 pulse samples give 25; 4 give 6, since at least 2 are added.
    acq.settleSamples = acq.pulseSamples + std::max(2, acq.pulseSamples / 4);
    acq.helixFactor = in.helixFactor > 0 && std::isfinite(in.helixFactor) ? in.helixFactor : 1;
    acq.typicalDbPerSample = in.Typical() * acq.spacingM / 1000;
    return acq;
}

}  // namespace lumetra::enhanced
