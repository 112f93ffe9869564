/*
 * Checks the individual CAnalyse primitives on synthetic traces whose samples count 1000 units per
 * dB, so 40000 is 40 dB. The fixture resets one analysis object with default inputs and an empty
 * sample array, then writes a linear fiber decline straight into its samples. Each test edits
 * those samples and calls one primitive. It then checks that primitive's result fields or return
 * value, including how it rejects ranges that are empty, reversed, negative or past the trace end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/canalyse.h"

namespace lumetra {
namespace {

// A 1550 nm trace at 0.5 m per sample: typical decline 0.095 units per sample.
class Primitives : public ::testing::Test {
protected:
    void SetUp() override {
        a = std::make_unique<CAnalyse>();
        // Reset comes first with empty samples so that FillFiber, not Reset, decides the trace
        // contents.
        a->Reset(Inputs(), SampleArray{});
        // At 65535 no sample counts as saturated until a test lowers the level.
        a->saturationLevel = 65535;
        FillFiber(0.19);
    }
    // The range index is fixed at 4; wavelength index 6 with 0.5 m spacing gives the 0.19 dB/km
    // typical slope used throughout.
    static AnalysisInputs Inputs(int wavelength = 6, int pulseNs = 100, double spacing = 0.5) {
        return AcquisitionInputs(spacing, 4, pulseNs, wavelength);
    }
    // Backscatter from 40 dB declining with the given attenuation in dB/km.
    void FillFiber(double dbPerKm) {
        // For 0.19 dB/km sample 1000 is 40000 - 1000 * 0.095 = 39905; the cast truncates, so the
        // decline moves in whole-unit steps.
        for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] = static_cast<uint16_t>(40000 - i * 0.5 * dbPerKm);
    }
    std::unique_ptr<CAnalyse> a;
};

TEST_F(Primitives, FitLineMeasuresSlopeInDbPerKmAndInterceptAtZero) {
    for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] = static_cast<uint16_t>(40000 - 2 * i);
    // A drop of 2 units per 0.5 m sample is 0.002 dB per 0.0005 km, which gives the expected -4
    // dB/km.
    a->FitLine(1000, 2000);
    EXPECT_NEAR(a->fit.slope, -4.0, 1e-4);
    EXPECT_NEAR(a->fit.intercept, 40000, 0.5);
    // Swapping the endpoints must give the same slope, so the order of the bounds does not matter.
    a->FitLine(2000, 1000);
    EXPECT_NEAR(a->fit.slope, -4.0, 1e-4);
}

TEST_F(Primitives, FitLineRejectsDegenerateRanges) {
    struct Case {
        int start, end;
    };
    for (const Case c : {Case{500, 500}, Case{100, 16384}, Case{16384, 100}, Case{-5, 100}, Case{100, -5}}) {
        // Both fields are preset to 7 so the check proves that FitLine clears them on a rejected
        // range.
        a->fit.slope = 7;
        a->fit.intercept = 7;
        a->FitLine(c.start, c.end);
        EXPECT_EQ(a->fit.slope, 0) << c.start << ".." << c.end;
        EXPECT_EQ(a->fit.intercept, 0) << c.start << ".." << c.end;
    }
}

TEST_F(Primitives, ResetReplacesAZeroSpacing) {
    // A zero spacing must not reach the fit, where it would divide; Reset replaces it with 1.
    a->Reset(Inputs(6, 100, 0), a->samples);
    a->FitLine(10, 20);
    EXPECT_EQ(a->Inputs().spacing, 1);
}

TEST_F(Primitives, SaturationLevelIgnoresTheLastSamples) {
    // The spike at 16100 lies past the searched part and is ignored, while 15999 is still inside,
    // so the level is 50000.
    a->samples[16100] = 65000;
    a->samples[15999] = 50000;
    a->FindSaturationLevel();
    EXPECT_EQ(a->saturationLevel, 50000);
}

TEST_F(Primitives, StraightSectionAcceptsPlainFiberOnly) {
    double att = 0;
    EXPECT_TRUE(a->IsStraightSection(3000, 1000, att));
    EXPECT_NEAR(att, 0.19, 0.02);

    FillFiber(1.0);  // five times the typical attenuation
    EXPECT_FALSE(a->IsStraightSection(3000, 1000, att));

    FillFiber(0.19);
    for (int i = 2000; i < kSamplesPerTrace; ++i) a->samples[i] -= 3000;  // a 3 dB step inside
    EXPECT_FALSE(a->IsStraightSection(3000, 1000, att));
}

TEST_F(Primitives, StraightSectionRefusesShortOrSaturatedOrInvalidSpans) {
    double att = 1;
    // The span 1000..1040 is only 40 samples, yet the attenuation is still written: it leaves its
    // starting value of 1.
    EXPECT_FALSE(a->IsStraightSection(1040, 1000, att));  // 50 samples or less
    EXPECT_NEAR(att, 0.19, 0.2);
    // With the bounds reversed the span is refused and the attenuation is set to zero.
    EXPECT_FALSE(a->IsStraightSection(1000, 2000, att));
    EXPECT_EQ(att, 0);
    EXPECT_FALSE(a->IsStraightSection(20000, 1000, att));

    // 40000 - 0.095 * i stays at or above 39800 for i up to about 2105.
    a->saturationLevel = 39800;  // samples before about 2100 reach it
    EXPECT_FALSE(a->IsStraightSection(1500, 0, att));
    a->saturationLevel = 39900;  // reached only before the inspected half
    EXPECT_TRUE(a->IsStraightSection(3000, 1000, att));
}

TEST_F(Primitives, UniformSectionFollowsTheLinearDecline) {
    double att = 0;
    EXPECT_TRUE(a->IsUniformSection(4000, 1000, att));
    EXPECT_NEAR(att, 0.19, 0.02);
    for (int i = 3000; i < kSamplesPerTrace; ++i) a->samples[i] -= 1000;
    EXPECT_FALSE(a->IsUniformSection(4000, 1000, att));
    // The span 1000..1005 is too short, so the call returns false and zeroes the attenuation.
    EXPECT_FALSE(a->IsUniformSection(1005, 1000, att));
    EXPECT_EQ(att, 0);
    EXPECT_FALSE(a->IsUniformSection(16384, 1000, att));
}

TEST_F(Primitives, SectionNoiseIsThreeTimesTheMeanDeviationFromTheTypicalLine) {
    EXPECT_NEAR(a->SectionNoise(1000, 2000), 0, 3);
    for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] += (i % 2 ? 100 : -100);
    EXPECT_NEAR(a->SectionNoise(1000, 2001), 300, 5);
    EXPECT_EQ(a->SectionNoise(-1, 100), 0);
    EXPECT_EQ(a->SectionNoise(100, 100), 0);
    EXPECT_EQ(a->SectionNoise(100, 16384), 0);
}

TEST_F(Primitives, CapLevelBeforeNeverRaisesALevel) {
    for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] = 20000;
    // A 21000 bump at 961..980 lies inside the window just before 1000 but far outside the window
    // before 5000.
    for (int i = 961; i <= 980; ++i) a->samples[i] = 21000;
    struct Case {
        int p, level, result;
    };
    // 79 and 16201 are too close to the trace ends and return the level unchanged. At 1000 the cap
    // is the bump maximum of 21000, and levels already below it stay as they are.
    const Case cases[] = {{79, 10000, 10000},   {16201, 10000, 10000}, {1000, 30000, 21000},
                          {1000, 20500, 20500}, {1000, 10000, 10000},  {5000, 30000, 20000}};
    for (const Case& c : cases) EXPECT_EQ(a->CapLevelBefore(c.p, c.level), c.result) << c.p << ' ' << c.level;
}

TEST_F(Primitives, ReflectiveAtFindsPeaksAndSteps) {
    EXPECT_FALSE(a->IsReflectiveAt(4));
    EXPECT_FALSE(a->IsReflectiveAt(16380));
    EXPECT_FALSE(a->IsReflectiveAt(5000));
    for (int i = 5000; i < 5040; ++i) a->samples[i] += 5000;
    EXPECT_TRUE(a->IsReflectiveAt(5000));
    FillFiber(0.19);
    // The 0.5 dB drop starts at 8032, so the windows on either side of 8000 see different levels.
    for (int i = 8032; i < kSamplesPerTrace; ++i) a->samples[i] -= 500;  // a loss between the windows
    EXPECT_TRUE(a->IsReflectiveAt(8000));
    for (int p : {5, 30, 16300, 16379}) EXPECT_FALSE(a->IsReflectiveAt(p)) << p;
}

TEST_F(Primitives, NoiseFloorTakesTheQuietestBlockNearestTheEnd) {
    for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] = static_cast<uint16_t>(3000 + (i % 2 ? 50 : -50));
    int floor = 0;
    EXPECT_EQ(a->NoiseFloorDeviation(floor), 50);
    EXPECT_EQ(floor, 3000);

    for (int i = 15381; i <= 16380; ++i) a->samples[i] = 4000;
    for (int i = 13381; i <= 14380; ++i) a->samples[i] = 2000;
    // Only this 5000 spike disturbs the flat 2000 block, and |5000 - 2000| / 1000 gives the
    // deviation of 3.
    a->samples[13380] = 5000;  // the deviation starts one sample before the block
    EXPECT_EQ(a->NoiseFloorDeviation(floor), 3);
    EXPECT_EQ(floor, 2000);
}

TEST(MedianOf, MiddleElementOfThePartialSort) {
    struct Case {
        std::vector<int> values;
        int median;
    };
    // The result is the element at index n/2 after sorting: {1,2,3,4} gives 3, the upper middle,
    // and an empty input gives 0.
    const Case cases[] = {{{5, 1, 3}, 3}, {{4, 1, 3, 2}, 3}, {{7}, 7}, {{}, 0}, {{-5, -1, -9, 0, 2}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CAnalyse::MedianOf(c.values.data(), static_cast<int>(c.values.size())), c.median);
}

TEST_F(Primitives, DerivativeComparesWindowsEightySamplesApart) {
    // A decline of one unit per sample makes any pair of windows 80 samples apart differ by 80.
    for (int i = 0; i < kSamplesPerTrace; ++i) a->samples[i] = static_cast<uint16_t>(30000 - i);
    a->slopeClass.fill(9);
    a->ComputeDerivative();
    // The first entry and the entries from 16000 on have no full pair of windows and stay 0.
    EXPECT_EQ(a->derivative[0], 0);
    EXPECT_EQ(a->derivative[1], 80);
    EXPECT_EQ(a->derivative[15999], 80);
    EXPECT_EQ(a->derivative[16000], 0);
    // slopeClass is prefilled with 9, so a 0 here shows ComputeDerivative rewrites it.
    EXPECT_EQ(a->slopeClass[100], 0);
}

TEST_F(Primitives, SharedValuesFollowWavelengthAndPulse) {
    // 0.19 dB/km times 0.0005 km per sample is 0.095 units per sample.
    EXPECT_NEAR(a->Inputs().SlopePerSample(), 0.095, 1e-12);
    EXPECT_EQ(a->Inputs().PulseSamples(), 20);
    EXPECT_EQ(Inputs(10).Typical(), 3.0);
    EXPECT_EQ(Inputs(40).Typical(), 0.19);
    // A zero pulse width still counts as one sample.
    EXPECT_EQ(Inputs(6, 0).PulseSamples(), 1);
}

TEST(CAnalyseConstruction, ClearsTheFixedFlags) {
    auto a = std::make_unique<CAnalyse>();
    for (int32_t flag : a->fixedFlags) EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace lumetra
