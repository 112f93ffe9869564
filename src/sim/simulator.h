// The OTDR trace simulator: turns a scenario into the 16,384 samples of a trace in the program's
// encoding (0.001 dB per unit, larger = more power) and the list of events it contains.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/traceset.h"
#include "sim/scenario.h"

namespace lumetra::sim {

struct GroundTruthEvent {
    SimEventKind kind = SimEventKind::splice;
    double positionKm = 0;
    int sampleIndex = 0;           // nearest sample to the position
    double lossDb = 0;             // negative for a gain; the fiber's own loss, whatever the backscatter does
    double backscatterStepDb = 0;  // the trace shows lossDb - backscatterStepDb from this end
    double reflectanceDb = 0;      // 0 for a non-reflective event
    double peakDb = 0;             // height of the reflection over the backscatter before clipping
};

struct SimulatedTrace {
    SampleArray samples{};
    double spacingM = 0;
    uint16_t rangeIndex = 0;
    uint16_t pulseWidthNs = 0;
    uint16_t wavelengthIndex = 0;
    uint32_t groupIndex = 0;  // index x 100,000
    std::vector<GroundTruthEvent> events;
};

// Metres of fiber per ns of pulse (light travels there and back).
double PulseMetresPerNs(double groupIndex);

SimulatedTrace Simulate(const Scenario& scenario, uint32_t seed);

// The ground truth as JSON text: the settings and every event with its sample index.
std::string GroundTruthJson(const Scenario& scenario, const SimulatedTrace& trace, uint32_t seed);

}  // namespace lumetra::sim
