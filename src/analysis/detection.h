// Internal interfaces of the detection core: the values one run passes from the trace statistics
// to the candidate scan and the finishing, and the stage functions CAnalyse::DetectEvents runs.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/canalyse.h"
#include "analysis/stagemath.h"
#include "model/numeric.h"

namespace lumetra::detection {

// Candidate kinds written to CAnalyse::candidateKinds.
enum CandidateKind : int {
    kSmallReflection = 0,
    kModerateReflection = 1,  // also a slope change followed by a rise
    kRisingReflection = 2,    // rises by more than 2.5 to 4 dB further on
    kStrongReflection = 3,
    kLossStep = 4,
    kSlopeChangeRise = 5,
    kCompanion = 9,  // part of a cluster of close reflections
};

inline constexpr int kScanWindow = 10;

struct TraceStatistics {
    int traceMax = 0;        // largest sample among 0..16299
    int pulseWindow = 0;     // W, pulse length in samples adjusted by pulse width
    int noiseFloor = 0;      // F
    int noiseDeviation = 0;  // mean absolute deviation around F
    int endMargin = 0;       // 2000..4000 by noise deviation
    int scanEnd = 0;         // E: where the fiber's backscatter ends
    int slopeEnd = 0;        // range index 2 and above: where the trace leaves the fiber slope
    int scanStart = 0;
    double minEventDistanceM = 0;  // candidates at or closer than this to the start are not taken
    double sigma = 0;              // slope per sample
};

// The candidate list of one run; the kinds live in CAnalyse::candidateKinds.
struct CandidateList {
    std::array<int, kCandidateCapacity> positions{};
    int count = 0;

    int Last() const { return positions[count - 1]; }
};

TraceStatistics MeasureTraceStatistics(const CAnalyse& a);
// Refines the first estimate of the scan end on ranges 0 and 1.
int ShortRangeScanEnd(const CAnalyse& a, const TraceStatistics& st, int estimate);
// Refines the first estimate on ranges 2 and above; also sets st.slopeEnd.
int LongRangeScanEnd(const CAnalyse& a, TraceStatistics& st, int estimate);

void ScanCandidates(CAnalyse& a, const TraceStatistics& st, CandidateList& list);

// Count limit, echo test and the output of the run into the analysis object.
void FinishCandidates(CAnalyse& a, const TraceStatistics& st, CandidateList& list);
// Cuts the list at the echo of an earlier reflection; sets ghostFound and ghostPosition.
void RunEchoTest(CAnalyse& a, const TraceStatistics& st, CandidateList& list, int endLevel);
// Writes the general-path reflective, weak and step candidate lists.
void WriteGeneralPathLists(CAnalyse& a, const TraceStatistics& st, const CandidateList& list, int noiseLevel,
                           int endLevel);

}  // namespace lumetra::detection
