// DetectEvents on random and degenerate traces with plausible and implausible settings: it must stay
// inside the trace (the sanitizer build checks every access), keep its outputs in range and give the
// same result when run twice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysisinputs.h"
#include "analysis/canalyse.h"
#include "model/conversions.h"
#include "robustnesstraces.h"

namespace lumetra {
namespace {

using test::DegenerateTraces;
using test::RandomSimulatedTraces;
using test::TraceCase;

struct Settings {
    double spacing;
    int16_t range, pulse, wavelength;
    int32_t full;
};

// Plausible settings for most runs; every eighth run takes implausible ones.
Settings SettingsFor(int n) {
    static const Settings odd[] = {{0, 5, 100, 6, 1},      {-1, 3, 50, 6, 0},       {NAN, 4, 100, 6, 1},
                                   {1e-3, 9, 20000, 6, 1}, {1e3, 0, 3, 10, 0},      {1.02, 15, 0, 12, 1},
                                   {0.5, -1, -5, -1, 0},   {16.3, 12, 32767, 40, 1}};
    if (n % 8 == 7) return odd[(n / 8) % 8];
    const int16_t pulses[] = {3, 5, 10, 30, 100, 320, 1000, 3000, 10000, 20000};
    const int16_t range = static_cast<int16_t>(n % 10);
    const int16_t wavelength = static_cast<int16_t>((n / 10) % 12);
    const double spacing = SpacingForRange(InitialGroupIndexTable(), range, wavelength);
    return {spacing, range, pulses[(n / 3) % 10], wavelength, n % 2};
}

// Everything a run leaves for the later stages.
struct Outputs {
    EventPositionList eventList;
    std::array<int32_t, kCandidateCapacity> kinds;
    std::array<uint16_t, kCandidateListSize> reflective, weak, step;
    int32_t counts[3];
    int32_t ghost[2];

    explicit Outputs(const CAnalyse& a)
        : eventList(a.AnalysisEventList),
          kinds(a.candidateKinds),
          reflective(a.reflectiveCandidates),
          weak(a.weakCandidates),
          step(a.stepCandidates),
          counts{a.reflectiveCount, a.weakCount, a.stepCount},
          ghost{a.ghostFound, a.ghostPosition} {}
    bool operator==(const Outputs&) const = default;
};

void CheckRanges(const CAnalyse& a, const Settings& set, const std::string& what) {
    if (set.full == 0) {
        ASSERT_LE(a.AnalysisEventList[0], kCandidateCapacity) << what;
        for (int k = 1; k <= a.AnalysisEventList[0]; ++k) ASSERT_LT(a.AnalysisEventList[k], kSamplesPerTrace) << what;
    } else {
        for (int32_t count : {a.reflectiveCount, a.weakCount, a.stepCount}) {
            ASSERT_GE(count, 0) << what;
            ASSERT_LE(count, kCandidateListSize) << what;
        }
        for (int k = 0; k < a.reflectiveCount; ++k)
            ASSERT_LT(a.reflectiveCandidates[k] & kPositionMask, kSamplesPerTrace) << what;
    }
    ASSERT_TRUE(a.ghostFound == 0 || a.ghostFound == 1) << what;
}

TEST(DetectionRobustness, StaysInsideTheTraceAndRepeatsItself) {
    std::vector<TraceCase> cases = DegenerateTraces();
    for (TraceCase& c : RandomSimulatedTraces(140)) cases.push_back(std::move(c));
    ASSERT_GE(cases.size(), 300u);

    auto a = std::make_unique<CAnalyse>();
    int n = 0;
    for (const TraceCase& c : cases) {
        for (int run = 0; run < 2; ++run, ++n) {
            const Settings set = SettingsFor(n);
            const std::string what = c.name + " with settings " + std::to_string(n);
            const AnalysisInputs in = AcquisitionInputs(set.spacing, set.range, set.pulse, set.wavelength);
            a->Reset(in, c.samples);
            a->DetectEvents(set.full);
            const Outputs first(*a);
            CheckRanges(*a, set, what);
            a->Reset(in, c.samples);
            a->DetectEvents(set.full);
            ASSERT_TRUE(Outputs(*a) == first) << what;
        }
    }
    for (int32_t flag : a->fixedFlags) EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace lumetra
