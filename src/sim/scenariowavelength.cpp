/*
 * Derives the scenario's fiber at another wavelength and simulates it at several wavelengths into
 * one TraceSet. ScenarioAtWavelength copies the scenario, replaces the group index and attenuation
 * with the wavelength's defaults, and scales bend losses. SimulateWavelengthGroup simulates each
 * derived scenario, fills a one-slot set with it, and copies that slot and its group-index entry
 * into the group.
 */
#include "sim/scenariowavelength.h"

#include <algorithm>
#include <cmath>

#include "model/conversions.h"
#include "model/tables.h"
#include "sim/simulatedset.h"
#include "sim/simulator.h"

namespace lumetra::sim {

// Shorter wavelengths shrink the loss by the same rule: going from 1550 to 1310 nm divides it by
// exp(240/130), about 6.3.
double BendLossDb(double lossDb, int fromNm, int toNm) {
    return lossDb * std::exp((toNm - fromNm) / kBendGrowthNm);
}

Scenario ScenarioAtWavelength(const Scenario& scenario, uint16_t wavelengthNm) {
    Scenario at = scenario;
    at.name = scenario.name + "-" + std::to_string(wavelengthNm);
    at.wavelengthNm = wavelengthNm;
    // The group index and attenuation given in the scenario are replaced, not kept; bend losses
    // are capped at 40 dB, the highest lossDb ParseEvent accepts.
    const int index = WavelengthIndexOf(wavelengthNm * 10u);
    at.groupIndex = index == 6 ? 1.468 : 1.46;
    at.attenuationDbPerKm = TypicalAttenuation[static_cast<size_t>(index)];
    for (SimEvent& event : at.events) {
        if (event.kind == SimEventKind::bend)
            event.lossDb = std::min(40.0, BendLossDb(event.lossDb, scenario.wavelengthNm, wavelengthNm));
    }
    return at;
}

// Slot 0 brings the whole set, so condition, supplier and comment come from the first wavelength;
// later ones copy only their slot and group-index entry. Wavelengths past kSlotCount are ignored,
// and FillTraceSet resets the reused set each time.
std::unique_ptr<TraceSet> SimulateWavelengthGroup(const Scenario& scenario, std::span<const uint16_t> wavelengthsNm,
                                                  uint32_t seed) {
    auto group = std::make_unique<TraceSet>();
    auto one = std::make_unique<TraceSet>();
    const size_t count = std::min<size_t>(wavelengthsNm.size(), kSlotCount);
    for (size_t k = 0; k < count; ++k) {
        const Scenario at = ScenarioAtWavelength(scenario, wavelengthsNm[k]);
        FillTraceSet(at, Simulate(at, seed + static_cast<uint32_t>(k)), *one);
        if (k == 0) {
            *group = *one;
        } else {
            group->slots[k] = one->slots[0];
            group->groupIndexTable[static_cast<size_t>(one->slots[0].wavelengthIndex)] =
                one->groupIndexTable[static_cast<size_t>(one->slots[0].wavelengthIndex)];
        }
    }
    group->traceCount = static_cast<uint16_t>(count);
    return group;
}

}  // namespace lumetra::sim
