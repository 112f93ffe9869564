// Both directions of a simulated fiber as trace files, for the tests of the bidirectional analysis.
#pragma once

#include <cstdint>
#include <string>

#include "sim/scenario.h"

namespace lumetra::test {

// The scenario of a JSON file of tests/data/bidir (by file name).
sim::Scenario BidirScenario(const std::string& dataDir, const std::string& fileName);

// Writes the scenario as measured from its front end to pathA and, reversed with the next seed, as
// measured from its far end to pathB.
void WriteSimulatedPair(const sim::Scenario& scenario, uint32_t seed, const std::string& pathA,
                        const std::string& pathB);

// Writes the scenario as one direction to path.
void WriteSimulatedTrace(const sim::Scenario& scenario, uint32_t seed, const std::string& path);

}  // namespace lumetra::test
