/*
 * Tests the event detection of CAnalyse on traces from the simulator, built from named or JSON
 * scenarios, and on synthetic sample arrays, comparing the candidates with the simulator's
 * ground-truth sample indices. A run calls Reset with the inputs and samples, then DetectEvents.
 * With full at 0 the candidates are read from AnalysisEventList, whose element 0 is the count,
 * paired with candidateKinds. With full at 1 the reflectiveCandidates list and weakCount are
 * checked. Further groups test MeasureTraceStatistics and the placement helpers on a straight
 * falling trace with added peaks. Every test calls Reset before it uses the analyser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysisinputs.h"
#include "analysis/canalyse.h"
#include "analysis/detection.h"
#include "sim/scenariolibrary.h"
#include "sim/simulator.h"

namespace lumetra {
namespace {

// One detection candidate as the tests read it: the sample position from AnalysisEventList and the
// kind code from candidateKinds. The tests accept kinds 2 and 3 for reflections at their foot and
// kind 4 for a loss step.
struct Candidate {
    int position;
    int kind;
};

// Loads a library scenario by name and simulates it with the seed stored in the scenario. A failed
// load is recorded as a test failure with the error text, but simulation still runs on whatever
// the scenario holds.
sim::SimulatedTrace SimulateNamed(const std::string& name) {
    sim::Scenario scenario;
    std::string error;
    EXPECT_TRUE(sim::LoadScenario(name, scenario, error)) << error;
    return sim::Simulate(scenario, scenario.seed);
}

// Same as SimulateNamed, but the scenario is parsed from JSON text given in the test.
sim::SimulatedTrace SimulateJson(const std::string& json) {
    sim::Scenario scenario;
    std::string error;
    EXPECT_TRUE(sim::ParseScenario(json, scenario, error)) << error;
    return sim::Simulate(scenario, scenario.seed);
}

// The inputs of a run with the acquisition settings and the end threshold.
AnalysisInputs Settings(double spacing, int range, int pulseNs, int wavelength, float endLossDb = 10.0f) {
    // The end-loss threshold is set after AcquisitionInputs, so each test can vary it while the
    // acquisition values stay as given. It defaults to 10 dB.
    AnalysisInputs in = AcquisitionInputs(spacing, range, pulseNs, wavelength);
    in.thresholds.endLossDb = endLossDb;
    return in;
}

// Uses the trace's own spacing, range index, pulse width and wavelength index, so detection sees
// the settings the trace was simulated with.
AnalysisInputs SettingsOf(const sim::SimulatedTrace& t, float endLossDb = 10.0f) {
    return Settings(t.spacingM, t.rangeIndex, t.pulseWidthNs, t.wavelengthIndex, endLossDb);
}

// A detection run: Reset with the inputs and the trace, then DetectEvents.
void Detect(CAnalyse& a, const SampleArray& samples, const AnalysisInputs& in, int32_t full) {
    a.Reset(in, samples);
    // The full value is passed through unchanged. The tests use 0 for the short-range output read
    // by Candidates and 1 for the path that fills reflectiveCandidates.
    a.DetectEvents(full);
}

// Runs the detection on the short-range output, which lists every candidate with its kind.
std::vector<Candidate> Candidates(CAnalyse& a, const sim::SimulatedTrace& t, float endLossDb = 10.0f) {
    Detect(a, t.samples, SettingsOf(t, endLossDb), 0);
    std::vector<Candidate> list;
    // AnalysisEventList holds the count at index 0 and positions from index 1, while
    // candidateKinds starts at 0, hence k - 1 for the kind of position k.
    for (int k = 1; k <= a.AnalysisEventList[0]; ++k) list.push_back({a.AnalysisEventList[k], a.candidateKinds[k - 1]});
    return list;
}

// Returns the first ground-truth event of the given kind. The scenario must contain one, because
// the result of find_if is dereferenced directly.
const sim::GroundTruthEvent& TruthOf(const sim::SimulatedTrace& t, sim::SimEventKind kind) {
    return *std::find_if(t.events.begin(), t.events.end(), [&](const auto& e) { return e.kind == kind; });
}

// Kinds 0 to 3 count as reflective here. Kind 4, which the splice test expects for a loss step,
// does not.
bool IsReflective(int kind) {
    return kind >= 0 && kind <= 3;
}

// Gives every test a newly constructed analyser.
class Detection : public ::testing::Test {
protected:
    std::unique_ptr<CAnalyse> a = std::make_unique<CAnalyse>();
};

TEST_F(Detection, ConnectorAndEndGiveCandidatesAtTheFootOfTheirRisesAndNoneBetween) {
    const sim::SimulatedTrace t = SimulateNamed("r5-connector-1550-100ns");
    const int connector = TruthOf(t, sim::SimEventKind::connector).sampleIndex;
    const int end = TruthOf(t, sim::SimEventKind::end).sampleIndex;
    const std::vector<Candidate> list = Candidates(*a, t);
    // Exactly two candidates, the connector and the fiber end, so no spurious event appears on the
    // fiber between them.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[0].position, connector, 2);
    EXPECT_TRUE(list[0].kind == 2 || list[0].kind == 3) << list[0].kind;
    // The fiber end is reached first by the slope-change test looking ahead, which marks the fall to
    // the noise as a loss step at the foot of the end reflection.
    EXPECT_NEAR(list[1].position, end, 2);
    EXPECT_TRUE(list[1].kind == 2 || list[1].kind == 3 || list[1].kind == 4) << list[1].kind;

    // The same trace is run again with full at 1. Its first reflective entry must be the
    // short-range connector position with ReflectiveFlag set, so both paths place the connector on
    // the same sample.
    Detect(*a, t.samples, SettingsOf(t), 1);
    ASSERT_GE(a->reflectiveCount, 1);
    EXPECT_EQ(a->reflectiveCandidates[0], list[0].position | ReflectiveFlag);
}

TEST_F(Detection, ReflectionsOnShortRangesAreKindTwoOrThreeAtTheirFoot) {
    // In these short-range scenarios every ground-truth event is a reflection. Candidate k is
    // matched with event k, so the candidates must come out in the same order as the events.
    for (const char* name : {"r0-jumper-1550-5ns", "r0-patchcord-1310-3ns", "r1-lan-850-10ns"}) {
        const sim::SimulatedTrace t = SimulateNamed(name);
        const std::vector<Candidate> list = Candidates(*a, t);
        ASSERT_EQ(list.size(), t.events.size()) << name;
        for (size_t k = 0; k < list.size(); ++k) {
            EXPECT_NEAR(list[k].position, t.events[k].sampleIndex, 2) << name << " event " << k;
            EXPECT_TRUE(list[k].kind == 2 || list[k].kind == 3) << name << " event " << k;
        }
    }
}

TEST_F(Detection, HalfDecibelSpliceGivesOneLossStepNearTheStartOfTheDrop) {
    const sim::SimulatedTrace t = SimulateNamed("r4-splice-1550-100ns");
    // Guards the acquisition values of the scenario, range index 4 and wavelength index 6, that
    // the expected placement rests on.
    ASSERT_EQ(t.rangeIndex, 4);
    ASSERT_EQ(t.wavelengthIndex, 6);
    const int splice = TruthOf(t, sim::SimEventKind::splice).sampleIndex;
    const int end = TruthOf(t, sim::SimEventKind::end).sampleIndex;
    std::vector<Candidate> beforeEnd;
    for (const Candidate& c : Candidates(*a, t)) {
        // Candidates within 100 samples before the end, or beyond it, belong to the end and its
        // fall to the noise, so only earlier ones are kept.
        if (c.position < end - 100) beforeEnd.push_back(c);
    }
    // The 0.5 dB splice must give exactly one candidate, a loss step of kind 4, within 5 samples
    // of the true splice.
    ASSERT_EQ(beforeEnd.size(), 1u);
    EXPECT_EQ(beforeEnd[0].kind, 4);
    EXPECT_NEAR(beforeEnd[0].position, splice, 5);
}

TEST_F(Detection, ReflectionsCloserThanTheMinimumGapCollapseIntoOne) {
    // Range index 0: candidates closer than 5 x 8 samples are one event.
    const sim::SimulatedTrace t = SimulateJson(R"({
        "rangeIndex": 0, "pulseWidthNs": 10, "wavelengthNm": 1550, "fiberLengthKm": 0.4,
        "launchLevelDb": 44, "noiseFloorDb": 4,
        "events": [{"kind": "connector", "positionKm": 0.1, "lossDb": 0.2, "reflectanceDb": -45},
                   {"kind": "connector", "positionKm": 0.1008, "lossDb": 0.2, "reflectanceDb": -40}]})");
    // The two connectors lie 0.1 km and 0.1008 km out, 0.8 m apart. Candidates within 100 samples
    // of the first are counted, and only one may remain.
    const int first = t.events[0].sampleIndex;
    int near = 0;
    for (const Candidate& c : Candidates(*a, t)) near += std::abs(c.position - first) < 100 ? 1 : 0;
    EXPECT_EQ(near, 1);
}

TEST_F(Detection, EchoOfAStrongConnectorIsCutOnlyAboveSixDecibelEndThreshold) {
    const sim::SimulatedTrace t = SimulateNamed("r3-echo-1550-100ns");
    const int connector = TruthOf(t, sim::SimEventKind::connector).sampleIndex;
    const int end = TruthOf(t, sim::SimEventKind::end).sampleIndex;
    const int echo = TruthOf(t, sim::SimEventKind::echo).sampleIndex;
    // A candidate counts as near a point when it lies within 3 samples of it.
    const auto hasCandidateNear = [](const std::vector<Candidate>& list, int at) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Candidate& c) { return std::abs(c.position - at) <= 3; });
    };

    // At end thresholds of 6 and 1 dB no ghost is recognised: ghostFound stays 0, ghostPosition
    // keeps the value 16000, and a candidate remains at the echo.
    for (const float threshold : {6.0f, 1.0f}) {
        const std::vector<Candidate> list = Candidates(*a, t, threshold);
        EXPECT_EQ(a->ghostFound, 0) << threshold;
        EXPECT_EQ(a->ghostPosition, 16000) << threshold;
        EXPECT_TRUE(hasCandidateNear(list, echo)) << threshold;
    }

    // At 10 dB the echo is recognised as a ghost of the connector: ghostPosition lies within 3
    // samples of it, and the echo candidate is removed while the end candidate stays.
    const std::vector<Candidate> list = Candidates(*a, t, 10.0f);
    EXPECT_EQ(a->ghostFound, 1);
    EXPECT_NEAR(a->ghostPosition, connector, 3);
    EXPECT_TRUE(hasCandidateNear(list, end));
    EXPECT_FALSE(hasCandidateNear(list, echo));
}

TEST_F(Detection, AFullCandidateListKeepsOnlyTheFirstTen) {
    // Range index 3: a strong reflection every 120 samples, far more than 100 of them.
    SampleArray s{};
    for (int i = 0; i < kSamplesPerTrace; ++i) {
        // The trace falls one unit per 20 samples from 40000. An 8000 peak of 12 samples starts at
        // each multiple of 120 above 400, so the first peak is at 480, because 401 to 479 all give
        // i % 120 of 12 or more.
        s[i] = static_cast<uint16_t>(40000 - i / 20);
        if (i > 400 && i % 120 < 12) s[i] += 8000;
    }
    Detect(*a, s, Settings(0.2553, 3, 50, 6), 0);
    // The list stops at 10 entries. Entry k is the peak at 480 + 120 (k - 1), for example 1560 for
    // k = 10, and every entry has a reflective kind.
    ASSERT_EQ(a->AnalysisEventList[0], 10);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_NEAR(a->AnalysisEventList[k], 480 + 120 * (k - 1), 2) << k;
        EXPECT_TRUE(IsReflective(a->candidateKinds[k - 1])) << k;
    }
}

TEST_F(Detection, GeneralPathSortsReflectionsAndStepsIntoTheirLists) {
    const sim::SimulatedTrace t = SimulateNamed("r5-metro-1490-320ns");
    // The general path with full at 1 on the metro scenario.
    Detect(*a, t.samples, SettingsOf(t), 1);
    const int connector = TruthOf(t, sim::SimEventKind::connector).sampleIndex;
    const int end = TruthOf(t, sim::SimEventKind::end).sampleIndex;
    ASSERT_EQ(a->reflectiveCount, 2);
    // Entries carry a flag beside the position, so kPositionMask is applied before comparing with
    // the truth.
    EXPECT_NEAR(a->reflectiveCandidates[0] & kPositionMask, connector, 2);
    EXPECT_NEAR(a->reflectiveCandidates[1] & kPositionMask, end, 2);
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(a->reflectiveCandidates[k] & ReflectiveFlag);
    // No weak candidates are found, and the slot after the two reflections is 0.
    EXPECT_EQ(a->weakCount, 0);
    EXPECT_EQ(a->reflectiveCandidates[2], 0);
}

TEST_F(Detection, RisesWithinTheMinimumEventDistanceAreNotTaken) {
    // Range index 2 at 1310 nm: nothing closer than 8 m (62 samples) to the start.
    SampleArray s{};
    // The fiber falls one unit per 30 samples up to 12000, then drops to a noise level of 3000.
    for (int i = 0; i < kSamplesPerTrace; ++i) s[i] = static_cast<uint16_t>(i < 12000 ? 40000 - i / 30 : 3000);
    // The added rise at samples 50 to 59 lies at 50 x 0.1283 = 6.4 m, inside the 8 m minimum
    // distance.
    for (int i = 50; i < 60; ++i) s[i] += 9000;
    Detect(*a, s, Settings(0.1283, 2, 10, 1), 0);
    // Any candidate found must lie beyond 8 m, so the rise at 6.4 m must not be among them.
    for (int k = 1; k <= a->AnalysisEventList[0]; ++k) EXPECT_GT(a->AnalysisEventList[k] * 0.1283, 8.0);
}

TEST_F(Detection, SmallRiseThatTurnsEarlyAndDipsIsTakenOnlyWhenTheTraceStaysDown) {
    // Range index 1 (no slope-change test): a 0.4 dB rise at 6000 that turns at its sixth sample and
    // falls back to the fiber level 11 samples after its foot. When the trace climbs back after the
    // dip, the rise was only the front of a dip and is no small reflection.
    struct Case {
        bool climbsBack;
        int candidates;
    };
    // Each case gives the expected candidate count: 0 when the trace climbs back after the dip, 1
    // when it stays down.
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SampleArray s{};
        for (int i = 0; i < kSamplesPerTrace; ++i) s[i] = static_cast<uint16_t>(i < 12000 ? 40000 - i / 20 : 3000);
        const int x = 6000;
        // The 400 step starts at x + 1, so sample x is the foot of the rise.
        for (int i = x + 1; i < 12000; ++i) s[i] += 400;
        // An extra 20 at x + 5 makes the rise peak there and turn down from its sixth sample.
        s[x + 5] += 20;
        // Removing 400 from x + 11 brings the trace back to the fiber level. In the climbing case
        // the dip ends at x + 13, and from x + 14 on the trace is 400 higher again.
        for (int i = x + 11; i <= (c.climbsBack ? x + 13 : 11999); ++i) s[i] -= 400;
        Detect(*a, s, Settings(0.2553, 1, 50, 6), 0);
        ASSERT_EQ(a->AnalysisEventList[0], c.candidates) << c.climbsBack;
        if (c.candidates == 1) {
            // When taken, the rise is placed exactly at its foot x, with kind 0.
            EXPECT_EQ(a->AnalysisEventList[1], x);
            EXPECT_EQ(a->candidateKinds[0], 0);
        }
    }
}

// ---- Trace statistics ----

TEST(TraceStatistics, PulseWindowFollowsThePulseWidth) {
    // A flat trace is used because only the pulse width is varied.
    auto a = std::make_unique<CAnalyse>();
    SampleArray flat;
    flat.fill(20000);
    // Pairs of pulse width in ns and the expected window in samples, all at range index 4. The
    // window grows with the pulse but not in proportion: 50 ns gives 20 and 500 ns gives 117.
    const std::pair<int16_t, int> cases[] = {{10, 12}, {50, 20}, {500, 117}, {1000, 215}, {5000, 979}};
    for (const auto& [pulse, window] : cases) {
        a->Reset(Settings(0.5106, 4, pulse, 6), flat);
        EXPECT_EQ(detection::MeasureTraceStatistics(*a).pulseWindow, window) << pulse;
    }
}

TEST(TraceStatistics, ScanEndOfTracesWithoutAFiberEnd) {
    auto a = std::make_unique<CAnalyse>();
    // At noise level everywhere after the launch: every pass runs down to 1000.
    SampleArray noise;
    // Noise of 3000 to 3399 from a multiplicative pattern, with no fall that could be read as a
    // fiber end.
    for (int i = 0; i < kSamplesPerTrace; ++i) noise[i] = static_cast<uint16_t>(3000 + (i * 7919 % 400));
    // The first 20 samples stand high as the launch.
    for (int i = 0; i < 20; ++i) noise[i] = 40000;
    a->Reset(Settings(1.0211, 5, 100, 6), noise);
    // MeasureTraceStatistics is called without DetectEvents here, so the fullAnalysis flag is set
    // directly before it.
    a->fullAnalysis = 1;
    EXPECT_LE(detection::MeasureTraceStatistics(*a).scanEnd, 1000);

    // A fiber longer than the range never falls to the noise: the estimate stays at 16,200.
    const sim::SimulatedTrace t = SimulateNamed("r4-beyond-range-1310-160ns");
    a->Reset(Settings(t.spacingM, 4, 160, t.wavelengthIndex), t.samples);
    a->fullAnalysis = 1;
    // This trace is simulated from a fiber longer than the range, so scanEnd must keep the value
    // 16200.
    EXPECT_EQ(detection::MeasureTraceStatistics(*a).scanEnd, 16200);
}

TEST(TraceStatistics, MinimumEventDistanceByRangeWavelengthAndPulse) {
    auto a = std::make_unique<CAnalyse>();
    SampleArray flat;
    flat.fill(20000);
    struct Case {
        int16_t range, wavelength, pulse;
        double metres;
    };
    // Each case gives range index, wavelength index, pulse in ns and the expected distance in
    // metres. The same 3 ns pulse at range 0 gives 2.0 m at wavelength 10 but 0.8 m at wavelength
    // 6. At range 8, pulses of 3000, 5000 and 20000 ns give 30, 200 and 400 m.
    const Case cases[] = {{0, 10, 3, 2.0},     {0, 6, 3, 0.8},       {1, 6, 10, 2.0},    {3, 6, 50, 8.0},
                          {5, 6, 100, 20.0},   {6, 6, 1000, 50.0},   {7, 6, 500, 24.0},  {7, 6, 3000, 200.0},
                          {8, 6, 5000, 200.0}, {8, 6, 20000, 400.0}, {8, 6, 3000, 30.0}, {9, 6, 10000, 600.0},
                          {9, 6, 3000, 36.0},  {12, 6, 100, 1.0}};
    for (const Case& c : cases) {
        // A spacing of 1 is passed for every case, and the distance is compared exactly, as a
        // double, with the expected metres.
        a->Reset(Settings(1, c.range, c.pulse, c.wavelength), flat);
        EXPECT_EQ(detection::MeasureTraceStatistics(*a).minEventDistanceM, c.metres) << c.range << ' ' << c.pulse;
    }
}

// ---- Placement and confirmation ----

class Placement : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset gets an all-zero array, and the analyser's own samples are then overwritten with a
        // line falling one unit per 20 samples. The tests change a->samples directly after Reset.
        a->Reset(Settings(0.2553, 3, 50, 6), SampleArray{});
        for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] = static_cast<uint16_t>(40000 - i / 20);
    }
    void AddPeak(int at, int width, int height) {
        // Samples are uint16_t, so callers keep the sample plus height below 65536. The largest
        // used here is 40000 + 9000.
        for (int i = at; i < at + width; ++i) a->samples[i] += height;
    }
    std::unique_ptr<CAnalyse> a = std::make_unique<CAnalyse>();
};

TEST_F(Placement, LocatorFindsTheFootOfARise) {
    AddPeak(5000, 12, 6000);
    // A 12-sample peak at 5000 on the ramp. Modes 0, 2 and 3 all place it within one sample of
    // 4999, the last sample before the rise.
    for (int mode : {0, 2, 3}) EXPECT_NEAR(a->LocateEvent(4990, mode, 0), 4999, 1) << mode;
}

TEST_F(Placement, LocatorKeepsItsIndexBoundaries) {
    EXPECT_EQ(a->LocateEvent(5, 0, 0), 5);  // i below the half window
    AddPeak(5000, 12, 6000);
    // With a third argument of 4998, every listed mode returns at least 4998 + 8.
    for (int mode : {0, 2, 3}) EXPECT_GE(a->LocateEvent(4995, mode, 4998), 4998 + 8) << mode;
    // Each mode from 0 to 5 is called with indices near and past the trace end, and the result
    // must stay inside 0..kSamplesPerTrace - 1.
    for (int mode = 0; mode <= 5; ++mode) {
        for (int i : {15, 16200, 16383, 20000}) {
            const int p = a->LocateEvent(i, mode, 0);
            EXPECT_TRUE(p >= 0 && p < kSamplesPerTrace) << mode << ' ' << i;
        }
    }
}

TEST_F(Placement, LocatorPlacesALossAtTheStartOfItsDrop) {
    // A lasting drop of 1500 from sample 8000 on. Mode 1 must place it within 3 samples of 8000.
    for (int i = 8000; i < kSamplesPerTrace; ++i) a->samples[i] -= 1500;
    EXPECT_NEAR(a->LocateEvent(7990, 1, 0), 8000, 3);
}

TEST_F(Placement, SameRiseFollowsAMonotonicClimb) {
    // A climb of 40 per sample over 3000..3099. At 3100 the ramp value of 39845 is below the
    // climb's end of 41960, so the climb stops there.
    for (int i = 3000; i < 3100; ++i) a->samples[i] = static_cast<uint16_t>(38000 + 40 * (i - 3000));
    EXPECT_TRUE(a->IsSameRise(3050, 3010));
    EXPECT_TRUE(a->IsSameRise(3014, 3010));   // closer than 8
    EXPECT_FALSE(a->IsSameRise(3200, 3050));  // the climb ended in between
}

TEST_F(Placement, NoiseConfirmationAcceptsTheTraceEndsAndClearRises) {
    // Positions 10, 49, 15501 and 16000 on the plain ramp, which has no rise, are all accepted.
    for (int p : {10, 49, 15501, 16000}) EXPECT_TRUE(a->IsConfirmedOverNoise(p, 100, 40000)) << p;
    AddPeak(6000, 20, 5000);
    EXPECT_TRUE(a->IsConfirmedOverNoise(6000, 100, 60000));
}

TEST_F(Placement, RiseOverNoiseComparesWithTheSwingsBefore) {
    // A square wave of plus and minus 300 around 30000 with a period of 6 samples sets the swing
    // that a rise must clear.
    for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] = static_cast<uint16_t>(30000 + (i % 6 < 3 ? 300 : -300));
    a->samples[4000] = 29600;  // the foot of the rise
    AddPeak(4001, 10, 100);
    // A rise of 100 above a foot of 29600 stays inside the swings. Adding 3000 more, 3100 in all,
    // clears them.
    EXPECT_FALSE(a->RisesOverNoise(4000));
    AddPeak(4001, 10, 3000);
    EXPECT_TRUE(a->RisesOverNoise(4000));
    AddPeak(100, 5, 400);
    EXPECT_TRUE(a->RisesOverNoise(100));  // the valley lies below index 150
}

TEST_F(Placement, ClusterSplitFindsCompanionsOnlyAroundStrongLevels) {
    // Adds a ripple of 0, 20 or 40 to every sample.
    for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] += 20 * (i % 3);  // small ripple of the fiber
    // Two 9000 peaks 40 samples apart, at 6000 and 6040.
    AddPeak(6000, 12, 9000);
    AddPeak(6040, 12, 9000);
    ClusterLists lists;
    // A level of 2999 at 6000 and a level of 40000 at 15785 both give no companions and leave both
    // lists empty.
    EXPECT_EQ(a->SplitCluster(2999, 10, 6000, lists), 0);
    EXPECT_EQ(a->SplitCluster(40000, 10, 15785, lists), 0);
    EXPECT_EQ(lists.beforeCount + lists.afterCount, 0);
    // With the level of the sample before the first peak, the second peak is found as a companion
    // after it, within 2 samples of 6040.
    EXPECT_GE(a->SplitCluster(a->samples[5999], 10, 6000, lists), 1);
    ASSERT_GE(lists.afterCount, 1);
    EXPECT_NEAR(lists.after[0], 6040, 2);
}

}  // namespace
}  // namespace lumetra
