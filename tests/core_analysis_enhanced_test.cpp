// The enhanced analysis on simulated traces whose events are known, and on a real trace of the
// shared files where they are present: each stage's result found in the event rows it writes (a
// level step at its place with its loss, the end at the noise, a ghost left out, a gainer measured,
// a saturated reflection), the engine chosen through the session, and degenerate traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/analysisengine.h"
#include "analysis/enhanced/stages.h"
#include "robustnesstraces.h"
#include "session/session.h"
#include "sim/scenariolibrary.h"
#include "sim/simulatedset.h"

namespace lumetra {
namespace {

sim::Scenario Span(uint16_t range, uint16_t pulseNs, double lengthKm) {
    sim::Scenario s;
    s.name = "span";
    s.rangeIndex = range;
    s.pulseWidthNs = pulseNs;
    s.fiberLengthKm = lengthKm;
    return s;
}

sim::SimEvent Event(sim::SimEventKind kind, double km, double lossDb, std::optional<double> reflectance = {}) {
    return {kind, km, lossDb, reflectance};
}

struct Analysed {
    std::unique_ptr<TraceSet> set = std::make_unique<TraceSet>();
    sim::SimulatedTrace trace;
    int pulseSamples = 1;
    const TraceRecord& Slot() const { return set->Current(); }
    // The row within one pulse (at least 5 samples) of a sample; nullptr when there is none.
    const EventRecord* RowNear(int sample) const {
        for (int k = 1; k < Slot().eventCount; ++k) {
            if (std::abs(Slot().events[k].sampleIndex - sample) <= std::max(5, pulseSamples)) return &Slot().events[k];
        }
        return nullptr;
    }
};

// The simulated trace in its set, not analysed yet (a test may reshape its samples first).
Analysed Simulated(const sim::Scenario& scenario, uint32_t seed) {
    Analysed a;
    a.trace = sim::Simulate(scenario, seed);
    sim::FillTraceSet(scenario, a.trace, *a.set);
    a.pulseSamples =
        static_cast<int>(scenario.pulseWidthNs * sim::PulseMetresPerNs(scenario.groupIndex) / a.trace.spacingM + 0.5);
    return a;
}

void RunEnhanced(Analysed& a) {
    CAnalyse analyse;
    RunAnalysisWith(AnalysisEngine::kEnhanced, *a.set, analyse);
}

Analysed AnalyseEnhanced(const sim::Scenario& scenario, uint32_t seed = 3) {
    Analysed a = Simulated(scenario, seed);
    RunEnhanced(a);
    return a;
}

// A scenario of the simulator's library; a failure of the test when it does not load.
sim::Scenario LibraryScenario(const char* name) {
    sim::Scenario s;
    std::string error;
    EXPECT_TRUE(sim::LoadScenario(name, s, error)) << name << ": " << error;
    return s;
}

int TruthSample(const Analysed& a, sim::SimEventKind kind) {
    for (const sim::GroundTruthEvent& e : a.trace.events) {
        if (e.kind == kind) return e.sampleIndex;
    }
    return -1;
}

TEST(EnhancedAnalysis, FindsLevelStepsAtTheirPlaceWithTheirLoss) {
    struct Case {
        uint16_t range, pulseNs;
        double lengthKm, spliceKm, lossDb;
    } const cases[] = {{5, 100, 12, 4, 0.3}, {7, 3000, 70, 30, 0.5}, {9, 20000, 200, 90, 0.4}, {3, 30, 3, 0.4, 0.15}};
    for (const Case& c : cases) {
        sim::Scenario s = Span(c.range, c.pulseNs, c.lengthKm);
        s.events = {Event(sim::SimEventKind::splice, c.spliceKm, c.lossDb),
                    Event(sim::SimEventKind::end, c.lengthKm, 0, -14)};
        const Analysed a = AnalyseEnhanced(s);
        const std::string what =
            "splice at " + std::to_string(c.spliceKm) + " km, " + std::to_string(c.pulseNs) + " ns";
        const EventRecord* row = a.RowNear(TruthSample(a, sim::SimEventKind::splice));
        ASSERT_NE(row, nullptr) << what;
        EXPECT_EQ(row->type, kEventDown) << what;
        EXPECT_NEAR(row->loss, c.lossDb, 0.05) << what;
        EXPECT_EQ(a.Slot().eventCount, 3) << what;  // front panel, splice, end
    }
}

// Small splices every one to two kilometres on a 4 us trace: each transition lies within the
// windows of the next, so the spread of the step statistic along the trace is made of the splices
// themselves. Each is still found at its place with its loss, and nothing else is (seed 7: a
// detection over long windows once landed between two splices and pulled one off its place).
TEST(EnhancedAnalysis, FindsSmallSplicesThatFollowOneAnotherClosely) {
    const sim::Scenario s = LibraryScenario("r7-dense-splices-1550-4000ns");
    for (uint32_t seed : {1u, 2u, 7u}) {
        const Analysed a = AnalyseEnhanced(s, seed);
        for (const sim::GroundTruthEvent& e : a.trace.events) {
            const std::string what = std::to_string(e.positionKm) + " km, seed " + std::to_string(seed);
            const EventRecord* row = a.RowNear(e.sampleIndex);
            ASSERT_NE(row, nullptr) << what;
            if (e.kind == sim::SimEventKind::splice) {
                EXPECT_NEAR(row->loss, e.lossDb, 0.03) << what;
            }
        }
        EXPECT_EQ(a.Slot().eventCount, static_cast<int>(a.trace.events.size()) + 1) << seed;
    }
}

TEST(EnhancedAnalysis, MeasuresAShortPulsesSpliceAsOneStepWhenTheReceiverSlowsItsTransition) {
    sim::Scenario s = Span(5, 30, 6);
    s.events = {Event(sim::SimEventKind::splice, 3, 0.15), Event(sim::SimEventKind::end, 6, 0, -14)};
    Analysed a = Simulated(s, 3);
    // A receiver slower than the pulse: every sample the mean of the twelve up to it.
    SampleArray& samples = a.set->slots[0].samples;
    const SampleArray sharp = samples;
    for (int i = 0; i < kSamplesPerTrace; ++i) {
        double sum = 0;
        for (int k = std::max(0, i - 11); k <= i; ++k) sum += sharp[k];
        samples[i] = static_cast<uint16_t>(sum / (i - std::max(0, i - 11) + 1));
    }
    RunEnhanced(a);
    const int splice = TruthSample(a, sim::SimEventKind::splice);
    int rows = 0;
    for (int k = 1; k < a.Slot().eventCount; ++k) rows += std::abs(a.Slot().events[k].sampleIndex - splice) <= 16;
    EXPECT_EQ(rows, 1);
    const EventRecord* row = a.RowNear(splice);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->loss, 0.15, 0.03);
}

TEST(EnhancedAnalysis, EndsTheFiberWhereTheBackscatterMeetsTheNoiseAndNeverBeyond) {
    // A cut (non-reflective) end far out, where the backscatter is a few dB over the floor.
    sim::Scenario s = Span(8, 3000, 95);
    s.attenuationDbPerKm = 0.22;
    s.launchLevelDb = 30;
    s.events = {Event(sim::SimEventKind::end, 95, 0)};
    const Analysed a = AnalyseEnhanced(s);
    const int end = TruthSample(a, sim::SimEventKind::end);
    const EventRecord& last = a.Slot().events[a.Slot().eventCount - 1];
    EXPECT_LE(std::abs(last.sampleIndex - end), a.pulseSamples);
    EXPECT_EQ(last.loss, 0);
    EXPECT_LE(a.Slot().eventCount, 2);
    // The fiber's attenuation from its whole length, not from the noisy stretch before its end.
    EXPECT_NEAR(last.attenuation, 0.22, 0.005);
}

// A fiber that ends a few hundred metres before the end of the range leaves only that much floor:
// the floor is measured there, not on the last kilometre of backscatter. One that ends in the last
// few dozen metres leaves none, the range ending in its end reflection's recovery.
TEST(EnhancedAnalysis, EndsAFiberThatEndsShortlyBeforeTheEndOfTheRange) {
    for (double lengthKm : {8.0, 8.2, 8.33, 8.36}) {
        sim::Scenario s = Span(4, 30, lengthKm);  // 8.41 km of range
        s.events = {Event(sim::SimEventKind::end, lengthKm, 0, -14)};
        const Analysed a = AnalyseEnhanced(s);
        const EventRecord& last = a.Slot().events[a.Slot().eventCount - 1];
        EXPECT_LE(std::abs(last.sampleIndex - TruthSample(a, sim::SimEventKind::end)), 5) << lengthKm;
        EXPECT_EQ(a.Slot().eventCount, 2) << lengthKm;
    }
}

// Points an instrument took before its front panel lie below the floor; the launch follows them.
TEST(EnhancedAnalysis, TheNoiseOfAFloorClippedBetweenBurstsStartsAtTheEnd) {
    sim::Scenario s = Span(5, 1000, 10);
    s.events = {Event(sim::SimEventKind::end, 10, 0)};
    const sim::SimulatedTrace trace = sim::Simulate(s, 4);
    const int pulseSamples =
        static_cast<int>(s.pulseWidthNs * sim::PulseMetresPerNs(s.groupIndex) / trace.spacingM + 0.5);
    int end = 0;
    for (const sim::GroundTruthEvent& e : trace.events) end = e.sampleIndex;
    // After the end, the receiver's noise: bursts of 40 samples, clipped to 0 between them, whose
    // height fades from 8 dB to 3 dB as the receiver settles, so that early bursts stand higher
    // than any at the trace's end.
    SampleArray samples = trace.samples;
    for (int i = end + 2 * pulseSamples; i < kSamplesPerTrace; ++i) {
        const double fading = 8000 - 5000.0 * i / kSamplesPerTrace;
        samples[i] = (i / 40) % 2 == 0 ? 0 : static_cast<uint16_t>(fading * (0.6 + 0.4 * ((i * 7919) % 97) / 97.0));
    }
    const AnalysisInputs in = AcquisitionInputs(trace.spacingM, s.rangeIndex, s.pulseWidthNs, 1);
    const enhanced::Acquisition acq = enhanced::AcquisitionOf(in);
    const enhanced::TraceLevels levels(samples);
    const enhanced::TraceBounds bounds = enhanced::FindTraceBounds(levels, acq, enhanced::EstimateNoise(levels, acq));
    EXPECT_TRUE(bounds.reachesNoise);
    EXPECT_LE(std::abs(bounds.noiseStart - end), 3 * pulseSamples);
}

// A connector two to four pulses behind a strong front reflection sits on the launch's recovery:
// its reflection turns the falling trace up, and its loss takes the level below where the
// recovery had got to. It is listed, not taken for the end of the recovery.
TEST(EnhancedAnalysis, FindsAReflectionOnTheRecoveryOfTheLaunch) {
    sim::Scenario s = Span(6, 1000, 30);
    s.frontReflectanceDb = -35;
    for (double km : {0.25, 0.4}) {
        s.events = {Event(sim::SimEventKind::connector, km, 2.0, -55), Event(sim::SimEventKind::end, 30, 0, -14)};
        for (uint32_t seed : {1u, 2u, 3u}) {
            const Analysed a = AnalyseEnhanced(s, seed);
            const std::string what = std::to_string(km) + " km, seed " + std::to_string(seed);
            const EventRecord* row = a.RowNear(TruthSample(a, sim::SimEventKind::connector));
            ASSERT_NE(row, nullptr) << what;
            EXPECT_EQ(row->type, kEventReflect) << what;
            EXPECT_NEAR(row->loss, 2.0, 0.05) << what;
            EXPECT_EQ(a.Slot().eventCount, 3) << what;
        }
    }
}

TEST(EnhancedAnalysis, StartsAtTheFrontPanelWhenPointsBeforeItWereStored) {
    sim::Scenario s = Span(5, 100, 12);
    s.events = {Event(sim::SimEventKind::splice, 4, 0.3), Event(sim::SimEventKind::end, 12, 0, -14)};
    Analysed a = Simulated(s, 2);
    constexpr int kBefore = 230;
    SampleArray& samples = a.set->slots[0].samples;
    const uint16_t lowest = *std::min_element(samples.begin(), samples.end());
    std::copy_backward(samples.begin(), samples.end() - kBefore, samples.end());
    std::fill(samples.begin(), samples.begin() + kBefore, lowest);
    RunEnhanced(a);

    const EventRecord* splice = a.RowNear(TruthSample(a, sim::SimEventKind::splice) + kBefore);
    ASSERT_NE(splice, nullptr);
    EXPECT_NEAR(splice->loss, 0.3, 0.05);
    EXPECT_EQ(a.Slot().eventCount, 3);  // front panel, splice, end: nothing at the launch's rise
}

// The bundled scenarios of what real instruments store: points before the front panel, and a slow
// receiver's tail after the end. Every splice and connector is found and the table ends at the end.
TEST(EnhancedAnalysis, HandlesTheInstrumentScenariosOfTheLibrary) {
    for (const char* name : {"r6-front-offset-1550-1000ns", "r5-slow-recovery-1310-100ns"}) {
        const Analysed a = AnalyseEnhanced(LibraryScenario(name));
        for (const sim::GroundTruthEvent& e : a.trace.events) EXPECT_NE(a.RowNear(e.sampleIndex), nullptr) << name;
        EXPECT_EQ(a.Slot().eventCount, static_cast<int>(a.trace.events.size()) + 1) << name;
    }
}

// A receiver slower than the pulse leaves a long tail after the launch; where the launch's dead
// zone is taken to end, the last of that tail must not become a loss. A splice with fiber before
// it, 150 m or only 50 m (five pulses) after a connector, stays, and nothing comes between them.
TEST(EnhancedAnalysis, TellsTheLastOfARecoveryTailFromALossAfterIt) {
    const sim::Scenario slow = LibraryScenario("r3-slow-receiver-1310-30ns");
    for (uint32_t seed : {6u, 7u, 8u}) {
        const Analysed a = AnalyseEnhanced(slow, seed);
        EXPECT_EQ(a.RowNear(26), nullptr) << seed;
    }
    for (double spliceKm : {3.15, 3.05}) {
        sim::Scenario s = Span(5, 100, 10);
        s.events = {Event(sim::SimEventKind::connector, 3, 0.4, -45), Event(sim::SimEventKind::splice, spliceKm, 0.3),
                    Event(sim::SimEventKind::end, 10, 0, -14)};
        const Analysed a = AnalyseEnhanced(s);
        const EventRecord* splice = a.RowNear(TruthSample(a, sim::SimEventKind::splice));
        ASSERT_NE(splice, nullptr) << spliceKm;
        EXPECT_NEAR(splice->loss, 0.3, 0.05) << spliceKm;
        EXPECT_EQ(a.Slot().eventCount, 4) << spliceKm;  // front panel, connector, splice, end
    }
}

// After a strong end reflection the receiver recovers slowly: the trace falls far faster than fiber
// down to the floor. That tail is no fiber, whatever the end's measured loss; a large loss with
// fiber after it (a splitter) ends nothing.
TEST(EnhancedAnalysis, EndsAtAReflectionFollowedOnlyByARecoveryTail) {
    enum class Tail { none, steep, flattening };
    struct Case {
        double splitterLossDb;
        Tail tail;
    } const cases[] = {{0.5, Tail::steep}, {5, Tail::none}, {5, Tail::steep}, {0.5, Tail::flattening}};
    for (const Case& c : cases) {
        sim::Scenario s = Span(5, 100, 8);
        s.events = {Event(sim::SimEventKind::connector, 3, c.splitterLossDb, -45),
                    Event(sim::SimEventKind::end, 8, 0, -14)};
        Analysed a = Simulated(s, 4);
        const int end = TruthSample(a, sim::SimEventKind::end);
        SampleArray& samples = a.set->slots[0].samples;
        const int from = end + 4 * a.pulseSamples;
        const double before = samples[end - 2 * a.pulseSamples];
        const double fiberFall = a.set->slots[0].sampleSpacing * 0.35;  // 0.001 dB per sample
        for (int i = from; i < kSamplesPerTrace && c.tail != Tail::none; ++i) {
            const double t = i - from;
            // Steep: 3 dB down from the backscatter just before the end, then 0.004 dB per sample
            // (about 30 times the fiber's fall) until it meets the floor. Flattening: a receiver's
            // recovery from 10 dB down, falling fast and then no faster than fiber.
            const double level = c.tail == Tail::steep
                                     ? before - 3000 - 4 * t
                                     : before - 10000 - 6000 * (1 - std::exp(-t / 300)) - fiberFall * t;
            samples[i] = std::max<uint16_t>(samples[i], static_cast<uint16_t>(std::max(0.0, level)));
        }
        RunEnhanced(a);
        const std::string what =
            std::to_string(c.splitterLossDb) + " dB splitter, tail " + std::to_string(static_cast<int>(c.tail));
        const EventRecord& last = a.Slot().events[a.Slot().eventCount - 1];
        EXPECT_LE(std::abs(last.sampleIndex - end), a.pulseSamples) << what;
        EXPECT_EQ(a.Slot().eventCount, 3) << what;  // front panel, connector or splitter, end
    }
}

TEST(EnhancedAnalysis, KeepsTheFiberBehindASplitterWhoseShortSpansEndInReflections) {
    sim::Scenario s = Span(5, 100, 6);
    s.events = {Event(sim::SimEventKind::connector, 2, 13, -40), Event(sim::SimEventKind::connector, 2.1, 0.5, -35),
                Event(sim::SimEventKind::connector, 2.2, 0.5, -35), Event(sim::SimEventKind::connector, 2.3, 0.5, -35),
                Event(sim::SimEventKind::end, 6, 0, -14)};
    const Analysed a = AnalyseEnhanced(s);
    const EventRecord& last = a.Slot().events[a.Slot().eventCount - 1];
    EXPECT_LE(std::abs(last.sampleIndex - TruthSample(a, sim::SimEventKind::end)), a.pulseSamples);
    EXPECT_EQ(a.Slot().eventCount, 6);
}

TEST(EnhancedAnalysis, SeparatesAReflectionOnTheTrailingEdgeOfAnother) {
    sim::Scenario s = Span(5, 1000, 6);
    s.events = {Event(sim::SimEventKind::connector, 3, 0.5, -40), Event(sim::SimEventKind::connector, 3.22, 0.4, -40),
                Event(sim::SimEventKind::end, 6, 0, -14)};
    const Analysed a = AnalyseEnhanced(s);
    for (const sim::GroundTruthEvent& e : a.trace.events) {
        const EventRecord* row = a.RowNear(e.sampleIndex);
        ASSERT_NE(row, nullptr) << e.sampleIndex;
        EXPECT_EQ(row->type, kEventReflect) << e.sampleIndex;
    }
    EXPECT_EQ(a.Slot().eventCount, 4);
}

TEST(EnhancedAnalysis, LeavesOutTheGhostOfAStrongReflection) {
    sim::Scenario s = Span(5, 100, 10);
    s.events = {Event(sim::SimEventKind::connector, 2, 0.3, -18), Event(sim::SimEventKind::echo, 4, 0, -50),
                Event(sim::SimEventKind::end, 10, 0, -14)};
    const Analysed a = AnalyseEnhanced(s);
    const EventRecord* connector = a.RowNear(TruthSample(a, sim::SimEventKind::connector));
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->type, kEventReflect);
    EXPECT_EQ(a.RowNear(TruthSample(a, sim::SimEventKind::echo)), nullptr);
}

TEST(EnhancedAnalysis, MeasuresAGainerAsANegativeLoss) {
    sim::Scenario s = Span(5, 320, 14);
    s.events = {Event(sim::SimEventKind::gain, 5, -0.4), Event(sim::SimEventKind::end, 14, 0, -14)};
    const Analysed a = AnalyseEnhanced(s);
    const EventRecord* row = a.RowNear(TruthSample(a, sim::SimEventKind::gain));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->type, kEventUp);
    EXPECT_NEAR(row->loss, -0.4, 0.05);
}

// A gain and a loss a dozen pulses apart raise the backscatter between them: a plateau as high as
// a weak reflection, but as long as the gap. Both steps are listed, not one reflection.
TEST(EnhancedAnalysis, TellsAGainAndALossAFewPulsesApartFromAReflection) {
    sim::Scenario s = Span(5, 30, 8);
    s.events = {Event(sim::SimEventKind::gain, 5, -0.12), Event(sim::SimEventKind::splice, 5.04, 0.55),
                Event(sim::SimEventKind::end, 8, 0, -14)};
    for (uint32_t seed : {1u, 2u, 3u}) {
        const Analysed a = AnalyseEnhanced(s, seed);
        const EventRecord* gain = a.RowNear(TruthSample(a, sim::SimEventKind::gain));
        const EventRecord* loss = a.RowNear(TruthSample(a, sim::SimEventKind::splice));
        ASSERT_NE(gain, nullptr) << seed;
        ASSERT_NE(loss, nullptr) << seed;
        EXPECT_EQ(gain->type, kEventUp) << seed;
        EXPECT_NEAR(gain->loss, -0.12, 0.03) << seed;
        EXPECT_EQ(loss->type, kEventDown) << seed;
        EXPECT_NEAR(loss->loss, 0.55, 0.03) << seed;
    }
}

TEST(EnhancedAnalysis, MeasuresASaturatedReflectionAndTheFiberAfterIt) {
    sim::Scenario s = Span(5, 100, 10);
    s.events = {Event(sim::SimEventKind::connector, 3, 0.5, -14), Event(sim::SimEventKind::splice, 6, 0.3),
                Event(sim::SimEventKind::end, 10, 0, -14)};
    const Analysed a = AnalyseEnhanced(s);
    const EventRecord* connector = a.RowNear(TruthSample(a, sim::SimEventKind::connector));
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->type, kEventReflect);
    EXPECT_GT(connector->reflectance, 0);
    EXPECT_NEAR(connector->loss, 0.5, 0.08);
    const EventRecord* splice = a.RowNear(TruthSample(a, sim::SimEventKind::splice));
    ASSERT_NE(splice, nullptr);
    EXPECT_NEAR(splice->loss, 0.3, 0.05);
}

// Another supplier's file states the backscatter coefficient of its fiber; the reflectance of a peak
// follows it dB for dB. Our own files carry a fixed one, which is left aside.
TEST(EnhancedAnalysis, ReflectanceFollowsTheFilesBackscatterCoefficient) {
    sim::Scenario s = Span(5, 100, 10);
    s.events = {Event(sim::SimEventKind::connector, 4, 0.3, -45), Event(sim::SimEventKind::end, 10, 0, -14)};
    const auto returnLossWith = [&](uint16_t coefficient, bool own) {
        auto set = std::make_unique<TraceSet>();
        const sim::SimulatedTrace trace = sim::Simulate(s, 1);
        sim::FillTraceSet(s, trace, *set);
        set->ownSupplier = own;
        set->slots[0].backscatterCoefficient = coefficient;
        CAnalyse analyse;
        RunAnalysisWith(AnalysisEngine::kEnhanced, *set, analyse);
        EXPECT_GE(set->Current().eventCount, 3);
        return set->Current().events[1].reflectance;
    };
    EXPECT_NEAR(returnLossWith(800, false) - returnLossWith(750, false), 5.0, 1e-3);
    EXPECT_EQ(returnLossWith(800, true), returnLossWith(750, true));
}

TEST(EnhancedAnalysis, TheSessionRunsTheEngineItWasGiven) {
    sim::Scenario s = Span(5, 100, 10);
    s.events = {Event(sim::SimEventKind::splice, 4, 0.3), Event(sim::SimEventKind::end, 10, 0, -14)};
    auto set = std::make_unique<TraceSet>();
    sim::FillTraceSet(s, sim::Simulate(s, 1), *set);
    auto standardSet = std::make_unique<TraceSet>(*set);
    Session session(TextSettings{}, std::move(set), SessionKind::kFiles);
    EXPECT_EQ(session.Engine(), AnalysisEngine::kStandard);
    session.Analyse();
    CAnalyse analyse;
    RunAnalysis(*standardSet, analyse);
    ASSERT_EQ(session.Traces().Current().eventCount, standardSet->Current().eventCount);
    EXPECT_EQ(std::memcmp(session.Traces().Current().events.data(), standardSet->Current().events.data(),
                          sizeof(EventRecord) * standardSet->Current().eventCount),
              0);

    session.SetAnalysisEngine(AnalysisEngine::kEnhanced);
    session.Analyse();
    auto enhancedSet = std::make_unique<TraceSet>(*standardSet);
    RunAnalysisWith(AnalysisEngine::kEnhanced, *enhancedSet, analyse);
    ASSERT_EQ(session.Traces().Current().eventCount, enhancedSet->Current().eventCount);
    for (int k = 0; k < enhancedSet->Current().eventCount; ++k)
        EXPECT_EQ(session.Traces().Current().events[k].sampleIndex, enhancedSet->Current().events[k].sampleIndex);
}

// The enhanced engine's table of a real trace of the shared files; nullptr when they are absent.
std::unique_ptr<Session> AnalysedRealTrace(const std::string& name) {
    const std::string path = LUMETRA_CORPUS_DIR "/" + name;
    if (!std::filesystem::exists(path)) return nullptr;
    auto session = std::make_unique<Session>(TextSettings{});
    if (!session->Load(path).tracesReplaced) return nullptr;
    session->SetAnalysisEngine(AnalysisEngine::kEnhanced);
    session->Analyse();
    return session;
}

bool HasRowAt(const TraceRecord& slot, double km, int type) {
    for (int k = 1; k < slot.eventCount; ++k) {
        if (std::fabs(slot.events[k].position - km) < 0.01 && slot.events[k].type == type) return true;
    }
    return false;
}

// Real PON traces whose events follow one another closely: a second reflection 20 m after another,
// a loss 75 m after one, and end reflections that rise out of the noise or more slowly than the
// pulse, found partway up their rise. Each reflection and loss has its row; the rise into the end
// is no gainer.
TEST(EnhancedAnalysis, ReadsTheCloseEventsOfRealPonTraces) {
    const auto ranjanj1 = AnalysedRealTrace("ranjanj1__2022_06_01_1310_100ns_10sec_no_1.sor");
    const auto pon = AnalysedRealTrace("otdrml__PON_1.sor");
    if (ranjanj1 == nullptr || pon == nullptr) GTEST_SKIP() << "no corpus at " << LUMETRA_CORPUS_DIR;
    const TraceRecord& slot = ranjanj1->Traces().Current();
    EXPECT_TRUE(HasRowAt(slot, 14.031, kEventReflect));
    EXPECT_TRUE(HasRowAt(slot, 14.052, kEventReflect));
    EXPECT_TRUE(HasRowAt(slot, 16.100, kEventDown));
    EXPECT_TRUE(HasRowAt(slot, 17.029, kEventDown));
    for (const TraceRecord* trace : {&slot, &pon->Traces().Current()}) {
        EXPECT_EQ(trace->events[trace->eventCount - 1].type, kEventReflect);
        EXPECT_NE(trace->events[trace->eventCount - 2].type, kEventUp);
    }
    EXPECT_NEAR(slot.events[slot.eventCount - 1].position, 18.02, 0.01);
    EXPECT_NEAR(pon->Traces().Current().events[pon->Traces().Current().eventCount - 1].position, 4.99, 0.02);
}

// A 20 us trace whose floor is clipped only 4 km after the backscatter has faded into the noise:
// the end lies where the backscatter meets that noise (the instrument's end is at 39.49 km), not
// where the clipping begins (43.4 km); and the 12 dB bend that starts 3.5 km before it, within
// the end's reach of two pulses, is listed of its own.
TEST(EnhancedAnalysis, EndsARealTraceWhereItsBackscatterMeetsTheNoiseBeforeTheClippedFloor) {
    const auto yokogawa = AnalysedRealTrace("diolanjs__yokogawa.sor");
    if (yokogawa == nullptr) GTEST_SKIP() << "no corpus at " << LUMETRA_CORPUS_DIR;
    const TraceRecord& slot = yokogawa->Traces().Current();
    ASSERT_GE(slot.eventCount, 3);
    EXPECT_NEAR(slot.events[slot.eventCount - 1].position, 39.49, 1.0);  // half a pulse
    const EventRecord& bend = slot.events[slot.eventCount - 2];
    EXPECT_NEAR(bend.position, 36.0, 1.0);
    EXPECT_NEAR(bend.loss, 12.0, 1.0);
}

TEST(EnhancedAnalysis, EngineNames) {
    EXPECT_EQ(EngineNamed("standard"), AnalysisEngine::kStandard);
    EXPECT_EQ(EngineNamed("enhanced"), AnalysisEngine::kEnhanced);
    EXPECT_EQ(EngineNamed("Enhanced"), std::nullopt);
    EXPECT_EQ(EngineNamed(""), std::nullopt);
    EXPECT_EQ(EngineName(AnalysisEngine::kEnhanced), "enhanced");
}

}  // namespace
}  // namespace lumetra
