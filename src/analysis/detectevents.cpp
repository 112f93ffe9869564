#include <cmath>

#include "analysis/canalyse.h"
#include "analysis/detection.h"

namespace lumetra {

void CAnalyse::DetectEvents(const SampleArray& traceSamples, double spacing, int16_t range, int16_t pulseNs,
                            int16_t wavelength, int32_t full) {
    samples = traceSamples;
    fullAnalysis = full;
    // Every distance of the run divides by the spacing; an unusable one counts as 1 m.
    sampleSpacing = std::isfinite(spacing) && spacing > 0 ? spacing : 1.0;
    rangeIndex = range;
    pulseWidthNs = pulseNs;
    wavelengthIndex = wavelength;

    candidateKinds.fill(0);
    detection::CandidateList list;
    const detection::TraceStatistics st = detection::MeasureTraceStatistics(*this);
    detection::ScanCandidates(*this, st, list);
    detection::FinishCandidates(*this, st, list);
}

}  // namespace lumetra
