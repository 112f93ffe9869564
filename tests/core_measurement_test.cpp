// The measurement stages on hand-made traces: pruning, the loss and reflectance of single events,
// the last row, the event window, the launch/receive points and the start event.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/eventlist.h"
#include "analysis/measurement.h"
#include "analysisfixture.h"

namespace lumetra {
namespace {

using test::FiberTrace;
using test::PreparedAnalysis;

constexpr double kSpacing = 1.0211;  // range index 5 at 1550 nm
constexpr int16_t kRange = 5;
constexpr int16_t kPulse = 100;
constexpr uint16_t R = ReflectiveFlag;

// 40 dB of backscatter at 0.19 dB/km with a 0.5 dB splice at 4000 and the end at 12000.
SampleArray SpliceTrace() {
    return FiberTrace(40, 0.19, kSpacing, 12000, 3, {{4000, -0.5}});
}

// Measures the object's own list into a fresh slot.
TraceRecord Measure(CAnalyse& a) {
    TraceRecord slot;
    a.MeasureEvents(1.0f, a.AnalysisEventList, slot);
    return slot;
}

TEST(MeasureEvents, ASpliceIsMeasuredByTwoLinesAndTheEndCloses) {
    const SampleArray s = SpliceTrace();
    auto a = PreparedAnalysis(s, kSpacing, kRange, kPulse, {4000, 12000});
    const TraceRecord slot = Measure(*a);
    ASSERT_EQ(slot.eventCount, 3);
    EXPECT_EQ(slot.events[0].sampleIndex, 0);  // the start event
    EXPECT_EQ(slot.events[1].sampleIndex, 4000);
    EXPECT_EQ(slot.events[1].type, kEventDown);
    EXPECT_NEAR(slot.events[1].loss, 0.5, 0.01);
    EXPECT_NEAR(slot.events[1].attenuation, 0.19, 0.01);
    EXPECT_NEAR(slot.events[1].position, 4000 * kSpacing / 1000, 1e-4);
    // The last row has no loss; its cumulative loss adds only the fiber of its section.
    const EventRecord& end = slot.events[2];
    EXPECT_EQ(end.loss, 0);
    const double section = end.position - slot.events[1].position;
    EXPECT_NEAR(end.cumulativeLoss - slot.events[1].cumulativeLoss, std::round(end.attenuation * 1000) / 1000 * section,
                1e-3);
}

TEST(MeasureEvents, PruningRemovesCloseAndLosslessCandidatesButKeepsFixedAndReflectiveOnes) {
    const SampleArray s = SpliceTrace();
    struct Case {
        const char* what;
        std::initializer_list<uint16_t> entries;
        int fixedEntry;  // entry number marked fixed, 0 for none
        int32_t automaticMode;
        std::vector<int> expected;  // sample indices of the rows after the start event
    };
    const Case cases[] = {
        {"a candidate 5 samples after another", {4000, 4005, 12000}, 0, 1, {4000, 12000}},
        {"a lossless candidate on plain fiber", {2000, 4000, 12000}, 0, 1, {4000, 12000}},
        {"the same candidate fixed", {2000, 4000, 12000}, 1, 1, {2000, 4000, 12000}},
        {"the same candidate reflective", {2000 | R, 4000, 12000}, 0, 1, {2000, 4000, 12000}},
        {"the same candidate after a manual edit", {2000, 4000, 12000}, 0, 0, {2000, 4000, 12000}},
        {"a candidate beyond the end estimate", {4000, 12000, 14500}, 0, 1, {4000, 12000}},
    };
    for (const Case& c : cases) {
        auto a = PreparedAnalysis(s, kSpacing, kRange, kPulse, c.entries);
        a->automaticMode = c.automaticMode;
        if (c.fixedEntry > 0) a->fixedFlags[c.fixedEntry] = 1;
        const TraceRecord slot = Measure(*a);
        std::vector<int> found;
        for (int k = 1; k < slot.eventCount; ++k) found.push_back(slot.events[k].sampleIndex);
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST(MeasureEvents, ABadStartEmptiesTheListOnlyInAutomaticMode) {
    // A low, steep trace (10 dB/km from 7 dB): the first event lies 1.5 km out on a fall no fiber has.
    const SampleArray s = FiberTrace(7, 10, kSpacing, 16000, 0);
    for (const int32_t mode : {1, 0}) {
        auto a = PreparedAnalysis(s, kSpacing, kRange, kPulse, {1500});
        a->endEstimate = 16000;
        a->automaticMode = mode;
        const TraceRecord slot = Measure(*a);
        EXPECT_EQ(slot.eventCount, mode == 1 ? 1 : 2) << "automatic mode " << mode;
    }
}

TEST(MeasureEvents, ReflectanceFollowsThePeakHeightAndPulse) {
    SampleArray s = SpliceTrace();
    // A connector whose peak stands 3 dB over the sample at its foot (5999).
    for (int i = 6000; i < 6010; ++i) s[i] = static_cast<uint16_t>(s[5999] + 3000);
    // A flagged entry on flat fiber: no peak at all.
    for (int i = 8990; i < 9030; ++i) s[i] = s[8990];
    auto a = PreparedAnalysis(s, kSpacing, kRange, kPulse, {5999 | R, 9000 | R, 12000});
    const TraceRecord slot = Measure(*a);
    ASSERT_EQ(slot.eventCount, 4);
    const double flat = 80.3 - 10 * std::log10(kPulse);
    EXPECT_EQ(slot.events[1].type, kEventReflect);
    EXPECT_NEAR(slot.events[1].reflectance, flat - 10 * std::log10(std::pow(10.0, 0.6) - 1), 1e-3);
    EXPECT_NEAR(slot.events[2].reflectance, flat, 1e-4);
    EXPECT_EQ(slot.events[3].reflectance, 0);
}

TEST(MeasurementSteps, EventWindowByPulseBucketAndRange) {
    struct Case {
        int pulse;
        double spacing;
        int range;
        int window;
    };
    const Case cases[] = {
        {100, 1.0211, 5, 9 * 13},          // 51-200 ns at range 5
        {3, 0.0319, 0, 9 * 50},            // below 21 ns, ranges 0-4
        {20000, 16.3379, 9, 7 * 4},        // range 9 counts long pulses as 1280 ns
        {1000, 0.2553, 3, 391 * 18 / 10},  // 801-1600 ns: truncated x 1.8
        {10000, 8.2137, 8, 121 * 115 / 100},
        {2000, 20.0, 10, 6},  // range 10 also counts long pulses as 1280 ns: x 1.1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(measurement::EventWindow(c.pulse, c.spacing, c.range), c.window)
            << c.pulse << " ns at range " << c.range;
    }
}

// A list of the given positions on the splice trace, for the launch/receive tests.
std::unique_ptr<CAnalyse> ListOf(std::initializer_list<uint16_t> entries) {
    return PreparedAnalysis(SpliceTrace(), kSpacing, kRange, kPulse, entries);
}

std::vector<int> Positions(const CAnalyse& a) {
    std::vector<int> positions;
    for (int k = 1; k <= a.AnalysisEventList[0]; ++k) positions.push_back(a.AnalysisEventList[k] & kPositionMask);
    return positions;
}

TEST(SetLaunchReceiveFibers, ReturnsEachStatusOfItsTable) {
    struct Case {
        const char* what;
        int launch, receive;
        int status;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {"nothing to place", 0, 0, 0, {4000, 12000}},
        {"launch only: the receive status (0) is returned", 500, 0, 0, {500, 4000, 12000}},
        {"launch and receive", 500, 1000, 1, {500, 4000, 11000, 12000}},
        {"a launch point within 20 samples moves the entry", 3990, 0, 0, {3990, 12000}},
        {"launch shorter than 20 samples; the receive still runs", 19, 1000, -1, {4000, 11000, 12000}},
        {"launch beyond the trace", 16384, 0, -2, {4000, 12000}},
        {"receive beyond the trace", 0, 16384, -11, {4000, 12000}},
        {"launch and receive reach the last event", 6000, 6000, -14, {4000, 6000, 12000}},
    };
    for (const Case& c : cases) {
        auto a = ListOf({4000, 12000});
        EXPECT_EQ(a->SetLaunchReceiveFibers(c.launch, c.receive), c.status) << c.what;
        EXPECT_EQ(Positions(*a), c.positions) << c.what;
    }
    auto empty = ListOf({});
    EXPECT_EQ(empty->SetLaunchReceiveFibers(0, 100), -12);
}

TEST(SetLaunchReceiveFibers, InsertedPointsAreFixedMovedOnesKeepTheirMark) {
    auto a = ListOf({4000, 12000});
    ASSERT_EQ(a->SetLaunchReceiveFibers(500, 1000), 1);
    EventListEditor list(*a);
    EXPECT_TRUE(list.Fixed(1));   // launch point, inserted
    EXPECT_FALSE(list.Fixed(2));  // the splice moved up with its mark
    EXPECT_TRUE(list.Fixed(3));   // receive point
    EXPECT_FALSE(list.Reflective(1));

    auto moved = ListOf({4000 | R, 12000});
    ASSERT_EQ(moved->SetLaunchReceiveFibers(4010, 0), 0);
    EXPECT_EQ(moved->AnalysisEventList[1], 4010 | R);
    EXPECT_EQ(moved->fixedFlags[1], 0);
}

TEST(SetLaunchReceiveFibers, FullListsAreRefused) {
    auto a = ListOf({});
    for (int k = 1; k <= 199; ++k) a->AnalysisEventList[k] = static_cast<uint16_t>(100 + 80 * k);
    a->AnalysisEventList[0] = 199;
    EXPECT_EQ(a->SetLaunchReceiveFibers(100, 0), -99);
    // 198 entries: the launch point fills the list, the receive point (15740) no longer fits.
    a->AnalysisEventList[0] = 198;
    EXPECT_EQ(a->SetLaunchReceiveFibers(30, 200), -13);
    EXPECT_EQ(a->AnalysisEventList[0], 199);
}

TEST(InsertStartEvent, PutsTheFrontReflectionFirstUnlessThereIsOne) {
    SampleArray s = SpliceTrace();
    auto a = ListOf({4000, 12000});
    a->samples = s;
    TraceRecord slot;
    slot.eventCount = 2;
    slot.events[0].sampleIndex = 4000;
    slot.events[1].sampleIndex = 12000;
    a->InsertStartEvent(117, slot);
    ASSERT_EQ(slot.eventCount, 3);
    EXPECT_EQ(slot.events[0].sampleIndex, 0);
    EXPECT_EQ(slot.events[0].type, kEventReflect);
    EXPECT_EQ(slot.events[1].sampleIndex, 4000);
    EXPECT_EQ(slot.events[2].sampleIndex, 12000);
    // No front peak over the first sample: B - 10 log10(pulse).
    EXPECT_NEAR(slot.events[0].reflectance, 80.3 - 20, 1e-4);
    EXPECT_EQ(a->AnalysisEventList[1], 0);

    a->InsertStartEvent(117, slot);  // the first entry is already 0
    EXPECT_EQ(slot.eventCount, 3);

    auto full = ListOf({});
    for (int k = 1; k <= 199; ++k) full->AnalysisEventList[k] = static_cast<uint16_t>(40 * k);
    full->AnalysisEventList[0] = 199;
    TraceRecord untouched;
    full->InsertStartEvent(117, untouched);
    EXPECT_EQ(untouched.eventCount, 0);
}

TEST(MeasureShortRangeEvents, FoldsTheSectionAttenuationNearTypicalFiber) {
    // Range index 0 at 1550 nm with a 3 ns pulse; sections of 0.05 to 3 dB/km.
    constexpr double spacing = 0.0319;
    for (const double dbPerKm : {0.05, 0.19, 0.5, 3.0}) {
        const SampleArray s = FiberTrace(40, dbPerKm, spacing, 12000, 3, {{4000, -0.4}});
        auto a = PreparedAnalysis(s, spacing, 0, 3, {4000, 12000});
        a->candidateKinds = {};
        a->candidateKinds[0] = 4;
        a->candidateKinds[1] = 3;
        TraceRecord slot;
        a->MeasureShortRangeEvents(1.0f, a->AnalysisEventList, slot);
        ASSERT_EQ(slot.eventCount, 3) << dbPerKm;
        EXPECT_EQ(slot.events[1].type, kEventDown);
        EXPECT_EQ(slot.events[2].type, kEventReflect);
        // Outside 0.5 .. 1.5 typ a value is folded into 0.95 typ +- typ / 5.
        for (int k = 1; k < 3; ++k) {
            const double att = slot.events[k].attenuation;
            if (dbPerKm != 0.19) {
                EXPECT_NEAR(att, 0.95 * 0.19, 0.19 / 5 + 1e-6) << dbPerKm << " row " << k;
            }
            EXPECT_NEAR(att, 0.19, 0.19 / 2 + 1e-6) << dbPerKm << " row " << k;
        }
    }
}

}  // namespace
}  // namespace lumetra
