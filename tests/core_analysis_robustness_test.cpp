// The whole analysis of both engines (detection, refinement, clean-up, launch/receive points, measurement) on
// random and degenerate traces with plausible and implausible settings: it must stay inside the trace
// (the sanitizer build checks every access), leave event rows in range and repeat itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysisengine.h"
#include "model/conversions.h"
#include "robustnesstraces.h"

namespace lumetra {
namespace {

// One run's acquisition settings: they go into the trace set and its single slot before each
// analysis.
struct Settings {
    uint16_t range, pulse, wavelength;
    double spacing;  // stored in the slot; the set is an SR-4731 set
    int32_t launchTime, receiveTime;
    AnalysisPurpose purpose;
};

// Plausible settings for most runs, each purpose in turn; every eighth run takes implausible ones.
Settings SettingsFor(int n) {
    // Zero, negative, NaN, tiny and huge spacings, pulse widths of 0 and 65535, and negative or
    // very large launch and receive times.
    static const Settings odd[] = {
        {5, 100, 6, 0, 0, 0, AnalysisPurpose::kAnalyse},
        {3, 50, 6, -1, 1000, 0, AnalysisPurpose::kAnalyse},
        {4, 100, 6, NAN, 0, 5000, AnalysisPurpose::kPrint},
        {9, 20000, 6, 1e-3, 0, 0, AnalysisPurpose::kAnalyse},
        {0, 3, 10, 1e3, 50, 50, AnalysisPurpose::kProposeEvent},
        {15, 0, 12, 1.02, 2000000, 0, AnalysisPurpose::kAnalyse},
        {0, 65535, 11, 0.5, -500, -500, AnalysisPurpose::kAnalyse},
        {12, 32767, 40, 16.3, 0, 1 << 30, AnalysisPurpose::kPrint},
    };
    // Every n with n % 8 == 7 uses this table, and n / 8 steps through its eight rows: n = 7 takes
    // row 0 and n = 15 takes row 1.
    if (n % 8 == 7) return odd[(n / 8) % 8];
    static const uint16_t pulses[] = {3, 5, 10, 30, 100, 320, 1000, 3000, 10000, 20000};
    static const AnalysisPurpose purposes[] = {AnalysisPurpose::kAnalyse, AnalysisPurpose::kPrint,
                                               AnalysisPurpose::kProposeEvent};
    // The range runs from 0 to 9 with n, and the wavelength index runs from 0 to 11 once every ten
    // runs.
    const auto range = static_cast<uint16_t>(n % 10);
    const auto wavelength = static_cast<uint16_t>((n / 10) % 12);
    // The spacing comes from the range and wavelength through the initial group index table, as a
    // real acquisition would give it.
    const double spacing = SpacingForRange(InitialGroupIndexTable(), range, wavelength);
    // Launch and receive fibers of 0 to 3 km on a third of the runs.
    const int32_t fiber = n % 3 == 0 ? KmToTravelTime((n % 31) * 0.1, 1.468) : 0;
    // Runs with fibers have n % 3 == 0 and so always use the first purpose. The receive time is
    // half the launch time; for example n = 3 gives 0.3 km of launch fiber.
    return {range, pulses[(n / 3) % 10], wavelength, spacing, fiber, fiber / 2, purposes[n % 3]};
}

void Fill(TraceSet& set, const test::TraceCase& c, const Settings& s) {
    // The whole set is reset first so that no event row or marker from the previous case survives
    // into this one.
    set = TraceSet{};
    set.traceCount = 1;
    set.sorLoaded = true;
    set.condition.rangeIndex = s.range;
    set.condition.pulseWidthNs = s.pulse;
    set.condition.wavelengthIndex = s.wavelength;
    TraceRecord& slot = set.slots[0];
    slot.samples = c.samples;
    slot.sampleSpacing = s.spacing;
    slot.wavelengthIndex = static_cast<int16_t>(s.wavelength);
    slot.fiber.launchFiberTime = s.launchTime;
    slot.fiber.receiveFiberTime = s.receiveTime;
}

void CheckRows(const TraceRecord& slot, const std::string& what) {
    // ASSERT stops the check at the first bad row, so later rows are never read past the count.
    ASSERT_GE(slot.eventCount, 1) << what;  // the start event at least
    ASSERT_LE(slot.eventCount, kEventListCapacity) << what;
    EXPECT_EQ(slot.events[0].sampleIndex, 0) << what;
    for (int k = 0; k < slot.eventCount; ++k) {
        const EventRecord& row = slot.events[k];
        ASSERT_LT(row.sampleIndex, kSamplesPerTrace) << what << " row " << k;
        ASSERT_LE(row.type, kEventReflect) << what << " row " << k;
    }
}

bool SameRows(const TraceRecord& a, const TraceRecord& b) {
    if (a.eventCount != b.eventCount) return false;
    for (int k = 0; k < a.eventCount; ++k) {
        const EventRecord& x = a.events[k];
        const EventRecord& y = b.events[k];
        // Fields are compared exactly; two NaNs count as equal, since NaN never compares equal to
        // itself.
        const auto same = [](float u, float v) { return u == v || (std::isnan(u) && std::isnan(v)); };
        if (x.sampleIndex != y.sampleIndex || x.type != y.type || !same(x.position, y.position) ||
            !same(x.attenuation, y.attenuation) || !same(x.loss, y.loss) || !same(x.reflectance, y.reflectance) ||
            !same(x.cumulativeLoss, y.cumulativeLoss) || x.markers != y.markers)
            return false;
    }
    return true;
}

class AnalysisRobustness : public testing::TestWithParam<AnalysisEngine> {};

TEST_P(AnalysisRobustness, StaysInsideTheTraceAndRepeatsItself) {
    std::vector<test::TraceCase> cases = test::DegenerateTraces();
    for (test::TraceCase& c : test::RandomSimulatedTraces(140)) cases.push_back(std::move(c));
    ASSERT_GE(cases.size(), 300u);

    // One analysis object and one set serve every case, so anything a run leaves behind can change
    // a later case.
    auto a = std::make_unique<CAnalyse>();
    auto set = std::make_unique<TraceSet>();
    for (size_t n = 0; n < cases.size(); ++n) {
        const Settings settings = SettingsFor(static_cast<int>(n));
        const std::string what = cases[n].name + " with settings " + std::to_string(n);
        Fill(*set, cases[n], settings);
        RunAnalysisWith(GetParam(), *set, *a, settings.purpose);
        CheckRows(set->slots[0], what);
        // The slot is copied before the second run; that run starts on a slot already holding the
        // first run's rows and must reproduce them exactly.
        const TraceRecord first = set->slots[0];
        RunAnalysisWith(GetParam(), *set, *a, settings.purpose);
        ASSERT_TRUE(SameRows(set->slots[0], first)) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, AnalysisRobustness,
                         testing::Values(AnalysisEngine::kStandard, AnalysisEngine::kEnhanced),
                         [](const testing::TestParamInfo<AnalysisEngine>& info) {
                             // Each engine's instance is named with its engine name.
                             return std::string(EngineName(info.param));
                         });

}  // namespace
}  // namespace lumetra
