// The whole analysis of one trace, as the "Analyse" command runs it: the general path on a metro span
// (range index 5) and the long-pulse path on an unrepeatered span (range index 9, 20 us pulse).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analysis/analysisdriver.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace {

void AnalyseScenario(benchmark::State& state, const char* name) {
    lumetra::sim::Scenario scenario;
    std::string error;
    if (!lumetra::sim::LoadScenario(name, scenario, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto set = std::make_unique<lumetra::TraceSet>();
    lumetra::sim::FillTraceSet(scenario, lumetra::sim::Simulate(scenario, scenario.seed), *set);
    auto analyse = std::make_unique<lumetra::CAnalyse>();
    for (auto _ : state) {
        lumetra::RunAnalysis(*set, *analyse);
        benchmark::DoNotOptimize(set->Current().eventCount);
    }
    state.counters["events"] = set->Current().eventCount;
}

void AnalyseGeneralPathRange5(benchmark::State& state) {
    AnalyseScenario(state, "r5-metro-1490-320ns");
}
BENCHMARK(AnalyseGeneralPathRange5)->Unit(benchmark::kMillisecond);

void AnalyseLongPulsePathRange9(benchmark::State& state) {
    AnalyseScenario(state, "r9-submarine-1550-20us");
}
BENCHMARK(AnalyseLongPulsePathRange9)->Unit(benchmark::kMillisecond);

}  // namespace
