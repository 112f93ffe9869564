// The refinement and the clean-up steps on hand-made and simulated traces: the end estimate and
// tail markers, the placement of entries on their events, the end-of-fiber truncation, the
// saturation tails and the merging of reflective candidates.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "analysis/analysisinputs.h"
#include "analysis/cleanup.h"
#include "analysis/eventlist.h"
#include "analysisfixture.h"

namespace lumetra {
namespace {

using test::FiberTrace;

constexpr double kSpacing = 1.0211;  // range index 5 at 1550 nm
constexpr uint16_t R = ReflectiveFlag;

std::vector<uint16_t> Entries(const CAnalyse& a) {
    return {a.AnalysisEventList.begin() + 1, a.AnalysisEventList.begin() + 1 + a.AnalysisEventList[0]};
}

// A run on the trace with the list and its keep-markers, with no detection candidates or echo to merge.
void SetEntries(CAnalyse& a, const SampleArray& s, const AnalysisInputs& in, std::initializer_list<uint16_t> entries,
                std::initializer_list<int> fixed = {}) {
    a.Reset(in, s);
    for (const uint16_t entry : entries) a.AnalysisEventList[++a.AnalysisEventList[0]] = entry;
    for (const int k : fixed) a.fixedFlags[k] = 1;
}

AnalysisInputs Inputs(int wavelength = 6, int range = 5) {
    return AcquisitionInputs(kSpacing, range, 100, wavelength);
}

TEST(RefineEvents, EndEstimateIsTheLastSampleWellAboveTheTail) {
    struct Case {
        const char* what;
        SampleArray samples;
        int16_t range;
        int endEstimate;
    };
    SampleArray flat{};
    flat.fill(30000);
    const Case cases[] = {
        {"a flat trace", flat, 5, 20},
        {"fiber into the floor at 9000", FiberTrace(40, 0.19, kSpacing, 9000, 3), 5, 8999},
        {"a 4 dB drop, range 8 (h = 3 dB)", FiberTrace(6, 0, kSpacing, 5000, 2), 8, 4999},
        {"a 4 dB drop, range 5 (h = 6.5 dB)", FiberTrace(6, 0, kSpacing, 5000, 2), 5, 20},
    };
    auto a = std::make_unique<CAnalyse>();
    for (const Case& c : cases) {
        a->Reset(Inputs(6, c.range), c.samples);
        a->RefineEvents();
        EXPECT_EQ(a->endEstimate, c.endEstimate) << c.what;
    }
    // Nothing in the trace rises above 1.3 times the tail maximum.
    a->Reset(Inputs(), flat);
    a->RefineEvents();
    EXPECT_EQ(a->lastAboveNoise, 105);
    EXPECT_EQ(a->endEventsAdded, 0);
    EXPECT_EQ(a->AnalysisEventList[0], 0);
}

TEST(RefineEvents, PlacesASpliceAtItsDropAndAConnectorAtTheFootOfItsRise) {
    sim::SimulatedTrace truth;
    auto set = test::SimulatedSet(test::NamedScenario("r5-metro-1490-320ns"), 1, &truth);
    auto a = std::make_unique<CAnalyse>();
    a->Reset(AcquisitionInputs(truth.spacingM, truth.rangeIndex, truth.pulseWidthNs, truth.wavelengthIndex),
             truth.samples);
    a->RefineEvents();
    const EventListEditor list(*a);
    const auto near = [&](int index, int tolerance) {
        for (int k = 1; k <= list.Count(); ++k) {
            if (std::abs(list.Position(k) - index) <= tolerance) return k;
        }
        return 0;
    };
    const int splice = near(truth.events[0].sampleIndex, 20);
    const int connector = near(truth.events[1].sampleIndex, 3);
    ASSERT_GT(splice, 0);
    ASSERT_GT(connector, 0);
    EXPECT_FALSE(list.Reflective(splice));
    EXPECT_TRUE(list.Reflective(connector));
}

TEST(TruncateAtFiberEnd, RemovesTheEventsBeyondTheFallBelowTheEndThreshold) {
    // 30 dB of fiber that ends at 8000 in a floor of 2 dB: the level drops below 10 dB there and stays
    // below 10 - 6 + 2 dB for the next 400 samples.
    const SampleArray s = FiberTrace(30, 0.19, kSpacing, 8000, 2);
    auto a = std::make_unique<CAnalyse>();
    SetEntries(*a, s, Inputs(), {3000, 8030, 8040 | R, 12000});
    TruncateAtFiberEnd(*a);
    EXPECT_EQ(Entries(*a), (std::vector<uint16_t>{3000, 8030}));

    // At 850 nm the level tests never apply.
    SetEntries(*a, s, Inputs(10), {3000, 8030, 8040 | R, 12000});
    TruncateAtFiberEnd(*a);
    EXPECT_EQ(a->AnalysisEventList[0], 4);

    // A fiber without a clear drop at its end keeps its events.
    SetEntries(*a, FiberTrace(30, 0.19, kSpacing, 8000, 26), Inputs(), {3000, 8030, 8040 | R, 12000});
    TruncateAtFiberEnd(*a);
    EXPECT_EQ(a->AnalysisEventList[0], 4);
}

// Fiber at 30 dB with a plateau at the trace maximum from 5000 for `length` samples, falling back
// to the fiber over 400 samples.
SampleArray SaturatedTrace(int length) {
    SampleArray s = FiberTrace(30, 0.19, kSpacing, 16384, 0);
    for (int i = 5000; i < 5000 + length; ++i) s[i] = 50000;
    for (int i = 0; i < 400; ++i) {
        const int at = 5000 + length + i;
        s[at] = static_cast<uint16_t>(s[at] + (20000 - 50 * i));
    }
    return s;
}

TEST(SaturationTails, RemoveUnfixedEventsOnTheRecoveryOnly) {
    auto a = std::make_unique<CAnalyse>();
    SetEntries(*a, SaturatedTrace(40), Inputs(), {3000, 5200, 5300 | R, 9000}, {3});
    MergeDetectionLists(*a);
    EXPECT_EQ(Entries(*a), (std::vector<uint16_t>{3000, 5300 | R, 9000}));

    // A plateau of 7 equal samples at the maximum removes nothing.
    SetEntries(*a, SaturatedTrace(7), Inputs(), {3000, 5200, 5300 | R, 9000}, {3});
    MergeDetectionLists(*a);
    EXPECT_EQ(a->AnalysisEventList[0], 4);
}

TEST(ListMerging, AReflectionReplacesTheEventItCoincidesWithAndFixesIt) {
    const SampleArray s = FiberTrace(30, 0.19, kSpacing, 16384, 0);
    auto a = std::make_unique<CAnalyse>();
    SetEntries(*a, s, Inputs(), {3000, 9000});
    a->reflectiveCount = 2;
    a->reflectiveCandidates[0] = 3050 | R;
    a->reflectiveCandidates[1] = 3100 | R;  // within 100 samples of the same event
    MergeDetectionLists(*a);
    EXPECT_EQ(Entries(*a), (std::vector<uint16_t>{3050 | R, 3100 | R, 9000}));
    const EventListEditor list(*a);
    EXPECT_TRUE(list.Fixed(1));
    EXPECT_TRUE(list.Fixed(2));
    EXPECT_FALSE(list.Fixed(3));
}

}  // namespace
}  // namespace lumetra
