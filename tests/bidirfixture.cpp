#include "bidirfixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "session/session.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace lumetra::test {

sim::Scenario BidirScenario(const std::string& dataDir, const std::string& fileName) {
    sim::Scenario scenario;
    std::string error;
    EXPECT_TRUE(sim::LoadScenario(dataDir + "/bidir/" + fileName, scenario, error)) << error;
    return scenario;
}

void WriteSimulatedTrace(const sim::Scenario& scenario, uint32_t seed, const std::string& path) {
    auto set = std::make_unique<TraceSet>();
    sim::FillTraceSet(scenario, sim::Simulate(scenario, seed), *set);
    Session session(TextSettings{}, std::move(set), SessionKind::kFiles);
    EXPECT_FALSE(session.Save(path).written.empty()) << path;
}

void WriteSimulatedPair(const sim::Scenario& scenario, uint32_t seed, const std::string& pathA,
                        const std::string& pathB) {
    WriteSimulatedTrace(scenario, seed, pathA);
    WriteSimulatedTrace(sim::ReversedScenario(scenario), seed + 1, pathB);
}

}  // namespace lumetra::test
