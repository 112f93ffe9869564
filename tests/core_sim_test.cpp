/*
 * Exercises the simulator from scenario text to a saved file. ParseScenario, or LoadScenario given
 * a library name or a file path, turns JSON into a Scenario. Simulate turns a Scenario and a seed
 * into a SimulatedTrace: levels in thousandths of a dB, spaced spacingM metres apart, plus each
 * event's true sample index. GroundTruthJson writes those events as JSON. FillTraceSet fills a
 * TraceSet that SaveTraceSet writes and LoadTraceFile reads back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "files/fileflow.h"
#include "model/conversions.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"
#include "sim/simulator.h"

namespace lumetra::sim {
namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; on failure the test goes on with whatever the parser left in s.
Scenario Parse(const std::string& json) {
    Scenario s;
    std::string error;
    EXPECT_TRUE(ParseScenario(json, s, error)) << error;
    return s;
}

// Divides by 1000 to turn thousandths of a dB into dB. Nothing checks that count is positive or
// that the window lies inside samples.
double MeanDb(const SimulatedTrace& t, int first, int count) {
    double sum = 0;
    for (int i = first; i < first + count; ++i) sum += t.samples[i];
    return sum / count / 1000;
}

// Checks the library's coverage rather than single scenarios: ten distinct range indices, 3 ns and
// 20000 ns pulses, wavelengths reaching 850 and 1650 nm, and both level scales.
TEST(ScenarioLibrary, EveryScenarioParsesUnderItsOwnName) {
    std::set<int> ranges;
    std::set<int> pulses;
    int lowestNm = 2000, highestNm = 0;
    bool ownScale = false, vendorScale = false;
    for (const NamedScenario& named : ScenarioLibrary()) {
        Scenario s;
        std::string error;
        ASSERT_TRUE(ParseScenario(named.json, s, error)) << named.name << ": " << error;
        EXPECT_EQ(s.name, named.name);
        EXPECT_FALSE(s.description.empty()) << named.name;
        ranges.insert(s.rangeIndex);
        pulses.insert(s.pulseWidthNs);
        lowestNm = std::min<int>(lowestNm, s.wavelengthNm);
        highestNm = std::max<int>(highestNm, s.wavelengthNm);
        ownScale = ownScale || (s.launchLevelDb >= 40 && s.launchLevelDb <= 48 && s.noiseFloorDb <= 5);
        vendorScale = vendorScale || (s.launchLevelDb >= 60 && s.noiseFloorDb >= 20);
    }
    EXPECT_EQ(ranges.size(), 10u);
    EXPECT_TRUE(pulses.count(3) && pulses.count(20000));
    EXPECT_LE(lowestNm, 850);
    EXPECT_GE(highestNm, 1650);
    EXPECT_TRUE(ownScale);
    EXPECT_TRUE(vendorScale);
}

TEST(ScenarioLibrary, LoadsByNameOrFile) {
    Scenario s;
    std::string error;
    EXPECT_TRUE(LoadScenario("r4-splice-1550-100ns", s, error)) << error;
    EXPECT_FALSE(LoadScenario("no-such-scenario", s, error));
    EXPECT_NE(error.find("no-such-scenario"), std::string::npos);

    const std::filesystem::path path = std::filesystem::temp_directory_path() / "lumetra-sim-test-scenario.json";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before LoadScenario reads it.
    std::ofstream(path) << R"({"rangeIndex": 2, "pulseWidthNs": 10, "wavelengthNm": 1310, "fiberLengthKm": 1})";
    EXPECT_TRUE(LoadScenario(path.string(), s, error)) << error;
    EXPECT_EQ(s.rangeIndex, 2);
    std::filesystem::remove(path);
    // Once the file is gone, the error must carry both the loader's own prefix and the system's
    // reason for the failed read.
    EXPECT_FALSE(LoadScenario(path.string(), s, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // The name names the output files: one that would leave the output folder is refused.
    for (const char* name : {"../escape", "a/b", ".."}) {
        std::ofstream(path) << R"({"name": ")" << name
                            << R"(", "rangeIndex": 2, "pulseWidthNs": 10, "wavelengthNm": 1310, "fiberLengthKm": 1})";
        EXPECT_FALSE(LoadScenario(path.string(), s, error)) << name;
        EXPECT_NE(error.find("not a plain file name"), std::string::npos) << error;
    }
    std::filesystem::remove(path);
}

TEST(ScenarioParsing, RejectsBadScenariosWithAReason) {
    const std::string base = R"("rangeIndex": 4, "pulseWidthNs": 100, "wavelengthNm": 1550, "fiberLengthKm": 5)";
    struct Case {
        std::string json;
        std::string reason;
    };
    // Each reason only needs to appear as a substring of the message, and event numbers in
    // messages count from 1.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"pulseWidthNs": 100, "wavelengthNm": 1550, "fiberLengthKm": 5})", "\"rangeIndex\" is missing"},
        {R"({"rangeIndex": 12, "pulseWidthNs": 100, "wavelengthNm": 1550, "fiberLengthKm": 5})", "between 0 and 9"},
        {R"({"rangeIndex": 2.5, "pulseWidthNs": 100, "wavelengthNm": 1550, "fiberLengthKm": 5})", "whole number"},
        {"{" + base + R"(, "fiberLenght": 3})", "unknown key \"fiberLenght\""},
        {"{" + base + R"(, "launchLevelDb": "high"})", "must be a number"},
        {"{" + base + R"(, "noiseFloorDb": 50})", "\"noiseFloorDb\" must lie between"},
        {"{" + base + R"(, "events": {}})", "must be an array"},
        {"{" + base + R"(, "events": [{"kind": "fusion"}]})", "event 1: \"kind\" must be"},
        {"{" + base + R"(, "events": [{"kind": "splice", "positionKm": 7}]})", "event 1: \"positionKm\" must lie"},
        {"{" + base + R"(, "events": [{"kind": "splice"}]})", "event 1: \"positionKm\" is missing"},
        {"{" + base + R"(, "events": [{"kind": "end", "positionKm": 4}]})", "fiber end must lie at fiberLengthKm"},
        {"{" + base + R"(, "events": [{"kind": "end"}, {"kind": "end"}]})", "event 2: the fiber has only one end"},
        {"{" + base + R"(, "events": [{"kind": "gain", "positionKm": 1}]})", "\"gainDb\" is missing"},
        {"{" + base + R"(, "events": [{"kind": "echo", "positionKm": 8}]})", "an echo needs"},
        {"{" + base + R"(, "events": [{"kind": "splice", "positionKm": 1, "reflectanceDb": -40}]})",
         "unknown key \"reflectanceDb\""},
    };
    for (const Case& c : cases) {
        Scenario s;
        std::string error;
        EXPECT_FALSE(ParseScenario(c.json, s, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(ScenarioParsing, FillsDefaultsAndOrdersEvents) {
    const Scenario s = Parse(R"({"rangeIndex": 3, "pulseWidthNs": 50, "wavelengthNm": 1310, "fiberLengthKm": 3,
        "events": [{"kind": "connector", "positionKm": 2}, {"kind": "gain", "positionKm": 1, "gainDb": 0.2}]})");
    // With no attenuation or group index given, 1310 nm gets 0.35 dB/km and 1.46.
    EXPECT_DOUBLE_EQ(s.attenuationDbPerKm, 0.35);
    EXPECT_DOUBLE_EQ(s.groupIndex, 1.46);
    ASSERT_EQ(s.events.size(), 3u);
    // Events are sorted by position, so the 1 km gain comes first, and a gain is stored as a
    // negative loss: gainDb 0.2 becomes lossDb -0.2. A connector without reflectanceDb gets -45
    // dB.
    EXPECT_EQ(s.events[0].kind, SimEventKind::gain);
    EXPECT_DOUBLE_EQ(s.events[0].lossDb, -0.2);
    EXPECT_EQ(s.events[1].reflectanceDb, -45.0);
    // An end event is added at fiberLengthKm, which is why two listed events yield three, and it
    // carries no reflectance unless one is given.
    EXPECT_EQ(s.events[2].kind, SimEventKind::end);
    EXPECT_DOUBLE_EQ(s.events[2].positionKm, 3);
    EXPECT_FALSE(s.events[2].reflectanceDb.has_value());
}

TEST(Simulator, SameSeedSameTraceOtherSeedOtherNoise) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(LoadScenario("r5-connector-1550-100ns", s, error));
    // The noise depends only on the seed, so scenario and seed reproduce a trace exactly, and seed
    // 8 must change the samples.
    const SimulatedTrace a = Simulate(s, 7);
    EXPECT_EQ(Simulate(s, 7).samples, a.samples);
    EXPECT_NE(Simulate(s, 8).samples, a.samples);
}

TEST(Simulator, FollowsTheFiberLossesReflectionsAndNoiseFloor) {
    const Scenario s = Parse(R"({"rangeIndex": 5, "pulseWidthNs": 100, "wavelengthNm": 1550, "fiberLengthKm": 12,
        "attenuationDbPerKm": 0.2, "launchLevelDb": 45, "noiseFloorDb": 4, "saturationDb": 60,
        "events": [{"kind": "splice", "positionKm": 4, "lossDb": 0.8},
                   {"kind": "connector", "positionKm": 8, "lossDb": 0.5, "reflectanceDb": -50},
                   {"kind": "end", "reflectanceDb": -14}]})");
    const SimulatedTrace t = Simulate(s, 1);
    const double spacing = t.spacingM;
    // 1.0211 m is how far light at group index 1.468 travels out and back in 10 ns. The trace
    // reports that index scaled by 100000, and the 4 km splice lands at round(4000 / 1.0211) =
    // 3917.
    EXPECT_NEAR(spacing, 1.0211, 1e-4);
    EXPECT_EQ(t.groupIndex, 146800u);
    ASSERT_EQ(t.events.size(), 3u);
    EXPECT_EQ(t.events[0].sampleIndex, static_cast<int>(std::lround(4000 / spacing)));

    // Converts km to a sample index by truncation; a 50-sample window spans about 51 m.
    const auto km = [&](double x) { return static_cast<int>(x * 1000 / spacing); };
    // Levels fall by one-way loss at 0.2 dB/km: 44.8 dB at 1 km, then 4.5 km plus the 0.8 dB
    // splice leaves 43.3 dB, and 9 km plus 0.8 and 0.5 dB leaves 41.9 dB.
    EXPECT_NEAR(MeanDb(t, km(1), 50), 45 - 0.2, 0.02);
    EXPECT_NEAR(MeanDb(t, km(3), 50) - MeanDb(t, km(2), 50), -0.2, 0.02);
    EXPECT_NEAR(MeanDb(t, km(4.5), 50), 45 - 0.2 * 4.5 - 0.8, 0.02);
    EXPECT_NEAR(MeanDb(t, km(9), 50), 45 - 0.2 * 9 - 1.3, 0.02);
    // Sample 15000 lies about 15.3 km out, past the 12 km end, where only the 4 dB floor remains.
    EXPECT_NEAR(MeanDb(t, 15000, 1000), 4, 0.3);

    // The connector's peak over the backscatter follows the inverse of the return-loss formula.
    const int connector = t.events[1].sampleIndex;
    const double peak = *std::max_element(t.samples.begin() + connector, t.samples.begin() + connector + 20) / 1000.0;
    // The peak is the highest of 20 samples from the connector on, measured against the mean of
    // the 50 samples ending 10 before it.
    EXPECT_NEAR(peak - MeanDb(t, connector - 60, 50), t.events[1].peakDb, 0.1);
    // With these numbers the expected peak is 5 * log10(1 + 10^1.03), about 5.34 dB.
    EXPECT_NEAR(t.events[1].peakDb, 5 * std::log10(1 + std::pow(10, (80.3 - 20 - 50) / 10)), 1e-9);

    // The end reflection saturates the receiver.
    EXPECT_EQ(*std::max_element(t.samples.begin(), t.samples.end()), 60000);
}

// Points before the front panel sit at the receiver's lowest reading and move every event by their
// length; a slow receiver's tail after a saturating end falls steadily into the floor.
TEST(Simulator, FrontPanelOffsetAndSlowRecovery) {
    const std::string base = R"("rangeIndex": 5, "pulseWidthNs": 100, "wavelengthNm": 1310, "fiberLengthKm": 6,
        "launchLevelDb": 38, "noiseFloorDb": 12, "saturationDb": 50,
        "events": [{"kind": "splice", "positionKm": 2, "lossDb": 0.3}, {"kind": "end", "reflectanceDb": -14}])";
    const SimulatedTrace plain = Simulate(Parse("{" + base + "}"), 1);
    const SimulatedTrace shifted = Simulate(Parse("{" + base + R"(, "frontPanelOffsetKm": 1})"), 1);
    const int offset = static_cast<int>(std::lround(1000 / plain.spacingM));
    for (size_t k = 0; k < plain.events.size(); ++k)
        EXPECT_EQ(shifted.events[k].sampleIndex, plain.events[k].sampleIndex + offset);
    // All samples before the front panel are equal and lie below the 12 dB floor, and 500 samples
    // past it the shifted trace matches the plain one within 0.02 dB.
    EXPECT_EQ(*std::max_element(shifted.samples.begin(), shifted.samples.begin() + offset),
              *std::min_element(shifted.samples.begin(), shifted.samples.begin() + offset));
    EXPECT_LT(MeanDb(shifted, 0, offset), 12);
    EXPECT_NEAR(MeanDb(shifted, offset + 500, 50), MeanDb(plain, 500, 50), 0.02);

    const SimulatedTrace slow = Simulate(Parse("{" + base + R"(, "recoveryFraction": 1e-7, "recoveryNs": 10000})"), 1);
    const int end = slow.events.back().sampleIndex;
    const double afterEnd = MeanDb(slow, end + 300, 50);
    EXPECT_GT(afterEnd, 18);  // far above the 12 dB floor, where the fast default recovery is long gone
    EXPECT_LT(MeanDb(plain, end + 300, 50), 13);
    EXPECT_GT(afterEnd - MeanDb(slow, end + 2300, 50), 1.5);  // and falling, faster than fiber's 0.7 dB
}

// A receiver slower than the pulse draws a loss out over more samples.
TEST(Simulator, ASlowReceiverDrawsOutALoss) {
    const std::string base = R"("rangeIndex": 5, "pulseWidthNs": 30, "wavelengthNm": 1310, "fiberLengthKm": 4,
        "launchLevelDb": 40, "noiseFloorDb": 5, "signalNoiseDb": 0,
        "events": [{"kind": "splice", "positionKm": 2, "lossDb": 1}, {"kind": "end", "reflectanceDb": -14}])";
    // Samples after the splice until the level has fallen by 0.9 dB from just before it.
    const auto fallSamples = [](const SimulatedTrace& t) {
        // The reference level comes from two samples before the splice, and the loop stops after
        // 200 samples so a trace that never falls 0.9 dB still returns.
        const int at = t.events.front().sampleIndex;
        const double before = t.samples[at - 2] * 0.001;
        int k = at;
        while (k < at + 200 && t.samples[k] * 0.001 > before - 0.9) ++k;
        return k - at;
    };
    const int fast = fallSamples(Simulate(Parse("{" + base + "}"), 1));
    // Only receiverNs differs, so the default's fall within 5 samples against at least 4 more here
    // isolates the receiver's effect.
    const int slow = fallSamples(Simulate(Parse("{" + base + R"(, "receiverNs": 30})"), 1));
    EXPECT_LE(fast, 5);
    EXPECT_GE(slow, fast + 4);
}

TEST(Simulator, GroundTruthListsEveryEvent) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(LoadScenario("r5-metro-1490-320ns", s, error));
    const SimulatedTrace t = Simulate(s, 3);
    // The seed passed here is recorded next to the scenario name, and 1490 nm appears as
    // wavelength index 5.
    const nlohmann::json truth = nlohmann::json::parse(GroundTruthJson(s, t, 3));
    EXPECT_EQ(truth["scenario"], "r5-metro-1490-320ns");
    EXPECT_EQ(truth["seed"], 3);
    EXPECT_EQ(truth["wavelengthIndex"], 5);
    // The JSON lists the trace's events in the same order, so entry 1 is the connector and entry 3
    // the end.
    ASSERT_EQ(truth["events"].size(), t.events.size());
    EXPECT_EQ(truth["events"][1]["kind"], "connector");
    EXPECT_EQ(truth["events"][1]["sampleIndex"], t.events[1].sampleIndex);
    EXPECT_EQ(truth["events"][3]["kind"], "end");
}

TEST(SimulatedSet, WritesAnSr4731FileThatReadsBackTheSameTrace) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(LoadScenario("r6-vendor-scale-1650-1000ns", s, error));
    const SimulatedTrace t = Simulate(s, 11);
    auto set = std::make_unique<TraceSet>();
    FillTraceSet(s, t, *set);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "lumetra-sim-test.sor";
    FileWorkspace work{TextSettings{}};
    ASSERT_EQ(SaveTraceSet(*set, path.string(), work.image).status, SaveStatus::kOk);

    auto loaded = std::make_unique<TraceSet>();
    const LoadResult result = LoadTraceFile(*loaded, path.string(), work);
    // The file is removed before the result is asserted, so a failed load leaves nothing in the
    // temp folder.
    std::filesystem::remove(path);
    ASSERT_TRUE(result.Replaced()) << result.detail;
    EXPECT_EQ(loaded->traceCount, 1);
    // Samples must come back identical, while the spacing only has to match within 1e-4 m.
    EXPECT_EQ(loaded->slots[0].samples, t.samples);
    EXPECT_EQ(loaded->slots[0].wavelengthIndex, 9);
    EXPECT_EQ(loaded->condition.rangeIndex, 6);
    EXPECT_EQ(loaded->condition.pulseWidthNs, 1000);
    EXPECT_NEAR(loaded->slots[0].sampleSpacing, t.spacingM, 1e-4);
    EXPECT_EQ(loaded->supplier.supplierName, s.supplier);
    EXPECT_FALSE(loaded->ownSupplier);
    EXPECT_EQ(loaded->slots[0].fiber.comment, "Simulated: r6-vendor-scale-1650-1000ns");
}

}  // namespace
}  // namespace lumetra::sim
