// Internal pieces shared by the two measurement stages (MeasureEvents on the general path,
// MeasureShortRangeEvents on the short-range path).
#pragma once

#include <cstdint>

#include "analysis/canalyse.h"
#include "analysis/eventlist.h"
#include "analysis/linefit.h"
#include "model/traceset.h"

namespace lumetra::measurement {

// Backscatter constant of the reflectance formulas, dB: 81.7 at 1310 nm, 80.3 otherwise.
inline double BackscatterConstant(int wavelengthIndex) {
    return wavelengthIndex == 1 ? 81.7 : 80.3;
}

// Pulse-dependent event window W in samples, kept to 16 bits.
int16_t EventWindow(int pulseNs, double spacing, int rangeIndex);

// First index at or after W below the saturation level (searching up to 10000), plus 100; at most 16000.
int SaturationEnd(const CAnalyse& a, int window);

// From x on, the first 32-sample stretch that falls no faster than 1.5 times typical fiber; its
// 20-sample level (lowered to a lower level just before it) extrapolated back to index 0.
int ReferenceFromFlatFiber(const CAnalyse& a, int x);

// The level before the event at p (previous event pp) extrapolated back to index 0 with the
// section's attenuation; false when the section is shorter than 21 samples.
bool ExtrapolateBack(const CAnalyse& a, int p, int pp, double attenuation, int& level);

// The fit before the event, refitted over the last 50 samples when it is steeper than 2.5 dB/km
// and the refit is not.
LineFit RefitSteepBefore(CAnalyse& a, int p, EventRecord& row);

// The fit after the event at p up to the next event q (markers 2 to 4); reflectiveRule keeps the
// fit 2W clear of the event instead of W.
LineFit FitAfter(CAnalyse& a, int p, int q, int window, bool reflectiveRule, EventRecord& row);

// Event loss by the two-line method, replaced by level averages around the event when a section is
// not straight and a fitted slope is far from typical fiber.
double TwoLineLoss(const CAnalyse& a, int p, int pp, LineFit before, LineFit after, bool bothStraight,
                   EventRecord& row);

// The running level after a two-line loss: the level at q extrapolated back to p, pulled back under
// the reference level when it lies above it.
int RunningLevelAfterLoss(const CAnalyse& a, int k, int p, int pp, int q, double loss, double att1, double att2,
                          int reference);

// The level just before a reflective event measured by levels (running level R, reference L0).
int LevelBeforeReflection(const CAnalyse& a, const TraceRecord& slot, const EventListEditor& list, int k, int p, int pp,
                          bool ok1, double att1, int running, int reference);

// Row values that do not depend on the path: loss (0 for the last row) and the last row's markers.
void FinishRow(EventRecord& row, bool last, double loss, int p, int window);

// Reflectance in dB from the peak height over base.
double ReflectanceFromPeak(int peak, int base, int pulseNs, int wavelengthIndex, double minimumX);
// The same with the backscatter coefficient given, dB for a 1 ns pulse.
double ReflectanceFromPeakWith(double backscatterDb, int peak, int base, int pulseNs, double minimumX);

// Final cumulative loss from rounded loss and attenuation: row 0 starts from 0, the last row adds
// only its section's fiber.
template <typename Round>
double RoundedCumulative(const TraceRecord& slot, int k, bool last, double sectionKm, Round round) {
    const EventRecord& row = slot.events[k];
    const double before = k == 0 ? 0 : slot.events[k - 1].cumulativeLoss;
    const double loss = k > 0 && last ? 0 : round(row.loss);
    return before + loss + round(row.attenuation) * sectionKm;
}

// Moves the slot's rows after row k down by one place (a deleted list entry).
void ShiftRowsDown(TraceRecord& slot, int k, int count);

}  // namespace lumetra::measurement
