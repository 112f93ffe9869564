// lumetra-accuracy: runs the whole analysis over the bundled scenarios of the simulator and
// compares the event table with the ground truth. Per scenario and in total it prints how many true
// events were found within max(5 samples, one pulse length), how many found events were false, and
// the mean absolute error of the loss and the reflectance of the matched events.
//
//   lumetra-accuracy [--seeds N] [--verbose] [SCENARIO...]
//
// Loss errors leave out the fiber end (its row carries no loss); reflectance errors leave out
// reflections whose peak was clipped by the receiver (their height is not on the trace). The
// analysis reports reflectance as a positive return loss, the truth as a negative reflectance.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysisdriver.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace {

using namespace lumetra;

struct Tally {
    int events = 0;
    int found = 0;
    int falseEvents = 0;
    double lossError = 0;
    int lossCount = 0;
    double reflectanceError = 0;
    int reflectanceCount = 0;

    void Add(const Tally& other) {
        events += other.events;
        found += other.found;
        falseEvents += other.falseEvents;
        lossError += other.lossError;
        lossCount += other.lossCount;
        reflectanceError += other.reflectanceError;
        reflectanceCount += other.reflectanceCount;
    }
};

std::string Mean(double sum, int count, const char* format) {
    if (count == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, sum / count);
    return text;
}

// Did the receiver clip the reflection: the backscatter before it plus its peak reach saturation.
bool Clipped(const sim::Scenario& scenario, const sim::SimulatedTrace& trace, const sim::GroundTruthEvent& event) {
    const int before = std::clamp(event.sampleIndex - 1, 0, kSamplesPerTrace - 1);
    return trace.samples[before] * 0.001 + event.peakDb >= scenario.saturationDb - 0.01;
}

Tally Evaluate(const sim::Scenario& scenario, uint32_t seed, CAnalyse& analyse, TraceSet& set, bool verbose) {
    const sim::SimulatedTrace trace = sim::Simulate(scenario, seed);
    sim::FillTraceSet(scenario, trace, set);
    RunAnalysis(set, analyse);
    const TraceRecord& slot = set.Current();
    const int pulse =
        static_cast<int>(scenario.pulseWidthNs * sim::PulseMetresPerNs(scenario.groupIndex) / trace.spacingM + 0.5);
    const int tolerance = std::max(5, pulse);

    // Rows 1.. are found events; row 0 is the start event at the front panel.
    std::vector<bool> used(slot.eventCount, false);
    Tally t;
    for (const sim::GroundTruthEvent& event : trace.events) {
        if (event.kind == sim::SimEventKind::echo || event.sampleIndex >= kSamplesPerTrace) continue;
        ++t.events;
        int best = -1;
        for (int k = 1; k < slot.eventCount; ++k) {
            const int distance = std::abs(slot.events[k].sampleIndex - event.sampleIndex);
            if (!used[k] && distance <= tolerance &&
                (best < 0 || distance < std::abs(slot.events[best].sampleIndex - event.sampleIndex)))
                best = k;
        }
        if (best < 0) {
            if (verbose) {
                std::printf("    seed %u: missed %s at %d (%.3f dB)\n", seed,
                            std::string(sim::KindName(event.kind)).c_str(), event.sampleIndex, event.lossDb);
            }
            continue;
        }
        used[best] = true;
        ++t.found;
        const EventRecord& row = slot.events[best];
        if (event.kind != sim::SimEventKind::end) {
            t.lossError += std::fabs(row.loss - event.lossDb);
            ++t.lossCount;
        }
        if (event.reflectanceDb != 0 && !Clipped(scenario, trace, event)) {
            t.reflectanceError += std::fabs(row.reflectance + event.reflectanceDb);
            ++t.reflectanceCount;
        }
        if (verbose) {
            std::printf("    seed %u: %s at %d found at %d, loss %.3f (true %.3f), reflectance %.2f (true %.2f)\n",
                        seed, std::string(sim::KindName(event.kind)).c_str(), event.sampleIndex, row.sampleIndex,
                        row.loss, event.lossDb, row.reflectance, -event.reflectanceDb);
        }
    }
    for (int k = 1; k < slot.eventCount; ++k) {
        if (used[k]) continue;
        ++t.falseEvents;
        if (verbose)
            std::printf("    seed %u: false event at %d (loss %.3f)\n", seed, slot.events[k].sampleIndex,
                        slot.events[k].loss);
    }
    return t;
}

void PrintLine(const std::string& name, const Tally& t) {
    std::printf("%-32s %6d %6d %6d %9s %9s\n", name.c_str(), t.events, t.found, t.falseEvents,
                Mean(t.lossError, t.lossCount, "%.3f").c_str(),
                Mean(t.reflectanceError, t.reflectanceCount, "%.2f").c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 5;
    bool verbose = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seeds" && i + 1 < argc) {
            seeds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: lumetra-accuracy [--seeds N] [--verbose] [SCENARIO...]\n");
            return 2;
        } else {
            names.push_back(arg);
        }
    }
    if (names.empty()) {
        for (const sim::NamedScenario& named : sim::ScenarioLibrary()) names.emplace_back(named.name);
    }

    auto analyse = std::make_unique<CAnalyse>();
    auto set = std::make_unique<TraceSet>();
    std::printf("%-32s %6s %6s %6s %9s %9s\n", "scenario", "events", "found", "false", "loss MAE", "refl MAE");
    Tally total;
    for (const std::string& name : names) {
        sim::Scenario scenario;
        std::string error;
        if (!sim::LoadScenario(name, scenario, error)) {
            std::fprintf(stderr, "lumetra-accuracy: %s\n", error.c_str());
            return 1;
        }
        Tally sum;
        for (int seed = 1; seed <= seeds; ++seed) {
            sum.Add(Evaluate(scenario, static_cast<uint32_t>(seed), *analyse, *set, verbose));
        }
        PrintLine(name, sum);
        total.Add(sum);
    }
    PrintLine("total (" + std::to_string(seeds) + " seeds each)", total);
    return 0;
}
