// The whole analysis of one trace, as the "Analyse" command runs it: the general path on a metro span
// (range index 5), the long-pulse path on an unrepeatered span (range index 9, 20 us pulse), and
// slot 0 of our demo file and of every shared real instrument file (LUMETRA_CORPUS_DIR, when set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysisdriver.h"
#include "files/fileflow.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace {

namespace fs = std::filesystem;

void AnalyseSet(benchmark::State& state, lumetra::TraceSet& set) {
    auto analyse = std::make_unique<lumetra::CAnalyse>();
    for (auto _ : state) {
        lumetra::RunAnalysis(set, *analyse);
        benchmark::DoNotOptimize(set.Current().eventCount);
    }
    state.counters["events"] = set.Current().eventCount;
}

void AnalyseScenario(benchmark::State& state, const char* name) {
    lumetra::sim::Scenario scenario;
    std::string error;
    if (!lumetra::sim::LoadScenario(name, scenario, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto set = std::make_unique<lumetra::TraceSet>();
    lumetra::sim::FillTraceSet(scenario, lumetra::sim::Simulate(scenario, scenario.seed), *set);
    AnalyseSet(state, *set);
}

void AnalyseFile(benchmark::State& state, const std::string& path) {
    auto set = std::make_unique<lumetra::TraceSet>();
    lumetra::FileWorkspace work{lumetra::TextSettings{}};
    if (!lumetra::LoadTraceFile(*set, path, work).Replaced()) {
        state.SkipWithError("unreadable");
        return;
    }
    AnalyseSet(state, *set);
}

void AnalyseGeneralPathRange5(benchmark::State& state) {
    AnalyseScenario(state, "r5-metro-1490-320ns");
}
BENCHMARK(AnalyseGeneralPathRange5)->Unit(benchmark::kMillisecond);

void AnalyseLongPulsePathRange9(benchmark::State& state) {
    AnalyseScenario(state, "r9-submarine-1550-20us");
}
BENCHMARK(AnalyseLongPulsePathRange9)->Unit(benchmark::kMillisecond);

// One AnalyseFile case per trace file, registered before main runs the benchmarks.
bool RegisterFiles() {
    std::vector<fs::path> files{fs::path(LUMETRA_SOURCE_DIR) / "demo" / "demo-1310.sor"};
    if (const char* corpus = std::getenv("LUMETRA_CORPUS_DIR"); corpus && fs::is_directory(corpus)) {
        std::vector<fs::path> real;
        for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
            if (entry.path().extension() == ".sor") real.push_back(entry.path());
        }
        std::sort(real.begin(), real.end());
        files.insert(files.end(), real.begin(), real.end());
    }
    for (const fs::path& file : files) {
        benchmark::RegisterBenchmark(("AnalyseFile/" + file.filename().string()).c_str(), AnalyseFile, file.string())
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}
const bool kFilesRegistered = RegisterFiles();

}  // namespace
