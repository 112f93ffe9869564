// The A-B measurement between the two markers of the current trace, and the same measurements on a
// trace read from a file for printing.
#pragma once

#include <cstdint>
#include <span>

#include "analysis/linefit.h"
#include "model/traceset.h"

namespace lumetra {

struct AbResult {
    double levelA = 0;       // dB
    double levelB = 0;       // dB
    double lossAB = 0;       // dB, levelA - levelB
    double averageLoss = 0;  // dB/km between the markers
    double eventLoss = 0;    // dB of an event between the markers, from two line fits
    double returnLoss = 0;   // dB of a reflection between the markers
    float distanceAB = 0;    // km
    float distanceA = 0;     // km from the front panel
    float distanceB = 0;     // km from the front panel
};

// Line fit over the current slot's samples with the current spacing.
LineFit FitLine(const TraceSet& set, int32_t start, int32_t end);

// Return loss (dB) of a reflection rising from sample a to sample b of the current slot, with the
// current pulse width and wavelength; 0 when a >= b, the level falls, or either lies outside the trace.
double ReturnLoss(const TraceSet& set, int32_t a, int32_t b);

// The trace's level at the front panel in sample units, from the peak, the start samples, the
// last event's cumulative loss and the noise tail.
uint16_t StartLevel(const SampleArray& samples, double spacing, int wavelengthNm, std::span<const EventRecord> events);

// Loss (dB) from sample a to sample b: the difference of their levels, where a marker on sample 0
// takes the start level (sample units) instead of the sample there.
double LossBetween(const SampleArray& samples, int32_t a, int32_t b, uint16_t startLevel);

// Recomputes every field of `result` from markerA and markerB on the current slot. With both
// markers on one sample only the distances change and the four losses become 0.
void MeasureAB(const TraceSet& set, AbResult& result);

// The measurements on a stored trace: samples a and b, its own wavelength (nm), spacing (m) and pulse (ns).
double AverageLossOf(int32_t a, int32_t b, const SampleArray& samples, double spacing);
double EventLossOf(int32_t a, int32_t b, const SampleArray& samples, int wavelengthNm, double spacing);
double ReturnLossOf(int32_t a, int32_t b, const SampleArray& samples, int wavelengthNm, int pulseWidthNs);

}  // namespace lumetra
