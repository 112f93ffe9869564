// The whole analysis of one trace by each engine, as the "Analyse" command runs it: a metro span
// (range index 5), an unrepeatered span (range index 9, 20 us pulse), and slot 0 of our demo file
// and of every shared real instrument file (LUMETRA_CORPUS_DIR, when set). Names end in /standard
// or /enhanced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysisengine.h"
#include "files/fileflow.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace {

namespace fs = std::filesystem;

using lumetra::AnalysisEngine;

// Every iteration reuses the same set and the same CAnalyse, both created before the timed loop,
// so neither allocation is timed; DoNotOptimize keeps the current trace's event count live so the
// analysis cannot be dropped.
void AnalyseSet(benchmark::State& state, lumetra::TraceSet& set, AnalysisEngine engine) {
    auto analyse = std::make_unique<lumetra::CAnalyse>();
    for (auto _ : state) {
        lumetra::RunAnalysisWith(engine, set, *analyse);
        benchmark::DoNotOptimize(set.Current().eventCount);
    }
    // Reports the event count left by the last iteration as the "events" counter.
    state.counters["events"] = set.Current().eventCount;
}

// When the named scenario fails to load, the benchmark is skipped with the loader's message and
// returns before any timing.
void AnalyseScenario(benchmark::State& state, const char* name, AnalysisEngine engine) {
    lumetra::sim::Scenario scenario;
    std::string error;
    if (!lumetra::sim::LoadScenario(name, scenario, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto set = std::make_unique<lumetra::TraceSet>();
    // Simulates with the scenario's stored seed rather than a fresh one, then fills a
    // heap-allocated set from the result.
    lumetra::sim::FillTraceSet(scenario, lumetra::sim::Simulate(scenario, scenario.seed), *set);
    AnalyseSet(state, *set, engine);
}

// Loads the file into a fresh set; when the load does not report Replaced(), the case is skipped
// as "unreadable".
void AnalyseFile(benchmark::State& state, const std::string& path, AnalysisEngine engine) {
    auto set = std::make_unique<lumetra::TraceSet>();
    lumetra::FileWorkspace work{lumetra::TextSettings{}};
    if (!lumetra::LoadTraceFile(*set, path, work).Replaced()) {
        state.SkipWithError("unreadable");
        return;
    }
    AnalyseSet(state, *set, engine);
}

// Four fixed cases, each scenario name paired with both engines; BENCHMARK_CAPTURE passes the name
// and the engine after the State argument.
BENCHMARK_CAPTURE(AnalyseScenario, Range5 / standard, "r5-metro-1490-320ns", AnalysisEngine::kStandard)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalyseScenario, Range5 / enhanced, "r5-metro-1490-320ns", AnalysisEngine::kEnhanced)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalyseScenario, Range9 / standard, "r9-submarine-1550-20us", AnalysisEngine::kStandard)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalyseScenario, Range9 / enhanced, "r9-submarine-1550-20us", AnalysisEngine::kEnhanced)
    ->Unit(benchmark::kMillisecond);

// One AnalyseFile case per trace file, registered before main runs the benchmarks.
bool RegisterFiles() {
    // The demo file always comes first; corpus files are appended after sorting, because
    // directory_iterator yields entries in an unspecified order.
    std::vector<fs::path> files{fs::path(LUMETRA_SOURCE_DIR) / "demo" / "demo-1310.sor"};
    // If the variable is unset or does not name a directory, only the demo file is benchmarked.
    if (const char* corpus = std::getenv("LUMETRA_CORPUS_DIR"); corpus && fs::is_directory(corpus)) {
        std::vector<fs::path> real;
        for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
            // The comparison is exact, so a file ending in ".SOR" is skipped.
            if (entry.path().extension() == ".sor") real.push_back(entry.path());
        }
        std::sort(real.begin(), real.end());
        files.insert(files.end(), real.begin(), real.end());
    }
    for (const fs::path& file : files) {
        for (const AnalysisEngine engine : {AnalysisEngine::kStandard, AnalysisEngine::kEnhanced}) {
            // For the demo file this gives "AnalyseFile/demo-1310.sor/" followed by the engine's
            // name.
            const std::string name =
                "AnalyseFile/" + file.filename().string() + "/" + std::string(lumetra::EngineName(engine));
            benchmark::RegisterBenchmark(name.c_str(), AnalyseFile, file.string(), engine)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}
// The namespace-scope initialiser runs RegisterFiles during static initialisation, before main;
// the value itself is never read.
const bool kFilesRegistered = RegisterFiles();

}  // namespace
