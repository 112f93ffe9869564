// A simulated OTDR measurement: acquisition settings, the fiber and its events. Scenarios are read
// from JSON (docs/simulator.md describes the format) or taken from the bundled library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra::sim {

enum class SimEventKind { connector, splice, bend, gain, end, echo };

std::string_view KindName(SimEventKind kind);

struct SimEvent {
    SimEventKind kind = SimEventKind::splice;
    double positionKm = 0;
    double lossDb = 0;                    // a gain is written as a positive gainDb and stored negative here
    std::optional<double> reflectanceDb;  // negative dB; none for a non-reflective event
    // How much higher the backscatter of the fiber after the event lies than before it, in dB as the
    // trace shows it: a measurement from this end sees lossDb - backscatterStepDb, one from the
    // other end lossDb + backscatterStepDb.
    double backscatterStepDb = 0;
};

struct Scenario {
    std::string name;
    std::string description;
    uint16_t rangeIndex = 4;
    uint16_t pulseWidthNs = 100;
    uint16_t wavelengthNm = 1550;
    double groupIndex = 1.468;
    double fiberLengthKm = 1;
    double attenuationDbPerKm = 0.19;
    double launchLevelDb = 45;    // backscatter level at the front panel
    double noiseFloorDb = 3;      // mean level of the noise floor
    double noiseDb = 0.4;         // spread of the noise floor in dB (one standard deviation upwards)
    double signalNoiseDb = 0.01;  // fluctuation of the backscatter itself (coherent noise), dB rms
    double saturationDb = 57;     // the receiver clips above this level
    std::optional<double> frontReflectanceDb = -45.0;
    // Time constant of the receiver's one-pole filter; none: a tenth of the pulse, at least 0.7 samples.
    std::optional<double> receiverNs;
    // Detector recovery: the part of the power above saturation a tail holds, and its time constant.
    double recoveryFraction = 1e-4;
    double recoveryNs = 50;
    // Points the instrument takes before its front panel, at the receiver's lowest reading; event
    // positions still count from the front panel.
    double frontPanelOffsetKm = 0;
    uint32_t seed = 1;
    std::string supplier = "QUARLO";  // the own brand; another name writes files like another vendor's
    std::vector<SimEvent> events;     // in increasing position; the fiber end is one of them
};

// The same fiber measured from its other end: every event at fiberLengthKm - positionKm, in reverse
// order, with its backscatter step turned round; echoes (ghosts of one direction) are left out.
Scenario ReversedScenario(const Scenario& scenario);

// Reads a scenario from JSON text. On failure returns false and says why in `error`.
bool ParseScenario(std::string_view json, Scenario& scenario, std::string& error);

}  // namespace lumetra::sim
