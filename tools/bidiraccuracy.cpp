// lumetra-bidir-accuracy: simulates both directions of fibers whose sections backscatter
// differently, runs the bidirectional analysis as `lumetra-cli bidir` does and compares the loss of
// every true splice and connector, as measured from each end alone and as their mean, with the
// ground truth. Prints per scenario and in total: the events found from both ends, from one end and
// not at all, and the mean absolute loss error from A, from B and of the mean, over all found events
// and over those where each direction alone errs by 0.1 dB or more.
//
//   lumetra-bidir-accuracy [--seeds N] SCENARIO.json...
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "session/session.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace {

using namespace lumetra;

struct Tally {
    int events = 0, both = 0, oneSided = 0;
    double errorA = 0, errorB = 0, errorMean = 0;
    int hard = 0;  // found from both ends, each alone off by >= 0.1 dB
    double hardErrorA = 0, hardErrorB = 0, hardErrorMean = 0;

    void Add(const Tally& o) {
        events += o.events, both += o.both, oneSided += o.oneSided;
        errorA += o.errorA, errorB += o.errorB, errorMean += o.errorMean;
        hard += o.hard, hardErrorA += o.hardErrorA, hardErrorB += o.hardErrorB, hardErrorMean += o.hardErrorMean;
    }
    void Print(const std::string& name) const {
        const auto mean = [](double sum, int n) { return n ? sum / n : 0.0; };
        std::printf("%-22s %4d %5d %5d | %6.3f %6.3f %6.3f | %4d %6.3f %6.3f %6.3f\n", name.c_str(), events, both,
                    oneSided, mean(errorA, both), mean(errorB, both), mean(errorMean, both), hard,
                    mean(hardErrorA, hard), mean(hardErrorB, hard), mean(hardErrorMean, hard));
    }
};

bool Save(const sim::Scenario& scenario, uint32_t seed, const std::string& path) {
    auto set = std::make_unique<TraceSet>();
    sim::FillTraceSet(scenario, sim::Simulate(scenario, seed), *set);
    Session session(TextSettings{}, std::move(set), SessionKind::kFiles);
    return !session.Save(path).written.empty();
}

Tally Evaluate(const sim::Scenario& scenario, uint32_t seed, const std::filesystem::path& folder) {
    Tally tally;
    const std::string pathA = (folder / "a.sor").string();
    const std::string pathB = (folder / "b.sor").string();
    if (!Save(scenario, seed, pathA) || !Save(sim::ReversedScenario(scenario), seed + 1, pathB)) {
        std::fprintf(stderr, "cannot write the traces into %s\n", folder.c_str());
        std::exit(1);
    }
    Session session(TextSettings{}, SessionKind::kFiles);
    session.Load(pathA);
    const SessionOutcome outcome = session.AnalyseBidirectional(pathB);
    const BidirResult* result = session.Bidirectional();
    for (const sim::SimEvent& truth : scenario.events) {
        if (truth.kind != sim::SimEventKind::splice && truth.kind != sim::SimEventKind::connector) continue;
        ++tally.events;
        if (!result) continue;
        const BidirEvent* found = nullptr;
        for (const BidirEvent& event : result->events) {
            const double distance = std::fabs(event.positionKm - truth.positionKm);
            if (distance <= result->toleranceKm &&
                (!found || distance < std::fabs(found->positionKm - truth.positionKm)))
                found = &event;
        }
        if (!found || !found->lossDb.Mean()) continue;
        if (!found->lossDb.aToB || !found->lossDb.bToA) {
            ++tally.oneSided;
            continue;
        }
        ++tally.both;
        const double errorA = std::fabs(*found->lossDb.aToB - truth.lossDb);
        const double errorB = std::fabs(*found->lossDb.bToA - truth.lossDb);
        const double errorMean = std::fabs(*found->lossDb.Mean() - truth.lossDb);
        tally.errorA += errorA, tally.errorB += errorB, tally.errorMean += errorMean;
        if (errorA >= 0.1 && errorB >= 0.1) {
            ++tally.hard;
            tally.hardErrorA += errorA, tally.hardErrorB += errorB, tally.hardErrorMean += errorMean;
        }
    }
    if (outcome.refused) std::fprintf(stderr, "%s seed %u: refused\n", scenario.name.c_str(), seed);
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 5;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seeds" && i + 1 < argc)
            seeds = std::max(1, std::atoi(argv[++i]));
        else
            files.push_back(arg);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: lumetra-bidir-accuracy [--seeds N] SCENARIO.json...\n");
        return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumetra-bidir-accuracy-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("%-22s %4s %5s %5s | %6s %6s %6s | %4s %6s %6s %6s\n", "scenario", "true", "both", "one", "errA",
                "errB", "errAvg", "hard", "errA", "errB", "errAvg");
    Tally total;
    for (const std::string& file : files) {
        sim::Scenario scenario;
        std::string error;
        if (!sim::LoadScenario(file, scenario, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        Tally tally;
        for (int s = 0; s < seeds; ++s) tally.Add(Evaluate(scenario, scenario.seed + 2 * s, folder));
        tally.Print(scenario.name);
        total.Add(tally);
    }
    total.Print("total");
    std::filesystem::remove_all(folder);
    return 0;
}
