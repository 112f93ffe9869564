// The simulated half of lumetra-accuracy: every scenario at both level scales and every seed, each
// engine's table matched against the ground truth within max(5 samples, one pulse length).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"
#include "tools/accuracy.h"

namespace lumetra::accuracy {
namespace {

// The scenario as another supplier's instrument scales it: every level 17 dB higher (launch near
// 62 dB, floor near 20 dB), the receiver clipping at the top of the sample range.
sim::Scenario OtherSupplierScale(sim::Scenario scenario) {
    constexpr double kRaiseDb = 17;
    scenario.launchLevelDb += kRaiseDb;
    scenario.noiseFloorDb += kRaiseDb;
    scenario.saturationDb = std::min(scenario.saturationDb + kRaiseDb, 65.5);
    scenario.supplier = "OTDR Systems";
    return scenario;
}

bool MustSee(const sim::GroundTruthEvent& e) {
    return e.kind == sim::SimEventKind::end || e.reflectanceDb != 0 || std::fabs(e.lossDb) >= 0.3;
}

SimulatedTally Evaluate(const sim::Scenario& scenario, const sim::SimulatedTrace& trace, AnalysisEngine engine,
                        CAnalyse& analyse, TraceSet& set, bool verbose, uint32_t seed) {
    sim::FillTraceSet(scenario, trace, set);
    RunAnalysisWith(engine, set, analyse);
    const TraceRecord& slot = set.Current();
    const double pulseSamples = scenario.pulseWidthNs * sim::PulseMetresPerNs(scenario.groupIndex) / trace.spacingM;
    const int tolerance = std::max(5, static_cast<int>(pulseSamples + 0.5));
    const int endTolerance = std::max(2, static_cast<int>(pulseSamples + 0.5));

    SimulatedTally t;
    t.traces = 1;
    std::vector<bool> used(slot.eventCount, false);
    const int lastRow = slot.eventCount - 1;
    for (const sim::GroundTruthEvent& event : trace.events) {
        if (event.sampleIndex >= kSamplesPerTrace) continue;
        int best = -1;
        for (int k = 1; k < slot.eventCount; ++k) {
            const int distance = std::abs(slot.events[k].sampleIndex - event.sampleIndex);
            if (!used[k] && distance <= tolerance &&
                (best < 0 || distance < std::abs(slot.events[best].sampleIndex - event.sampleIndex)))
                best = k;
        }
        // A reported ghost stays unmatched: it is a false event.
        if (event.kind == sim::SimEventKind::echo) continue;
        const bool mustSee = MustSee(event);
        t.mustSee += mustSee ? 1 : 0;
        if (event.kind == sim::SimEventKind::end) {
            ++t.ends;
            const bool within =
                lastRow > 0 && std::abs(slot.events[lastRow].sampleIndex - event.sampleIndex) <= endTolerance;
            t.endsWithinPulse += within ? 1 : 0;
        }
        if (best < 0) {
            if (verbose && mustSee)
                std::printf("    seed %u: missed %s at %d (%.3f dB)\n", seed,
                            std::string(sim::KindName(event.kind)).c_str(), event.sampleIndex, event.lossDb);
            continue;
        }
        used[best] = true;
        t.mustSeeFound += mustSee ? 1 : 0;
        if (event.kind != sim::SimEventKind::end && best != lastRow && std::fabs(event.lossDb) >= 0.1) {
            t.lossError += std::fabs(slot.events[best].loss - event.lossDb);
            ++t.lossCount;
        }
    }
    // A fiber longer than the range ends the table at the range's last samples: no false event.
    const bool beyondRange = std::any_of(trace.events.begin(), trace.events.end(), [](const sim::GroundTruthEvent& e) {
        return e.kind == sim::SimEventKind::end && e.sampleIndex >= kSamplesPerTrace;
    });
    for (int k = 1; k < slot.eventCount; ++k) {
        if (beyondRange && k == lastRow && slot.events[k].sampleIndex >= kSamplesPerTrace - 1 - endTolerance) continue;
        ++t.reported;
        t.reportedTrue += used[k] ? 1 : 0;
        if (verbose && !used[k])
            std::printf("    seed %u: false event at %d (loss %.3f)\n", seed, slot.events[k].sampleIndex,
                        slot.events[k].loss);
    }
    return t;
}

void PrintScenario(const std::string& name, const std::array<SimulatedTally, 2>& t) {
    std::printf("%-38s", name.c_str());
    for (const SimulatedTally& e : t) {
        std::printf(" | %7s %7s %7s", Percent(e.mustSeeFound, e.mustSee).c_str(),
                    Percent(e.reportedTrue, e.reported).c_str(), Percent(e.endsWithinPulse, e.ends).c_str());
    }
    std::printf("\n");
}

}  // namespace

void CompareSimulated(const Options& options, std::array<SimulatedTally, 2>& totals) {
    std::vector<std::string> names = options.scenarios;
    if (names.empty()) {
        for (const sim::NamedScenario& named : sim::ScenarioLibrary()) names.emplace_back(named.name);
    }
    auto analyse = std::make_unique<CAnalyse>();
    auto set = std::make_unique<TraceSet>();
    std::printf("%-38s | %-23s | %-23s\n", "scenario (scale)", "standard: recall prec end",
                "enhanced: recall prec end");
    for (const std::string& name : names) {
        sim::Scenario own;
        std::string error;
        if (!sim::LoadScenario(name, own, error)) {
            std::fprintf(stderr, "lumetra-accuracy: %s\n", error.c_str());
            continue;
        }
        std::vector<sim::Scenario> scales = {own};
        if (own.supplier == "QUARLO") scales.push_back(OtherSupplierScale(own));
        for (const sim::Scenario& scenario : scales) {
            std::array<SimulatedTally, 2> sums{};
            for (int seed = 1; seed <= options.seeds; ++seed) {
                const sim::SimulatedTrace trace = sim::Simulate(scenario, static_cast<uint32_t>(seed));
                for (size_t e = 0; e < kEngines.size(); ++e) {
                    if (options.verbose)
                        std::printf("  %s %s\n", name.c_str(), std::string(EngineName(kEngines[e])).c_str());
                    sums[e].Add(Evaluate(scenario, trace, kEngines[e], *analyse, *set, options.verbose,
                                         static_cast<uint32_t>(seed)));
                }
            }
            PrintScenario(name + (scenario.supplier == "QUARLO" ? " (own)" : " (other)"), sums);
            for (size_t e = 0; e < kEngines.size(); ++e) totals[e].Add(sums[e]);
        }
    }
}

}  // namespace lumetra::accuracy
