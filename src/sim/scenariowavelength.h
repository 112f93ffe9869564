// One fiber measured at several wavelengths: the scenario's fiber at another wavelength, where its
// attenuation is the typical one of that wavelength and its bends lose more the longer the
// wavelength, while splices and connectors lose the same.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "model/traceset.h"
#include "sim/scenario.h"

namespace lumetra::sim {

// Wavelength over which a bend's loss grows by the factor e: a bend of 0.1 dB at 1310 nm loses
// about 0.6 dB at 1550 nm and 1.1 dB at 1625 nm, as macrobends of small radius do.
inline constexpr double kBendGrowthNm = 130;

// A bend's loss at toNm when it loses lossDb at fromNm.
double BendLossDb(double lossDb, int fromNm, int toNm);

// The scenario at another wavelength, named "<name>-<nm>"; its bends' losses follow BendLossDb
// from the scenario's own wavelength.
Scenario ScenarioAtWavelength(const Scenario& scenario, uint16_t wavelengthNm);

// The scenario simulated at each wavelength (at most four) into one trace set, slot k holding
// wavelengthsNm[k] simulated with seed + k; no events are set.
std::unique_ptr<TraceSet> SimulateWavelengthGroup(const Scenario& scenario, std::span<const uint16_t> wavelengthsNm,
                                                  uint32_t seed);

}  // namespace lumetra::sim
