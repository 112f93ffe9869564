// Traces for the robustness sweeps of the analysis: degenerate and random traces, and simulated
// traces with random settings and events packed close together.
#pragma once

#include <string>
#include <vector>

#include "model/traceset.h"

namespace lumetra::test {

struct TraceCase {
    std::string name;
    SampleArray samples{};
};

// Constant, spike, saturated, ramp, square, cliff, noise, random-walk and spiked-fiber traces.
std::vector<TraceCase> DegenerateTraces();

// Simulated traces with random settings and events, including events packed close together.
std::vector<TraceCase> RandomSimulatedTraces(int count);

}  // namespace lumetra::test
