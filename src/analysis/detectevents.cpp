/*
 * Stores the full-analysis flag, then measures trace statistics, scans candidates and finishes
 * them; both later stages read the statistics.
 */
#include "analysis/canalyse.h"
#include "analysis/detection.h"

namespace lumetra {

void CAnalyse::DetectEvents(int32_t full) {
    fullAnalysis = full;
    detection::CandidateList list;
    const detection::TraceStatistics st = detection::MeasureTraceStatistics(*this);
    detection::ScanCandidates(*this, st, list);
    detection::FinishCandidates(*this, st, list);
}

}  // namespace lumetra
