// Closing a detection run: count limit, levels of the region beyond the scan end, the echo test and
// the output of the candidates into the analysis object.
#include <algorithm>

#include "analysis/detection.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {
namespace {

// The lowest of the highest five-sample means in the four quarters after the scan end.
int EndRegionLevel(const SampleArray& s, int scanEnd, int level) {
    const int q = (kSamplesPerTrace - scanEnd) / 4;
    if (q <= 5) return level;
    int lowest = 0;
    for (int r = 0; r < 4; ++r) {
        int highest = MeanFrom(s, scanEnd + r * q, 5);
        for (int j = scanEnd + r * q + 5; j < scanEnd + r * q + q; j += 5)
            highest = std::max(highest, MeanFrom(s, j, 5));
        lowest = r == 0 ? highest : std::min(lowest, highest);
    }
    return lowest;
}

}  // namespace

void FinishCandidates(CAnalyse& a, const TraceStatistics& st, CandidateList& list) {
    if (list.count >= kCandidateCapacity) list.count = 10;
    const int noiseLevel = st.noiseFloor + 3 * st.noiseDeviation / 2;
    const int endLevel = EndRegionLevel(a.samples, st.scanEnd, noiseLevel);

    a.ghostFound = 0;
    a.ghostPosition = 16000;
    if (list.count >= 2 && a.Inputs().thresholds.endLossDb > 6.0f) RunEchoTest(a, st, list, endLevel);

    if (a.fullAnalysis == 0) {
        a.AnalysisEventList[0] = static_cast<uint16_t>(list.count);
        for (int k = 0; k < list.count; ++k) a.AnalysisEventList[k + 1] = static_cast<uint16_t>(list.positions[k]);
    } else {
        WriteGeneralPathLists(a, st, list, noiseLevel, endLevel);
    }
}

}  // namespace lumetra::detection
