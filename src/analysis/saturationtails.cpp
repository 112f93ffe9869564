// Saturation tails: after a plateau at the trace maximum (or a long flat run of high samples) the
// detector recovers slowly, and the events found on that recovery are not events of the fiber.
#include <algorithm>

#include "analysis/cleanupsteps.h"
#include "analysis/eventlist.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::cleanup {
namespace {

bool StartsPlateau(const SampleArray& s, int i, int maximum) {
    if (s[i] == maximum) return true;
    if (i < 201 || s[i] <= 15000) return false;
    for (int j = i + 1; j <= i + 5; ++j) {
        if (s[j] != s[i]) return false;
    }
    return true;
}

// A plateau below the maximum that is only the short flat top of a rise from the level before it.
bool IsShortFlatTop(const SampleArray& s, int i, int length, int pulse) {
    const int m10 = MeanTo(s, i - 10, 30);
    const int m30 = MeanTo(s, i - 30, 30);
    const int m50 = MeanTo(s, i - 50, 30);
    const int m100 = MeanTo(s, i - 100, 30);
    const int v = s[i];
    return m10 + 3000 >= v && (m10 >= v || m30 + 3000 >= v) && (m10 >= v || m30 >= m10 || m50 + 3000 >= v) &&
           (m10 >= v || m30 >= m10 || m50 >= m30 || m100 + 3000 >= v) && length < 4 * pulse / 5;
}

// A fixed loss event inside the tail is removed only when the trace rises (or stays within 5 units
// of the plateau) all the way from the event before it up to the plateau.
bool RisesIntoPlateau(const SampleArray& s, int from, int plateau) {
    for (int j = std::max(from, 0); j < plateau; ++j) {
        if (!(s[j + 1] > s[j] || s[j + 1] >= s[plateau] - 5)) return false;
    }
    return true;
}

void RemoveTailEvents(EventListEditor& list, const SampleArray& s, int plateau, int tailEnd) {
    for (int k = 1; k <= list.Count();) {
        const int e = list.Position(k);
        bool remove = false;
        if (e > plateau && e < tailEnd - 70) {
            remove =
                !list.Fixed(k) || (k > 1 && !list.Reflective(k) && RisesIntoPlateau(s, list.Position(k - 1), plateau));
        }
        if (remove) {
            list.Remove(k);
        } else {
            ++k;
        }
    }
}

}  // namespace

void RemoveSaturationTails(CAnalyse& a, const SampleArray& s, const AnalysisInputs& in) {
    EventListEditor list(a);
    const int pulse = in.PulseSamples();
    const int maximum = *std::max_element(s.begin(), s.begin() + 16300);
    static constexpr int kBlocks[] = {320, 160, 80};
    const int b = in.rangeIndex >= 0 && in.rangeIndex < 3 ? kBlocks[in.rangeIndex] : 40;
    const int decline = Trunc(b * in.SlopePerSample() * 2);
    int i = 10;
    while (i < 15000) {
        if (!StartsPlateau(s, i, maximum)) {
            i += 5;
            continue;
        }
        int length = 0;
        while (i + length < 16000 && s[i + length + 1] == s[i]) ++length;
        if (s[i] < maximum && IsShortFlatTop(s, i, length, pulse)) length = 0;
        if (length < 8) {
            i += 5;
            continue;
        }
        int t = i + length + 20;
        while (t < 15000 && MeanFrom(s, t, b) - MeanFrom(s, t + b, b) >= decline) t += b;
        RemoveTailEvents(list, s, i, t);
        i = t + 5;
    }
}

}  // namespace lumetra::cleanup
