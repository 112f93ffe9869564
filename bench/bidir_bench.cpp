// A bidirectional pair analysed and averaged, against the two analyses it needs: both directions of
// the gainer scenario (tests/data/bidir) as files, loaded and analysed by two sessions, and loaded
// and averaged by one session's AnalyseBidirectional.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "session/session.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace {

namespace fs = std::filesystem;
using namespace lumetra;

// Both directions written once into a folder of the process.
struct PairFiles {
    // a holds the scenario as loaded, b its reversed form, both in the same per-process folder.
    std::string a;
    std::string b;
    // Stays false unless the scenario loads and both files are written; each benchmark skips when
    // it is false.
    bool ok = false;

    PairFiles() {
        // The process id in the folder name keeps concurrent runs from writing the same files.
        const fs::path folder = fs::temp_directory_path() / ("lumetra-bidir-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        a = (folder / "a.sor").string();
        b = (folder / "b.sor").string();
        sim::Scenario scenario;
        std::string error;
        if (!sim::LoadScenario(LUMETRA_SOURCE_DIR "/tests/data/bidir/gainer-1550.json", scenario, error)) return;
        // a uses seed 1 and b seed 2; because of &&, b is not written when a fails.
        ok = Write(scenario, 1, a) && Write(sim::ReversedScenario(scenario), 2, b);
    }
    // Removes the whole folder; the error_code overload keeps a failed removal from throwing out
    // of the destructor.
    ~PairFiles() {
        std::error_code error;
        fs::remove_all(fs::path(a).parent_path(), error);
    }
    // Simulates the scenario, hands the set to a files session and saves it; success means Save
    // listed at least one written path.
    static bool Write(const sim::Scenario& scenario, uint32_t seed, const std::string& path) {
        auto set = std::make_unique<TraceSet>();
        sim::FillTraceSet(scenario, sim::Simulate(scenario, seed), *set);
        Session session(TextSettings{}, std::move(set), SessionKind::kFiles);
        return !session.Save(path).written.empty();
    }
};

// A function-local static, so the pair is written once on first use and removed at program exit.
const PairFiles& Files() {
    static const PairFiles files;
    return files;
}

// Each iteration builds two fresh sessions, each loading and analysing one direction, and sums
// their event counts.
void BM_TwoAnalyses(benchmark::State& state) {
    if (!Files().ok) return state.SkipWithError("cannot write the pair");
    int events = 0;
    for (auto _ : state) {
        // Reset per iteration, so the counter holds the last iteration's total, not a running sum.
        events = 0;
        for (const std::string& path : {Files().a, Files().b}) {
            Session session(TextSettings{}, SessionKind::kFiles);
            session.Load(path);
            session.Analyse();
            events += session.Traces().Current().eventCount;
        }
    }
    state.counters["events"] = events;
}
BENCHMARK(BM_TwoAnalyses)->Unit(benchmark::kMillisecond);

void BM_PairAnalysedAndAveraged(benchmark::State& state) {
    if (!Files().ok) return state.SkipWithError("cannot write the pair");
    for (auto _ : state) {
        Session session(TextSettings{}, SessionKind::kFiles);
        session.Load(Files().a);
        session.AnalyseBidirectional(Files().b);
        benchmark::DoNotOptimize(session.Bidirectional());
    }
    // One more untimed run after the loop supplies the row counter; it is 0 when Bidirectional()
    // returns null.
    Session session(TextSettings{}, SessionKind::kFiles);
    session.Load(Files().a);
    session.AnalyseBidirectional(Files().b);
    state.counters["rows"] = session.Bidirectional() ? static_cast<double>(session.Bidirectional()->events.size()) : 0;
}
BENCHMARK(BM_PairAnalysedAndAveraged)->Unit(benchmark::kMillisecond);

}  // namespace
