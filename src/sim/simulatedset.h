// A simulated trace as a trace set of one slot, ready for the SR-4731 writer.
#pragma once

#include "model/traceset.h"
#include "sim/simulator.h"

namespace lumetra::sim {

// The time stamp of every simulated file (2024-01-01 00:00 UTC), so that a seed gives the same file.
inline constexpr int64_t kSimulatedAcquiredAt = 1704067200;

// Replaces the set by the one simulated trace: samples, spacing, group index, test condition,
// supplier, and the scenario's name as the fiber comment. No events are set.
void FillTraceSet(const Scenario& scenario, const SimulatedTrace& trace, TraceSet& set);

}  // namespace lumetra::sim
