// The stages of the enhanced analysis and the values they hand on. The trace is worked on in dB
// (one-way, as the samples are scaled) with prefix sums, so that every window mean and every
// least-squares fit costs a constant time whatever its length.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/analysisinputs.h"
#include "model/traceset.h"

namespace lumetra::enhanced {

// Level = intercept + slope x index, in dB and dB per sample.
struct Line {
    double slope = 0;
    double intercept = 0;
    double At(double index) const { return intercept + slope * index; }
};

// The two-window fit of one line with a shared slope and a level step between the windows.
struct StepFit {
    double step = 0;           // right level minus left level
    double slope = 0;          // the shared slope, dB per sample
    double residualSigma = 0;  // spread of single samples about the fit
    // The step's spread is residualSigma times this (for independent residuals).
    double spreadFactor = 0;
};

// The trace levels with prefix sums of y and index x y; windows are half-open [first, last).
class TraceLevels {
public:
    explicit TraceLevels(const SampleArray& samples);
    int Size() const { return static_cast<int>(db_.size()); }
    double operator[](int i) const { return db_[static_cast<size_t>(i)]; }
    double Mean(int first, int last) const;
    // Least-squares line over the window; a window of fewer than two samples gives a flat line
    // through its mean (or 0 for an empty one).
    Line Fit(int first, int last) const;
    // One line with a shared slope through both windows and a level step between them (the
    // two-section least-squares estimate); returns the step at `at`: right level minus left level.
    double SharedSlopeStep(int leftFirst, int leftLast, int rightFirst, int rightLast, double* slope = nullptr) const;
    // The same fit with the residual spread of its samples and how far that carries into the step.
    StepFit FitStep(int leftFirst, int leftLast, int rightFirst, int rightLast) const;
    // Sum of squared residuals of that two-window model: smallest where the step really lies.
    double SharedSlopeResidual(int leftFirst, int leftLast, int rightFirst, int rightLast) const;
    // Root mean square of the residuals of the window about its line.
    double ResidualRms(int first, int last) const;

private:
    std::vector<double> db_;
    std::vector<double> sumY_;   // sumY_[i] = sum of db over [0, i)
    std::vector<double> sumXY_;  // sumXY_[i] = sum of index x db over [0, i)
    std::vector<double> sumYY_;  // sumYY_[i] = sum of db squared over [0, i)
};

// The acquisition as the stages read it.
struct Acquisition {
    int pulseSamples = 1;   // samples the pulse spreads an event over (at least 1)
    int settleSamples = 1;  // a pulse plus the receiver's settling: the transition of a step
    double spacingM = 1;
    double helixFactor = 1;
    double typicalDbPerSample = 0;  // the wavelength's typical fiber fall per sample, dB
};
Acquisition AcquisitionOf(const AnalysisInputs& in);

// The noise of the trace: the floor the backscatter falls into and the spread of single samples
// there, and the spread of single samples about the local trend along the trace.
struct NoiseProfile {
    double floorDb = 0;
    double floorSigmaDb = 0;
    int tailLength = 0;  // the last samples that the floor is measured on
    int blockLength = 256;
    std::vector<double> blockSigmaDb;  // per block of blockLength samples
    double SigmaAt(int index) const;
};
NoiseProfile EstimateNoise(const TraceLevels& levels, const Acquisition& acq);

// 1.4826 x the median absolute deviation about the median: the spread of the central values,
// unmoved by the few that events put far out. Reorders `values`.
double RobustSpread(std::vector<double>& values);
double Median(std::vector<double>& values);
// The robust spread of a detection statistic around each of its values: per block of `block`
// values (a short last block joins the one before), marked values left out. A block whose spread
// exceeds both neighbours' (an event or a recovery tail filling much of it) takes the larger of
// theirs, so that only a lasting rise of the noise raises the threshold.
std::vector<double> SpreadAlong(const std::vector<double>& statistic, const std::vector<bool>& valid, size_t block);

// The end of a fall faster than fiber's from `from` (a reflection's trailing edge and the receiver's
// recovery after it): the first sample after which, over windows of a few pulses, the trace falls no
// faster than fiber does; at most `limit`.
int RecoveryEnd(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise, int from, int limit);

// One event found on the trace, from the front panel to the fiber end.
struct FoundEvent {
    int position = 0;    // sample where the event starts
    int clearAfter = 0;  // first sample after it that is clean backscatter again
    bool reflective = false;
    bool saturated = false;  // the reflection reached the clipping level
    bool end = false;
    bool fixed = false;  // a launch or receive fiber point: kept whatever its loss
    // A step only its own fit's residuals single out: many more places pass that test by chance,
    // so its loss must stand further out of the spread of its estimate. It is measured over
    // windows no longer than those it was found with, which lay clear of the steps around it.
    bool studentised = false;
    int scale = 0;      // the window length it was found with
    double peakDb = 0;  // highest level of a reflection
    double baseDb = 0;  // backscatter level just before it
};

// The clipping level and the end of the launch dead zone (front reflection and its recovery).
struct TraceBounds {
    double saturationDb = 0;
    int frontPanel = 0;  // first sample of the launch: points taken before it lie below the floor
    int firstClear = 0;  // first sample of clean backscatter after the front panel
    int noiseStart = 0;  // first sample after which the trace stays in the noise floor
    bool reachesNoise = false;
    bool floorClipped = false;  // the noise starts where the floor begins to be clipped
    double clearOfFloorDb = 0;  // a level averaged over a pulse above this stands clear of the floor
    double floorDb = 0;         // median of the floor's single samples
    double floorSigmaDb = 0;    // spread of single samples of the floor
    double fadeFloorDb = 0;     // the level of the noise the backscatter fades into
    // A reflection on the launch's recovery, which ends the dead zone where it rises.
    std::optional<FoundEvent> recoveryBump;
};
TraceBounds FindTraceBounds(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise);

// Reflections: bumps standing above the backscatter before them by more than the false-alarm
// threshold of their noise.
std::vector<FoundEvent> FindReflections(const TraceLevels& levels, const Acquisition& acq, const NoiseProfile& noise,
                                        const TraceBounds& bounds);
// Level steps at several scales, each held to the false-alarm rate of its own statistic; steps
// inside a reflection belong to the reflection.
std::vector<FoundEvent> FindLevelSteps(const TraceLevels& levels, const Acquisition& acq, const TraceBounds& bounds,
                                       const std::vector<FoundEvent>& reflections);
// Whether fiber follows `from` (before `to`): somewhere in it (`promptly`: right after `from`), apart
// from the reflections among `events`, while the trace stands clear of the floor, its level declines
// no faster than fiber can. A recovery tail after the fiber's end falls faster, and flattens only
// later.
bool HoldsBackscatter(const TraceLevels& levels, const Acquisition& acq, const TraceBounds& bounds,
                      const std::vector<FoundEvent>& events, int from, int to, bool promptly);
// The fiber end: the first reflection after which no backscatter follows, or the edge where the
// backscatter falls into the noise.
FoundEvent FindFiberEnd(const TraceLevels& levels, const Acquisition& acq, const TraceBounds& bounds,
                        const std::vector<FoundEvent>& events, double endLossDb);

// One measured event, ready to become a row.
struct MeasuredEvent {
    FoundEvent found;
    double lossDb = 0;          // positive for a loss, negative for a gain
    double lossSigmaDb = 0;     // spread of the loss estimate from the fits' residuals
    double sectionDbPerKm = 0;  // attenuation of the section that ends at the event
    double returnLossDb = 0;    // positive; 0 for a non-reflective event
    bool recoveryTail = false;  // a loss the recovery before it explains
    std::array<int32_t, kMarkersPerEvent> markers{};
};
// Least-squares fits of the sections on both sides of every event, kept clear of the neighbours.
std::vector<MeasuredEvent> MeasureEvents(const TraceLevels& levels, const Acquisition& acq, int firstClear,
                                         const std::vector<FoundEvent>& events, const AnalysisInputs& in);

// Drops the level steps below the loss threshold, within three spreads of their own estimate, or
// that the recovery before them explains.
void DropInsignificantSteps(std::vector<MeasuredEvent>& events, const AnalysisThresholds& thresholds);
// Drops what a technician would not list: ghosts of strong reflections, steps below the loss
// threshold or inside their own noise, and everything after an event as large as the end threshold
// unless backscatter follows it (a splitter's branch, a bad connector on a fiber that goes on).
void ScreenEvents(std::vector<MeasuredEvent>& events, const TraceLevels& levels, const Acquisition& acq,
                  const TraceBounds& bounds, const AnalysisThresholds& thresholds);

}  // namespace lumetra::enhanced
