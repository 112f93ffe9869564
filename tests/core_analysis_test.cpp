// The whole analysis on simulated traces: events are found where they are and measured close to the
// truth, both paths run, launch and receive fibers become fixed events, a second run repeats the
// first and no run depends on what an earlier one left in the analysis object.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysisdriver.h"
#include "analysis/eventtable.h"
#include "analysisfixture.h"
#include "model/conversions.h"
#include "model/tracesetjson.h"

namespace lumetra {
namespace {

using test::SimulatedSet;

sim::Scenario Parse(const std::string& json) {
    sim::Scenario scenario;
    std::string error;
    EXPECT_TRUE(sim::ParseScenario(json, scenario, error)) << error;
    return scenario;
}

// A 12 km link at 1550 nm on the 16 km range: a 0.5 dB splice, a connector of -45 dB and the end.
const char* const kLink = R"({
    "name": "link", "rangeIndex": 5, "pulseWidthNs": 100, "wavelengthNm": 1550,
    "fiberLengthKm": 12.0, "launchLevelDb": 45, "noiseFloorDb": 3, "saturationDb": 65,
    "events": [
        {"kind": "splice", "positionKm": 4.0, "lossDb": 0.5},
        {"kind": "connector", "positionKm": 8.0, "lossDb": 0.4, "reflectanceDb": -45},
        {"kind": "end"}
    ]})";

// The row found within `tolerance` samples of the index, or nullptr.
const EventRecord* RowNear(const TraceRecord& slot, int index, int tolerance) {
    for (int k = 0; k < slot.eventCount; ++k) {
        if (std::abs(slot.events[k].sampleIndex - index) <= tolerance) return &slot.events[k];
    }
    return nullptr;
}

TEST(Analysis, FindsAndMeasuresASpliceAConnectorAndTheEnd) {
    const sim::Scenario scenario = Parse(kLink);
    auto a = std::make_unique<CAnalyse>();
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        sim::SimulatedTrace truth;
        auto set = SimulatedSet(scenario, seed, &truth);
        const AnalysisOutcome outcome = RunAnalysis(*set, *a);
        ASSERT_TRUE(outcome.ran);
        EXPECT_EQ(outcome.launchReceiveStatus, 0);
        const TraceRecord& slot = set->Current();
        ASSERT_EQ(slot.eventCount, 4) << "seed " << seed;
        // A splice is placed from fitted lines; its drop spreads over a pulse length (10 samples).
        const EventRecord* splice = RowNear(slot, truth.events[0].sampleIndex, 20);
        const EventRecord* connector = RowNear(slot, truth.events[1].sampleIndex, 5);
        const EventRecord* end = RowNear(slot, truth.events[2].sampleIndex, 5);
        ASSERT_TRUE(splice && connector && end) << "seed " << seed;
        EXPECT_EQ(splice->type, kEventDown);
        EXPECT_NEAR(splice->loss, 0.5, 0.05) << "seed " << seed;
        EXPECT_EQ(connector->type, kEventReflect);
        EXPECT_NEAR(connector->loss, 0.4, 0.05) << "seed " << seed;
        EXPECT_NEAR(connector->reflectance, 45, 1.0) << "seed " << seed;
        EXPECT_NEAR(splice->attenuation, 0.19, 0.02);
        EXPECT_EQ(slot.events[3].loss, 0);
        EXPECT_NEAR(slot.events[3].cumulativeLoss, 12 * 0.19 + 0.9, 0.15) << "seed " << seed;
    }
}

TEST(Analysis, ShortRangePathForRangeZeroWithThreeOrFiveNanoseconds) {
    auto a = std::make_unique<CAnalyse>();
    for (const char* name : {"r0-patchcord-1310-3ns", "r0-jumper-1550-5ns"}) {
        sim::SimulatedTrace truth;
        auto set = SimulatedSet(test::NamedScenario(name), 1, &truth);
        ASSERT_TRUE(RunAnalysis(*set, *a).ran);
        const TraceRecord& slot = set->Current();
        ASSERT_EQ(slot.eventCount, static_cast<int>(truth.events.size()) + 1) << name;
        const double typ = TypicalAttenuation[truth.wavelengthIndex];
        for (int k = 1; k < slot.eventCount; ++k) {
            EXPECT_NEAR(slot.events[k].sampleIndex, truth.events[k - 1].sampleIndex, 5) << name << " row " << k;
            EXPECT_EQ(slot.events[k].type, kEventReflect) << name << " row " << k;
            // The short-range measurement folds every section attenuation into 0.5 .. 1.5 typ.
            EXPECT_NEAR(slot.events[k].attenuation, typ, typ / 2 + 1e-6) << name << " row " << k;
        }
    }
}

// The travel time of a fiber length on the set's current wavelength.
int32_t TravelTime(const TraceSet& set, double km) {
    return KmToTravelTime(km, set.groupIndexTable[set.condition.wavelengthIndex]);
}

TEST(Analysis, LaunchAndReceiveFibersBecomeFixedEventsAndShiftTheNumbering) {
    auto set = SimulatedSet(Parse(kLink), 1);
    set->Current().fiber.launchFiberTime = TravelTime(*set, 1.0);
    set->Current().fiber.receiveFiberTime = TravelTime(*set, 2.0);
    set->launchFiberKm = 1.0;
    set->receiveFiberKm = 2.0;
    auto a = std::make_unique<CAnalyse>();
    const AnalysisOutcome outcome = RunAnalysis(*set, *a);
    EXPECT_EQ(outcome.launchReceiveStatus, 1);
    const TraceRecord& slot = set->Current();
    ASSERT_EQ(slot.eventCount, 6);
    EXPECT_NEAR(slot.events[1].position, 1.0, 0.002);   // launch-fiber end, on plain fiber
    EXPECT_NEAR(slot.events[4].position, 10.0, 0.003);  // receive-fiber start
    const auto rows = EventTableRows(*set, kLanguageEnglish);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].cells[0], "");
    EXPECT_EQ(rows[2].cells[0], " 0 ");
    EXPECT_NEAR(std::stod(rows[2].cells[2]), 0, 0.0011);  // within one sample of the launch point
    EXPECT_EQ(rows[4].cells[0], " 1 ");                   // the splice
    EXPECT_EQ(rows[8].cells[0], " 3 ");                   // the receive-fiber start is the last numbered event
    EXPECT_EQ(rows[10].cells[0], "");
}

TEST(Analysis, AFailedLaunchPointIsReportedAndTheEventsAreStillMeasured) {
    auto set = SimulatedSet(Parse(kLink), 1);
    set->Current().fiber.launchFiberTime = TravelTime(*set, 0.010);  // about 10 samples
    auto a = std::make_unique<CAnalyse>();
    const AnalysisOutcome outcome = RunAnalysis(*set, *a);
    EXPECT_EQ(outcome.launchReceiveStatus, -1);
    EXPECT_TRUE(outcome.LaunchReceiveFailed());
    EXPECT_EQ(set->Current().eventCount, 4);
}

TEST(Analysis, NothingHappensWithoutTracesAndAStaleSlotBecomesSlotZero) {
    auto a = std::make_unique<CAnalyse>();
    TraceSet empty;
    EXPECT_FALSE(RunAnalysis(empty, *a).ran);
    auto set = SimulatedSet(Parse(kLink), 1);
    set->currentSlot = 2;
    ASSERT_TRUE(RunAnalysis(*set, *a).ran);
    EXPECT_EQ(set->currentSlot, 0);
    EXPECT_EQ(set->slots[0].eventCount, 4);
}

TEST(Analysis, TheEventTrialMeasuresTheGivenPositionsWithoutPruning) {
    auto set = SimulatedSet(Parse(kLink), 1);
    auto a = std::make_unique<CAnalyse>();
    // The splice, a point on plain fiber at 6000 (which pruning would remove), the connector and the end.
    EventPositionList entries{};
    for (const uint16_t p : {3917, 6000, 7835, 11752}) entries[++entries[0]] = p;
    EXPECT_EQ(RunEventTrial(*set, *a, entries), 0);
    const TraceRecord& slot = set->Current();
    ASSERT_EQ(slot.eventCount, 5);
    EXPECT_EQ(slot.events[2].sampleIndex, 6000);
    EXPECT_NEAR(slot.events[2].loss, 0, 0.05);
    EXPECT_NEAR(slot.events[1].loss, 0.5, 0.05);
}

TEST(Analysis, RunningTwiceGivesTheSameTable) {
    auto a = std::make_unique<CAnalyse>();
    for (const char* name : {"r3-access-1310-50ns", "r5-metro-1490-320ns", "r7-longhaul-1550-3000ns",
                             "r8-longhaul-1570-10us", "r0-jumper-1550-5ns"}) {
        auto set = SimulatedSet(test::NamedScenario(name), 3);
        RunAnalysis(*set, *a);
        const auto first = EventTableRows(*set, kLanguageEnglish);
        const uint16_t count = set->Current().eventCount;
        RunAnalysis(*set, *a);
        const auto second = EventTableRows(*set, kLanguageEnglish);
        ASSERT_EQ(set->Current().eventCount, count) << name;
        for (size_t r = 0; r < first.size(); ++r) EXPECT_EQ(first[r].cells, second[r].cells) << name << " row " << r;
    }
}

// The set after a full run on the analysis object, as JSON (every row field, markers included).
std::string RowsAfterRun(const sim::Scenario& scenario, CAnalyse& a) {
    auto set = SimulatedSet(scenario, 2);
    RunAnalysis(*set, a);
    return TraceSetToJson(*set).dump();
}

TEST(Analysis, AnEarlierRunOnTheObjectChangesNothing) {
    // Both paths, an echo, a trace whose run prunes candidates and the long-pulse correction; each is
    // run after a trial and after another trace's full run, and must give what a fresh object gives.
    const char* const names[] = {"r0-jumper-1550-5ns", "r3-echo-1550-100ns", "r4-beyond-range-1310-160ns",
                                 "r5-metro-1490-320ns", "r8-longhaul-1570-10us"};
    const sim::Scenario other = test::NamedScenario("r2-dense-connectors-1310-10ns");
    for (const char* name : names) {
        const sim::Scenario scenario = test::NamedScenario(name);
        const std::string fresh = RowsAfterRun(scenario, *std::make_unique<CAnalyse>());

        auto a = std::make_unique<CAnalyse>();
        auto trialSet = SimulatedSet(scenario, 2);
        EventPositionList entries{};
        for (const uint16_t p : {1000, 3000, 9000}) entries[++entries[0]] = p;
        RunEventTrial(*trialSet, *a, entries);
        EXPECT_EQ(RowsAfterRun(scenario, *a), fresh) << name << " after a trial";

        RowsAfterRun(other, *a);
        EXPECT_EQ(RowsAfterRun(scenario, *a), fresh) << name << " after another trace";
    }
}

}  // namespace
}  // namespace lumetra
