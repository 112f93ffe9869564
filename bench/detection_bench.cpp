// One detection run on a typical trace: a 14 km metro span at 1490 nm with splices, a connector and
// a reflective end, on the general path.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analysis/canalyse.h"
#include "sim/scenariolibrary.h"
#include "sim/simulator.h"

namespace {

void DetectEventsOnATypicalTrace(benchmark::State& state) {
    lumetra::sim::Scenario scenario;
    std::string error;
    if (!lumetra::sim::LoadScenario("r5-metro-1490-320ns", scenario, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const lumetra::sim::SimulatedTrace trace = lumetra::sim::Simulate(scenario, scenario.seed);
    const lumetra::AnalysisInputs inputs =
        lumetra::AcquisitionInputs(trace.spacingM, trace.rangeIndex, trace.pulseWidthNs, trace.wavelengthIndex);
    auto analyse = std::make_unique<lumetra::CAnalyse>();
    for (auto _ : state) {
        analyse->Reset(inputs, trace.samples);
        analyse->DetectEvents(1);
        benchmark::DoNotOptimize(analyse->reflectiveCount);
    }
}
BENCHMARK(DetectEventsOnATypicalTrace)->Unit(benchmark::kMicrosecond);

}  // namespace
