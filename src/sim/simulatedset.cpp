/*
 * Builds a one-slot TraceSet from a simulated trace, starting from a default set so nothing from
 * an earlier fill remains. SimulateWavelengthGroup relies on this when it reuses one set. The set
 * counts as the own supplier's only when the supplier is exactly "QUARLO".
 */
#include "sim/simulatedset.h"

namespace lumetra::sim {

void FillTraceSet(const Scenario& scenario, const SimulatedTrace& trace, TraceSet& set) {
    set = TraceSet{};
    set.traceCount = 1;
    set.sorLoaded = true;
    set.ownSupplier = scenario.supplier == "QUARLO";
    set.supplier.supplierName = scenario.supplier;
    set.supplier.softwareRevision = "simulated";
    set.condition.wavelengthIndex = trace.wavelengthIndex;
    set.condition.rangeIndex = trace.rangeIndex;
    set.condition.pulseWidthNs = trace.pulseWidthNs;
    set.condition.sampleSpacing = trace.spacingM;
    // The trace's group index is scaled by 100000, so 146800 is stored as 1.468.
    set.groupIndexTable[trace.wavelengthIndex] = static_cast<float>(trace.groupIndex * 0.00001);

    TraceRecord& slot = set.slots[0];
    slot.samples = trace.samples;
    slot.wavelengthIndex = static_cast<int16_t>(trace.wavelengthIndex);
    slot.groupIndex = trace.groupIndex;
    slot.sampleSpacing = trace.spacingM;
    slot.acquiredAt = kSimulatedAcquiredAt;
    slot.fiber.comment = "Simulated: " + scenario.name;
}

}  // namespace lumetra::sim
