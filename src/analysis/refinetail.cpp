// The tail of the refinement's candidate list: a peak or steep fall at the end is dropped, the list
// ends at the first entry deep in the noise, deep falls are flagged, and reflections past the usable
// end of the trace are added.
#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/refinement.h"
#include "analysis/samplewindows.h"

namespace lumetra::refinement {
namespace {

// The last entry sits on the tail of the peak before it: clearly below that peak's level just before
// and clearly above the trace after it.
void DropPeakTail(CAnalyse& a) {
    EventListEditor list(a);
    const int n = list.Count();
    if (n <= 1) return;
    const SampleArray& s = a.samples;
    const int last = list.Position(n);
    const int before = list.Position(n - 1);
    if (!(a.slopeClass[last] > 0 && a.slopeClass[before] == kSteepRise && last - before < 1000 &&
          a.derivative[last] > -10000 && 500 < last && last < 16000))
        return;
    const int at = MeanOver(s, last - 20, last - 1);
    const int b100 = MeanFrom(s, last - 100, 20);
    const int b200 = MeanFrom(s, last - 200, 20);
    const int a100 = MeanFrom(s, last + 100, 20);
    const int a200 = MeanFrom(s, last + 200, 20);
    if ((at - b100 > 400 || at - b200 > 400) && (at - a100 > 800 || at - a200 > 800)) list.Remove(n);
}

// Last entries on a steep fall (more than 4 dB/km over the 600 samples before them) are dropped.
void DropSteepTail(CAnalyse& a) {
    EventListEditor list(a);
    while (list.Count() > 3) {
        const int p = list.LastPosition();
        if (!(p >= 81 && p <= 15999 && a.slopeClass[p - 80] == kSteepFall && p > 600)) return;
        a.FitLine(p - 600, p);
        if (std::fabs(a.fit.slope) <= 4 || 600 * a.Inputs().spacing <= 200) return;
        list.Remove(list.Count());
    }
}

// The list ends at the first entry whose level lies below 5 dB with the trace 10 samples on below 8.5 dB.
void CutAtDeepNoise(CAnalyse& a) {
    EventListEditor list(a);
    for (int k = 1; k <= list.Count(); ++k) {
        const int p = list.Position(k);
        if (p > 20 && a.samples[p] < 5000 && SampleAt(a.samples, p + 10) < 8500) {
            list.SetCount(k);
            return;
        }
    }
}

void FlagDeepFalls(CAnalyse& a) {
    EventListEditor list(a);
    for (int k = 1; k <= list.Count(); ++k) {
        if (!list.Reflective(k) && a.derivative[list.Position(k)] > 90000) list.SetPosition(k, list.Position(k), true);
    }
}

// Reflections between scanLimit and lastAboveNoise: runs of samples well above the local median and
// the tail noise, on a trace that still had level 300 samples before.
void AddReflectionsPastEnd(CAnalyse& a) {
    a.endEventsAdded = 0;
    if (!(400 < a.scanLimit && a.scanLimit < a.lastAboveNoise && a.lastAboveNoise < 16000)) return;
    const SampleArray& s = a.samples;
    const double noise = a.noiseMax;
    const int tailMean = MeanFrom(s, 16000, 300);
    EventListEditor list(a);
    int median = 0;
    int medianAt = -1;
    for (int i = a.scanLimit; i < a.lastAboveNoise; ++i) {
        if (medianAt < 0 || i > medianAt + 70) {
            std::array<int, 100> values{};
            std::copy(s.begin() + i - 70, s.begin() + i + 30, values.begin());
            median = CAnalyse::MedianOf(values.data(), 100);
            medianAt = i;
        }
        const int level = 1.3 * noise <= 2.0 * median ? 2 * median : static_cast<int>(1.3 * noise);
        int run = 0;
        int highest = 0;
        for (int j = i; j < a.lastAboveNoise; ++j) {
            highest = std::max<int>(highest, s[j]);
            if (s[j] <= level) break;
            ++run;
        }
        const bool reflection = (run >= 25 && highest > 1.5 * noise && highest > 2.5 * median) ||
                                (run > 5 && highest > 2 * noise && highest > 3.0 * median);
        if (reflection && MeanOver(s, i - 400, i - 101) - tailMean > 3000) {
            if (list.Append(EventListEditor::Encode(i, true), false)) ++a.endEventsAdded;
            i += run;
        }
    }
}

}  // namespace

void TrimCandidates(CAnalyse& a) {
    DropPeakTail(a);
    DropSteepTail(a);
    CutAtDeepNoise(a);
    FlagDeepFalls(a);
    AddReflectionsPastEnd(a);
}

}  // namespace lumetra::refinement
