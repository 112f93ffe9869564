// List merging of the general path: the detection's candidate lists join the refinement's event
// list. Confirmed reflections take the place of nearby events or are inserted, unconfirmed ones only
// replace unfixed events close to them, loss steps are inserted or move a nearby event; entries they
// write are fixed so that the measurement's pruning keeps them.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "analysis/cleanup.h"
#include "analysis/cleanupsteps.h"
#include "analysis/eventlist.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra {
namespace {

void WriteFixed(EventListEditor& list, int k, uint16_t raw) {
    list.Set(k, raw);
    list.SetFixed(k, true);
}

void MergeReflectiveCandidates(CAnalyse& a) {
    EventListEditor list(a);
    const int count = std::clamp(a.reflectiveCount, 0, kCandidateListSize);
    for (int n = 0; n < count && list.Count() <= 100; ++n) {
        const uint16_t r = a.reflectiveCandidates[n];
        const int h = r & kPositionMask;
        const int c = list.Count();
        const int k = list.FirstAtOrAfter(h);
        if (k > c) {
            if (c == 0) {
                if (h > 30) list.Append(r, true);
            } else if (h > list.Position(c) + 200 || list.Fixed(c)) {
                list.Append(r, true);
            } else if (h == list.Position(c) + 200) {
                list.SetFixed(c, true);
            } else {
                WriteFixed(list, c, r);
            }
            continue;
        }
        const int g = list.Position(k);
        if ((h > g - 100 && !list.Fixed(k)) || h <= 30) {
            if (h <= g - 100) continue;
            const bool nearerBefore = k >= 2 && h < g && !list.Fixed(k - 1) && h - list.Position(k - 1) < g - h;
            WriteFixed(list, nearerBefore ? k - 1 : k, r);
        } else if (k == 1 || h >= list.Position(k - 1) + 200 || list.Fixed(k)) {
            list.Insert(k, r, true);
        } else if (list.Fixed(k - 1) && h > list.Position(k - 1) + 10) {
            list.Insert(k, r, true);
        } else {
            WriteFixed(list, k - 1, r);
        }
    }
}

// An unfixed event takes the position of a nearby unconfirmed reflection whose peak rises above the
// event's level; it is fixed when the trace steps up by more than 0.1 dB at the reflection.
void ConfirmWeakReflections(CAnalyse& a, const SampleArray& s, const AnalysisInputs& in) {
    EventListEditor list(a);
    const int weakCount = std::clamp(a.weakCount, 0, kCandidateListSize);
    const int pulse = in.PulseSamples();
    for (int k = 1; k <= list.Count() && weakCount > 0; ++k) {
        if (list.Fixed(k)) continue;
        const int e = list.Position(k);
        int nearest = 0;
        int distance = INT_MAX;
        for (int n = 0; n < weakCount; ++n) {
            const int d = std::abs((a.weakCandidates[n] & kPositionMask) - e);
            if (d < distance) {
                distance = d;
                nearest = n;
            }
        }
        const uint16_t raw = a.weakCandidates[nearest];
        const int w = raw & kPositionMask;
        if (!(distance < 100 && (k == list.Count() || distance < std::abs(w - list.Position(k + 1))) &&
              (k < 2 || list.Raw(k - 1) < raw)))
            continue;
        const int level = MeanTo(s, e, 3);
        bool rises = false;
        for (int j = 0; j < pulse && !rises; ++j) rises = MeanFrom(s, w + j, 3) > level;
        if (!rises) continue;
        list.Set(k, raw);
        const int o = std::max(2, std::min({pulse / 2, w, kSamplesPerTrace - 1 - w}));
        if (MeanFrom(s, w + 1, o) - MeanTo(s, w, o) > 100) list.SetFixed(k, true);
    }
}

// Loss steps: inserted unless an unmarked event lies close to them; then that event may take the
// step's position. Entries written here are marked so that later steps do not move them again.
void MergeStepCandidates(CAnalyse& a, const SampleArray& s, const AnalysisInputs& in) {
    EventListEditor list(a);
    std::array<bool, kEventListCapacity + 2> marked{};
    const int stepCount = std::clamp(a.stepCount, 0, kCandidateListSize);
    const double sigma2 = 2 * in.SlopePerSample();
    for (int n = 0; n < stepCount; ++n) {
        const int h = a.stepCandidates[n] & kPositionMask;
        const int c = list.Count();
        const int k = list.FirstAtOrAfter(h);
        const bool nearAfter = k <= c && list.Position(k) < h + 150 && !marked[k];
        const bool nearBefore = k >= 2 && h < list.Position(k - 1) + 500 && !marked[k - 1];
        if (!nearAfter && !nearBefore) {
            if (list.Insert(k, static_cast<uint16_t>(h), true)) {
                std::copy_backward(marked.begin() + k, marked.begin() + c + 1, marked.begin() + c + 2);
                marked[k] = true;
            }
            continue;
        }
        int f = k;
        bool takes = false;
        const auto mean5 = [&](int p) { return MeanTo(s, p, 5); };
        if (k == c + 1) {
            f = c;
            takes = !list.Reflective(f) ||
                    (FindPeakRise(s, list.Position(f)).rise < 200 && mean5(list.Position(f)) < SampleAt(s, h) + 1000);
        } else {
            if (k > 1 && h - list.Position(k - 1) < list.Position(k) - h) f = k - 1;
            const int e = list.Position(f);
            if (list.Reflective(f)) {
                takes = FindPeakRise(s, e).rise < 200 && e < h && mean5(e) < SampleAt(s, h) + 1000;
            } else {
                takes = (e < h && mean5(e) - mean5(h) < Trunc((h - e) * sigma2)) ||
                        (h < e && mean5(h) - mean5(e) > Trunc((e - h) * sigma2));
            }
        }
        if (takes) {
            WriteFixed(list, f, static_cast<uint16_t>(h));
            marked[f] = true;
        }
    }
}

// The list ends before the echo the detection found. A detection without the general-path output
// (the event-add trial) gives neither candidate lists nor an echo cut to merge.
void CutAtEcho(CAnalyse& a) {
    if (a.fullAnalysis != 1 || a.ghostFound != 1 || a.ghostPosition <= 0) return;
    EventListEditor list(a);
    int k = 0;
    while (k < list.Count() && list.Position(k + 1) < a.ghostPosition + 10) ++k;
    list.SetCount(k);
}

}  // namespace

void MergeDetectionLists(CAnalyse& a) {
    const SampleArray& samples = a.samples;
    const AnalysisInputs& in = a.Inputs();
    MergeReflectiveCandidates(a);
    ConfirmWeakReflections(a, samples, in);
    MergeStepCandidates(a, samples, in);
    CutAtEcho(a);
    cleanup::RemoveSaturationTails(a, samples, in);
    cleanup::ValidateLongPulseEvents(a, samples, in);
}

}  // namespace lumetra
