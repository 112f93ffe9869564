// Traces for the analysis tests: simulated scenarios as trace sets, and hand-made fiber traces with
// the analysis object prepared on them.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "analysis/canalyse.h"
#include "model/traceset.h"
#include "sim/scenario.h"
#include "sim/simulator.h"

namespace lumetra::test {

// A bundled scenario by name (the test fails when it is missing).
sim::Scenario NamedScenario(const std::string& name);

// The scenario simulated with the seed, as a one-slot set; `truth` receives the simulated trace.
std::unique_ptr<TraceSet> SimulatedSet(const sim::Scenario& scenario, uint32_t seed,
                                       sim::SimulatedTrace* truth = nullptr);

// A step of a hand-made trace: from `at` on the level changes by `db` (negative for a loss).
struct LevelStep {
    int at;
    double db;
};

// A fiber trace: `startDb` at index 0 declining with `dbPerKm` at `spacing` metres per sample, with
// the steps, down to the floor (`floorDb`) from `endAt` on.
SampleArray FiberTrace(double startDb, double dbPerKm, double spacing, int endAt, double floorDb,
                       std::initializer_list<LevelStep> steps = {});

// An analysis object that has run the refinement on the trace (1550 nm, automatic mode), so that the
// measurement finds its working state; AnalysisEventList is then set to the given entries (raw words).
std::unique_ptr<CAnalyse> PreparedAnalysis(const SampleArray& samples, double spacing, int16_t range, int16_t pulseNs,
                                           std::initializer_list<uint16_t> entries);

}  // namespace lumetra::test
