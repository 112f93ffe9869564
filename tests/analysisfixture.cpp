#include "analysisfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace lumetra::test {

sim::Scenario NamedScenario(const std::string& name) {
    sim::Scenario scenario;
    std::string error;
    EXPECT_TRUE(sim::LoadScenario(name, scenario, error)) << name << ": " << error;
    return scenario;
}

std::unique_ptr<TraceSet> SimulatedSet(const sim::Scenario& scenario, uint32_t seed, sim::SimulatedTrace* truth) {
    const sim::SimulatedTrace trace = sim::Simulate(scenario, seed);
    auto set = std::make_unique<TraceSet>();
    sim::FillTraceSet(scenario, trace, *set);
    if (truth != nullptr) *truth = trace;
    return set;
}

SampleArray FiberTrace(double startDb, double dbPerKm, double spacing, int endAt, double floorDb,
                       std::initializer_list<LevelStep> steps) {
    SampleArray samples{};
    for (int i = 0; i < kSamplesPerTrace; ++i) {
        double db = startDb - i * spacing * dbPerKm / 1000;
        for (const LevelStep& step : steps) {
            if (i >= step.at) db += step.db;
        }
        if (i >= endAt) db = floorDb;
        samples[i] = static_cast<uint16_t>(std::clamp(std::lround(db * 1000), 0L, 65535L));
    }
    return samples;
}

std::unique_ptr<CAnalyse> PreparedAnalysis(const SampleArray& samples, double spacing, int16_t range, int16_t pulseNs,
                                           std::initializer_list<uint16_t> entries) {
    auto a = std::make_unique<CAnalyse>();
    a->Reset(AcquisitionInputs(spacing, range, pulseNs, 6), samples);
    a->RefineEvents();
    a->AnalysisEventList.fill(0);
    for (const uint16_t entry : entries) a->AnalysisEventList[++a->AnalysisEventList[0]] = entry;
    return a;
}

}  // namespace lumetra::test
