/*
 * Measures a trace between two samples: the level difference, the average loss from a line fit,
 * the event loss from two line fits around the markers, and the return loss from the level rise.
 * MeasureAB works on the set's current slot and markers, taking spacing, helix factor, pulse width
 * and shown wavelength from the set's condition. The functions ending in Of take the same
 * measurements on a bare sample array, mapping a wavelength given in nm to a table index. Samples
 * count thousandths of a dB, so 0.001 turns them into dB.
 */
#include "view/abresult.h"

#include <algorithm>
#include <cmath>

#include "model/conversions.h"
#include "model/numeric.h"
#include "model/tables.h"

namespace lumetra {

namespace {

constexpr int32_t kLength = kSamplesPerTrace;
// Table indices of 1310 nm and 850 nm in kWavelengthNm.
constexpr int kIndex1310 = 1;
constexpr int kIndex850 = 10;
// Number of samples each line fit in EventLossBetween spans on either side of a marker.
constexpr int32_t kFitSpan = 128;

// A sample, or 0 for an index outside the trace.
int32_t SampleAt(const SampleArray& samples, int32_t index) {
    return index >= 0 && index < kLength ? samples[index] : 0;
}

// Table index of a wavelength given in nm: the entry equal to it, index 1 (1310 nm) when none is.
int TableIndexOfNm(int wavelengthNm) {
    const auto* found = std::find(kWavelengthNm.begin(), kWavelengthNm.end(), wavelengthNm);
    // std::find returns end() when no entry matches, which selects the 1310 nm index.
    return found == kWavelengthNm.end() ? kIndex1310 : static_cast<int>(found - kWavelengthNm.begin());
}

// Gap at sample a between the line fitted before a and the line fitted after b. A gap above 3 dB is
// no event loss but a level step; outside 850 nm it is replaced by the marker level difference less
// the typical fiber loss of the stretch.
double EventLossBetween(const SampleArray& samples, int32_t a, int32_t b, double spacing, int wavelengthIndex) {
    // The fit before a normally spans the 128 samples ending at a; when a lies within 128 samples
    // of the start it uses the 128 after a instead. The fit after b likewise falls back to the 128
    // samples before b near the end of the trace.
    const LineFit before =
        a < kFitSpan ? FitLine(samples, a, a + kFitSpan, spacing) : FitLine(samples, a - kFitSpan, a, spacing);
    const LineFit after = b + kFitSpan > kLength - 1 ? FitLine(samples, b - kFitSpan, b, spacing)
                                                     : FitLine(samples, b, b + kFitSpan, spacing);
    // Both lines are evaluated at the position of a (a * spacing) and subtracted, which gives the
    // gap in sample units.
    double loss = ((static_cast<double>(before.slope) - after.slope) * a * spacing +
                   (static_cast<double>(before.intercept) - after.intercept)) *
                  0.001;
    // Example: samples 20000 at a and 15000 at b, 1000 samples of 1 m and an attenuation of 0.35
    // dB/km give 5 − 0.35 = 4.65 dB.
    if (std::abs(loss) > 3 && wavelengthIndex != kIndex850) {
        loss = (SampleAt(samples, a) - SampleAt(samples, b)) * 0.001 -
               (b - a) * 0.001 * spacing * TypicalAttenuation[wavelengthIndex];
    }
    return loss;
}

double ReturnLossBetween(const SampleArray& samples, int32_t a, int32_t b, int wavelengthIndex, int pulseWidthNs) {
    // An empty or reversed range, or one reaching past the trace, has no return loss.
    if (a < 0 || a >= b || b >= kLength) return 0;
    const int32_t rise = samples[b] - samples[a];
    // A falling level is no reflection.
    if (rise < 0) return 0;
    // A pulse width of 0 is taken as 1 ns, which keeps log10 finite.
    if (pulseWidthNs == 0) pulseWidthNs = 1;
    // 81.7 applies only at 1310 nm, and every other wavelength uses 80.3.
    const double backscatter = wavelengthIndex == kIndex1310 ? 81.7 : 80.3;
    const double e = std::pow(10.0, rise * 0.0002);  // 10^(rise in dB / 5)
    const double base = backscatter - 10 * std::log10(static_cast<double>(pulseWidthNs));
    // Example at 1310 nm with 10 ns: a rise of 5000 gives e = 10 and base 81.7 − 10 = 71.7, so the
    // result is 71.7 − 10·log10(9) ≈ 62.16 dB. With no rise, e − 1 is 0 and base is returned.
    return e - 1 > 0 ? base - 10 * std::log10(e - 1) : base;
}

// A marker's level in dB: the sample there, the start level on sample 0.
double LevelAt(const SampleArray& samples, int32_t marker, uint16_t startLevel) {
    return 0.001 * (marker == 0 ? startLevel : SampleAt(samples, marker));
}

double TypicalAttenuationNear(int wavelengthNm) {
    // The first entry strictly within 4 nm wins, so 1312 nm uses the 1310 nm entry; with no such
    // entry the attenuation is 0.3.
    for (size_t i = 0; i < kWavelengthNm.size(); ++i) {
        if (kWavelengthNm[i] - 4 < wavelengthNm && wavelengthNm < kWavelengthNm[i] + 4) return TypicalAttenuation[i];
    }
    return 0.3;
}

}  // namespace

LineFit FitLine(const TraceSet& set, int32_t start, int32_t end) {
    return FitLine(set.Current().samples, start, end, set.condition.sampleSpacing);
}

double ReturnLoss(const TraceSet& set, int32_t a, int32_t b) {
    return ReturnLossBetween(set.Current().samples, a, b, ShownWavelengthIndex(set.condition),
                             set.condition.pulseWidthNs);
}

uint16_t StartLevel(const SampleArray& samples, double spacing, int wavelengthNm, std::span<const EventRecord> events) {
    const uint16_t peak = *std::max_element(samples.begin(), samples.end());
    int64_t tailSum = 0;
    // Mean of the 1000 samples 15285 to 16284, truncated; the array must hold at least 16285
    // samples.
    for (int i = 15285; i <= 16284; ++i) tailSum += samples[i];
    const auto tail = static_cast<uint16_t>(tailSum / 1000);

    int32_t firstBelow = 8000;  // first sample below 98 % of the peak
    // The search starts at sample 5; when no sample up to 7999 drops below 98 % of the peak,
    // firstBelow stays 8000.
    for (int32_t i = 5; i < 8000; ++i) {
        if (samples[i] < 0.98 * peak) {
            firstBelow = i;
            break;
        }
    }
    // The peak raised by the typical fiber loss up to where the trace leaves it.
    const uint16_t peakLevel =
        TruncateTo<uint16_t>(peak + std::trunc(firstBelow * spacing * TypicalAttenuationNear(wavelengthNm)));

    // The mean of samples 0, 1 and 3 is the level when no event applies.
    uint16_t level = static_cast<uint16_t>((samples[0] + samples[1] + samples[3]) / 3);
    if (!events.empty()) {
        const EventRecord& last = events.back();
        const int32_t e = last.sampleIndex;
        // The last event's cumulative loss, scaled from dB to sample units, is added to the mean
        // of the three samples ending at that event, and this replaces the start mean.
        if (e > 2) {
            const double mean = (SampleAt(samples, e) + SampleAt(samples, e - 1) + SampleAt(samples, e - 2)) / 3.0;
            level = TruncateTo<uint16_t>(last.cumulativeLoss * 1000.0 + mean);
        }
    }
    // A tail below 5000 is raised by a fifth (4000 becomes 4800) and replaces the level when not
    // lower.
    if (tail < 5000) {
        const auto raised = static_cast<uint16_t>(tail * 6 / 5);
        if (raised >= level) level = raised;
    }
    // The start level never exceeds the attenuation-raised peak.
    return std::min(peakLevel, level);
}

double LossBetween(const SampleArray& samples, int32_t a, int32_t b, uint16_t startLevel) {
    // Positive when the level falls from a to b.
    return LevelAt(samples, a, startLevel) - LevelAt(samples, b, startLevel);
}

void MeasureAB(const TraceSet& set, AbResult& result) {
    const TraceRecord& trace = set.Current();
    const SampleArray& samples = trace.samples;
    const double spacing = set.condition.sampleSpacing;
    const double helix = set.condition.helixFactor;
    const int wavelengthIndex = ShownWavelengthIndex(set.condition);
    const int32_t a = set.markerA;
    const int32_t b = set.markerB;

    // Distances in km: spacing (m) × helix factor × samples / 1000; 2000 samples at 0.5 m with a
    // helix factor of 1 give 1 km.
    result.distanceAB = static_cast<float>(spacing * helix * (b - a) / 1000);
    result.distanceA = static_cast<float>(spacing * helix * a / 1000);
    result.distanceB = static_cast<float>(spacing * helix * b / 1000);
    // Markers on the same sample, or a zero spacing or helix factor, zero the four losses and
    // return, so levelA and levelB keep their earlier values.
    if (result.distanceAB == 0) {
        result.lossAB = result.averageLoss = result.eventLoss = result.returnLoss = 0;
        return;
    }

    // The event count is capped at the array's size before it is used as a span length.
    const int count = std::min<int>(trace.eventCount, kEventsPerTrace);
    const uint16_t start = StartLevel(samples, spacing, kWavelengthNm[wavelengthIndex],
                                      std::span<const EventRecord>(trace.events.data(), count));
    result.levelA = LevelAt(samples, a, start);
    result.levelB = LevelAt(samples, b, start);
    result.lossAB = result.levelA - result.levelB;

    // Equal levels give an average loss of 0 without any fit.
    if (result.lossAB == 0) {
        result.averageLoss = 0;
    } else if (a > 0) {
        result.averageLoss = -FitLine(samples, a, b, spacing).slope;
    } else {
        // From the front panel: the start level against the level at B (a 3-sample mean where possible).
        const int32_t levelAtB = b < 4
                                     ? SampleAt(samples, b)
                                     : (SampleAt(samples, b) + SampleAt(samples, b - 1) + SampleAt(samples, b - 2)) / 3;
        // Sample units over km, times 0.001, gives dB/km: start 20000 against 18000 at B over 4 km
        // gives 0.5 dB/km.
        result.averageLoss = (start - levelAtB) / static_cast<double>(result.distanceAB) * 0.001;
    }
    result.eventLoss = EventLossBetween(samples, a, b, spacing, wavelengthIndex);
    // Return loss uses the set's own pulse width and shown wavelength.
    result.returnLoss = ReturnLoss(set, a, b);
}

double AverageLossOf(int32_t a, int32_t b, const SampleArray& samples, double spacing) {
    // Equal markers and a marker past the trace give 0 without a fit.
    if (a == b || a >= kLength || b >= kLength) return 0;
    return -FitLine(samples, a, b, spacing).slope;
}

double EventLossOf(int32_t a, int32_t b, const SampleArray& samples, int wavelengthNm, double spacing) {
    // An unlisted wavelength falls back to the 1310 nm index, both here and in ReturnLossOf.
    return EventLossBetween(samples, a, b, spacing, TableIndexOfNm(wavelengthNm));
}

double ReturnLossOf(int32_t a, int32_t b, const SampleArray& samples, int wavelengthNm, int pulseWidthNs) {
    return ReturnLossBetween(samples, a, b, TableIndexOfNm(wavelengthNm), pulseWidthNs);
}

}  // namespace lumetra
