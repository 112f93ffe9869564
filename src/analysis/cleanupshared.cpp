// Measures shared by the clean-up steps: the dead zone of the pulse, the line deviation of a span
// with and without its reflection peak.
#include <algorithm>
#include <cstdlib>

#include "analysis/cleanupsteps.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::cleanup {

int DeadZoneLength(const AnalysisInputs& in) {
    const int p = in.PulseSamples();
    const int ns = in.pulseWidthNs;
    int z = p;
    if (ns < 30) {
        z = Trunc(6 / in.spacing + 0.5);
    } else if (ns < 200) {
        z = 2 * p;
    } else if (ns < 1000) {
        z = Trunc(1.2 * p);
    } else if (ns < 3000) {
        z = Trunc(1.1 * p);
    }
    return std::min(z, 1000);
}

double LineDeviation(const CAnalyse& a, int first, int last) {
    if (first < 0 || last >= kSamplesPerTrace) return 0;
    return a.SectionNoise(first, last);
}

double PeakRemovedDeviation(const CAnalyse& a, const SampleArray& s, int first, int last, const AnalysisInputs& in) {
    // The span is also refused when it reaches past the trace end, so that nothing outside it is read.
    if (first - 200 < 0 || last >= kSamplesPerTrace || first >= last) return 0;
    const int peakAt = FirstHighestAt(s, first, last);
    const int lowest = *std::min_element(s.begin() + first, s.begin() + last + 1);
    const int mid = (s[peakAt] + lowest) / 2;
    const int step = Trunc(in.SlopePerSample() + 0.5);
    int left = peakAt;
    while (left > first && !(s[left] < mid && std::abs(s[left] - s[left - 1]) <= step)) --left;
    int right = peakAt;
    while (right < last && !(s[right] < mid && std::abs(s[right + 1] - s[right]) <= step)) ++right;
    return left - first >= last - right ? LineDeviation(a, first, left) : LineDeviation(a, right, last);
}

}  // namespace lumetra::cleanup
