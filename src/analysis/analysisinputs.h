// The values of the current trace that every analysis stage reads, prepared by the analysis driver
// before each run from the trace set: spacing, acquisition settings, fiber lengths and thresholds.
#pragma once

#include <algorithm>
#include <cstdint>

#include "analysis/stagemath.h"
#include "model/tables.h"
#include "model/traceset.h"

namespace lumetra {

struct AnalysisInputs {
    double spacing = 1;  // metres per sample of the current trace
    int16_t rangeIndex = 0;
    int16_t pulseWidthNs = 0;
    int16_t wavelengthIndex = 6;
    double helixFactor = 1;    // cable helix factor: distances are index x spacing x helixFactor
    int launchSamples = 0;     // end of the launch fiber; 0 for none
    int receiveSamples = 0;    // length of the receive fiber; 0 for none
    double backscatterDb = 0;  // the instrument's backscatter coefficient for 1 ns, dB; 0 for unknown
    AnalysisThresholds thresholds;

    // Range index 0 with a 3 or 5 ns pulse takes the short-range path.
    bool ShortRange() const { return rangeIndex == 0 && pulseWidthNs < 10; }
    // TypicalAttenuation of the wavelength in dB/km (the 1550 nm value for an index outside 0..11).
    double Typical() const {
        const bool known = wavelengthIndex >= 0 && wavelengthIndex < static_cast<int>(TypicalAttenuation.size());
        return TypicalAttenuation[known ? wavelengthIndex : 6];
    }
    // Expected backscatter decline per sample, in sample units.
    double SlopePerSample() const { return spacing * Typical(); }
    // Pulse length in samples, rounded: truncate(pulse x 0.1 / spacing + 0.5); 0 for the shortest pulses.
    int PulseLengthSamples() const { return Trunc(pulseWidthNs * 0.1 / spacing + 0.5); }
    // Pulse length in samples, at least 1.
    int PulseSamples() const { return std::max(1, PulseLengthSamples()); }
};

// The inputs of a run with the acquisition settings, no launch or receive fiber, helix factor 1 and the
// default thresholds.
inline AnalysisInputs AcquisitionInputs(double spacing, int rangeIndex, int pulseWidthNs, int wavelengthIndex) {
    AnalysisInputs in;
    in.spacing = spacing;
    in.rangeIndex = static_cast<int16_t>(rangeIndex);
    in.pulseWidthNs = static_cast<int16_t>(pulseWidthNs);
    in.wavelengthIndex = static_cast<int16_t>(wavelengthIndex);
    return in;
}

}  // namespace lumetra
