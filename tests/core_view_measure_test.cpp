#include <gtest/gtest.h>

#include <cmath>

#include "model/tables.h"
#include "view/abresult.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

using test::MakeSet;

void Fill(SampleArray& samples, int from, int to, uint16_t value) {
    for (int i = from; i < to; ++i) samples[i] = value;
}

TEST(FitLine, LeastSquaresLineOfTheCurrentSlot) {
    auto set = MakeSet();
    set->condition.sampleSpacing = 2.0;
    for (int i = 0; i < kSamplesPerTrace; ++i) set->Current().samples[i] = static_cast<uint16_t>(50000 - 2 * i);
    for (auto [start, end] : {std::pair{100, 5000}, std::pair{5000, 100}}) {
        const LineFit fit = FitLine(*set, start, end);
        EXPECT_NEAR(fit.slope, -1.0, 1e-4);  // 2 units per 2 m sample = 1 dB/km falling
        EXPECT_NEAR(fit.intercept, 50000, 0.5);
    }
    set->condition.sampleSpacing = 0;  // counts as 1 m
    EXPECT_NEAR(FitLine(*set, 100, 5000).slope, -2.0, 1e-4);
    for (auto [start, end] : {std::pair{300, 300}, std::pair{300, 16384}, std::pair{16384, 300}, std::pair{-1, 300}}) {
        const LineFit fit = FitLine(*set, start, end);
        EXPECT_EQ(fit.slope, 0) << start << ' ' << end;
        EXPECT_EQ(fit.intercept, 0);
    }
}

TEST(ReturnLoss, BackscatterLessPulseAndReflectionHeight) {
    struct Case {
        uint16_t wavelengthIndex, pulseWidthNs;
        int32_t a, b;
        uint16_t levelAtB;
        double expected;
    };
    const Case cases[] = {
        {1, 100, 1000, 1200, 34000, 54.4494},  // 4 dB at 1310 nm, 100 ns: 81.7 - 20 - 7.2506
        {6, 100, 1000, 1200, 34000, 53.0494},  // 80.3 at other wavelengths
        {1, 0, 1000, 1200, 34000, 74.4494},    // a pulse of 0 counts as 1 ns
        {1, 100, 1000, 1200, 30000, 61.7},     // no rise: no reflection term
        {1, 100, 1000, 1200, 29000, 0},        // falling level
        {1, 100, 1200, 1000, 34000, 0},        // a after b
        {1, 100, 1000, 16384, 34000, 0},       // b past the trace
    };
    for (const Case& c : cases) {
        auto set = MakeSet();
        Fill(set->Current().samples, 0, kSamplesPerTrace, 30000);
        if (c.b < kSamplesPerTrace) set->Current().samples[c.b] = c.levelAtB;
        set->condition.wavelengthIndex = c.wavelengthIndex;
        set->condition.pulseWidthNs = c.pulseWidthNs;
        EXPECT_NEAR(ReturnLoss(*set, c.a, c.b), c.expected, 1e-4) << c.levelAtB;
        const int nm = kWavelengthNm[c.wavelengthIndex];
        EXPECT_NEAR(ReturnLossOf(c.a, c.b, set->Current().samples, nm, c.pulseWidthNs), c.expected, 1e-4);
    }
}

TEST(StartLevel, SmallerOfTheRaisedPeakAndTheStartSamples) {
    struct Case {
        const char* what;
        uint16_t level;
        uint16_t tail;
        float lastEventCumulativeLoss;  // < 0: no events
        int wavelengthNm;
        uint16_t expected;
    };
    const Case cases[] = {
        // flat 40,000: peak + 8,000 x 1 m x 0.19 = 41,520 against the start samples 40,000
        {"start samples", 40000, 1000, -1, 1550, 40000},
        // last event at 10,000 with 2.5 dB: 42,500, capped by the raised peak
        {"last event", 40000, 1000, 2.5f, 1550, 41520},
        {"last event, below the peak", 40000, 1000, 0.5f, 1552, 40500},
        // a low trace with a tail under 5,000: 6/5 of the tail when that is higher
        {"noise tail", 3000, 3000, -1, 1550, 3600},
        // an unknown wavelength raises the peak by 0.3 dB/km: 3,000 + 2,400 against 8,000
        {"unknown wavelength", 3000, 1000, 5.0f, 1500, 5400},
        // the raised peak saturates instead of wrapping round
        {"saturated peak", 65000, 1000, -1, 1550, 65000},
    };
    for (const Case& c : cases) {
        SampleArray samples{};
        Fill(samples, 0, kSamplesPerTrace, c.level);
        Fill(samples, 15285, 16285, c.tail);
        std::vector<EventRecord> events;
        if (c.lastEventCumulativeLoss >= 0) {
            events.resize(2);
            events[1].sampleIndex = 10000;
            events[1].cumulativeLoss = c.lastEventCumulativeLoss;
        }
        EXPECT_EQ(StartLevel(samples, 1.0, c.wavelengthNm, events), c.expected) << c.what;
    }
}

// A trace falling 0.2 dB/km (1 unit every 5 samples of 1 m) from 40,000, with a noise tail.
class MeasureAbTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_ = MakeSet(1, 0, 1000);
        set_->condition.wavelengthIndex = 6;
        for (int i = 0; i < 15000; ++i) Samples()[i] = static_cast<uint16_t>(40000 - i / 5);
        Fill(Samples(), 15000, kSamplesPerTrace, 1000);
    }
    SampleArray& Samples() { return set_->Current().samples; }
    std::unique_ptr<TraceSet> set_;
    AbResult result_;
};

TEST_F(MeasureAbTest, FromTheFrontPanelUsesTheStartLevel) {
    MeasureAB(*set_, result_);
    EXPECT_FLOAT_EQ(result_.distanceAB, 1.0f);
    EXPECT_FLOAT_EQ(result_.distanceA, 0);
    EXPECT_DOUBLE_EQ(result_.levelA, 40.0);  // start level, not sample 0
    EXPECT_DOUBLE_EQ(result_.levelB, 39.8);
    EXPECT_NEAR(result_.lossAB, 0.2, 1e-12);
    // (start level - mean of samples 1000, 999, 998) / 1 km
    EXPECT_NEAR(result_.averageLoss, 0.2, 1e-12);
}

TEST_F(MeasureAbTest, AverageLossFromALineFitAndDistancesWithTheHelixFactor) {
    set_->markerA = 500;
    set_->markerB = 3000;
    set_->condition.helixFactor = 1.5;
    MeasureAB(*set_, result_);
    EXPECT_NEAR(result_.averageLoss, 0.2, 1e-3);
    EXPECT_FLOAT_EQ(result_.distanceAB, 3.75f);
    EXPECT_FLOAT_EQ(result_.distanceB, 4.5f);
    EXPECT_NEAR(result_.lossAB, 0.5, 1e-12);
}

TEST_F(MeasureAbTest, MarkersOnOneSampleGiveZeroLossesAndKeepTheLevels) {
    set_->markerA = set_->markerB = 700;
    result_.levelA = 7;
    result_.eventLoss = 3;
    MeasureAB(*set_, result_);
    EXPECT_EQ(result_.distanceAB, 0);
    EXPECT_EQ(result_.lossAB, 0);
    EXPECT_EQ(result_.averageLoss, 0);
    EXPECT_EQ(result_.eventLoss, 0);
    EXPECT_EQ(result_.returnLoss, 0);
    EXPECT_EQ(result_.levelA, 7);
}

TEST(EventLoss, GapBetweenTheFitsOrTheLevelStepAbove3Db) {
    struct Case {
        uint16_t wavelengthIndex;
        uint16_t step;
        double expected;
    };
    const Case cases[] = {
        {6, 2000, 2.0},             // a 2 dB event is the gap between the lines
        {6, 3500, 3.5 - 2 * 0.19},  // above 3 dB: level difference less 2 km of typical loss
        {1, 3500, 3.5 - 2 * 0.35},  //
        {10, 3500, 3.5},            // 850 nm keeps the gap
    };
    for (const Case& c : cases) {
        auto set = MakeSet(1, 4000, 6000);
        set->condition.wavelengthIndex = c.wavelengthIndex;
        Fill(set->Current().samples, 0, 5000, 40000);
        Fill(set->Current().samples, 5000, kSamplesPerTrace, 40000 - c.step);
        AbResult result;
        MeasureAB(*set, result);
        EXPECT_NEAR(result.eventLoss, c.expected, 1e-9) << c.step;
        const int nm = kWavelengthNm[c.wavelengthIndex];
        EXPECT_NEAR(EventLossOf(4000, 6000, set->Current().samples, nm, 1.0), c.expected, 1e-9);
    }
}

TEST(EventLoss, FitsStayInsideTheTraceNearBothEnds) {
    // Only samples 100 .. 228 and 16172 .. 16300 are level; a fit outside them would tilt.
    SampleArray samples{};
    Fill(samples, 100, 16301, 40000);
    EXPECT_NEAR(EventLossOf(100, 16300, samples, 1550, 1.0), 0, 1e-9);
}

TEST(StoredTraceMeasurements, GuardsAndWavelengthLookup) {
    SampleArray samples{};
    for (int i = 0; i < kSamplesPerTrace; ++i) samples[i] = static_cast<uint16_t>(50000 - i / 4);
    EXPECT_NEAR(AverageLossOf(1000, 9000, samples, 1.0), 0.25, 1e-3);
    EXPECT_EQ(AverageLossOf(1000, 1000, samples, 1.0), 0);
    EXPECT_EQ(AverageLossOf(1000, 16384, samples, 1.0), 0);
    // A wavelength outside the table measures as 1310 nm.
    Fill(samples, 0, 5000, 40000);
    Fill(samples, 5000, kSamplesPerTrace, 36000);
    EXPECT_NEAR(EventLossOf(4000, 6000, samples, 1333, 1.0), 4 - 2 * 0.35, 1e-9);
    samples[6000] = 44000;
    EXPECT_NEAR(ReturnLossOf(4000, 6000, samples, 1333, 100), 54.4494, 1e-4);
    EXPECT_EQ(ReturnLossOf(4000, 16384, samples, 1310, 100), 0);
}

}  // namespace
}  // namespace lumetra
