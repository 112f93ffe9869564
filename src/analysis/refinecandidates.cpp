// Candidate lists of the refinement stage: long falling edges of the derivative classes, strong
// reflections (sustained rises) and the merge of both into AnalysisEventList.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "analysis/refinement.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::refinement {
namespace {

// Positions of falling edges, at most `cap`; once full, the last slot is overwritten.
struct EdgeList {
    std::array<int, kEventListCapacity> positions{};
    int count = 0;
    int cap = 0;

    void Add(int p) {
        if (count < cap) {
            positions[count++] = p;
        } else {
            positions[cap - 1] = p;
        }
    }
};

bool ClassFallsWithin(const CAnalyse& a, int first, int last) {
    for (int j = first; j < last; ++j) {
        if (a.slopeClass[j + 1] < a.slopeClass[j]) return true;
    }
    return false;
}

bool ClassConstant(const CAnalyse& a, int first, int last) {
    for (int j = first + 1; j <= last; ++j) {
        if (a.slopeClass[j] != a.slopeClass[first]) return false;
    }
    return true;
}

// Long falling edges: where the class steps up and does not fall back over the next 51 samples, the
// trace is below saturation 89 samples on and the class was not constant since the previous edge.
void ScanFallingEdges(const CAnalyse& a, int start, EdgeList& edges) {
    const auto& c = a.slopeClass;
    const int level = a.saturationLevel - Trunc(0.05 * a.saturationLevel);
    for (int i = std::max(start, 1); i < a.scanLimit; ++i) {
        if (c[i] - c[i - 1] <= 1 || ClassFallsWithin(a, i, i + 51) || a.samples[i + 89] >= level) continue;
        const bool sameRun = edges.count > 0 && ClassConstant(a, edges.positions[edges.count - 1], i + 88);
        if (!sameRun && i > 100) edges.Add(i + 89);
        if (c[i + 51] > 0) {
            int j = i + 51;
            while (j < kSamplesPerTrace && c[j] > 0) ++j;
            i = c[j - 1] == kSteepRise && j - i < 2000 ? j + 10 : j;
        }
    }
}

// First index of the strong-reflection scan and of the second edge scan: past the launch peak for
// the 4 km range with long pulses.
int LongPulseStart(const CAnalyse& a, int otherwise) {
    const AnalysisInputs& in = a.Inputs();
    return in.rangeIndex == 3 && in.pulseWidthNs >= 100 ? Trunc(30 / in.spacing) : otherwise;
}

// Sustained rises of the derivative: the sample 89 after the foot, moved back below 92 % of the
// saturation level, goes to EndCandidateList.
void FindStrongReflections(CAnalyse& a) {
    const auto& d = a.derivative;
    const int level = a.saturationLevel - Trunc(0.08 * a.saturationLevel);
    EventListEditor candidates(a.EndCandidateList);
    for (int i = std::max(LongPulseStart(a, 20), 1); i < a.scanLimit; ++i) {
        if (d[i - 1] <= -10000) continue;
        bool sustained = true;
        for (int j = i; j <= i + 20 && sustained; ++j) sustained = d[j] <= -10000;
        if (!sustained) continue;
        int r = i;
        while (a.samples[r + 89] > level && r >= 21) --r;
        const int at = r + 89;
        if ((candidates.Empty() && r > 20) || (!candidates.Empty() && at > candidates.LastPosition() + 50)) {
            AppendCapped(candidates, EventListEditor::Encode(at, false), kEventListCapacity - 1);
        }
    }
}

// Local edges join the list unless an entry lies within 500 samples of them.
void JoinLocalEdges(CAnalyse& a, const EdgeList& local) {
    EventListEditor list(a);
    for (int n = 0; n < local.count; ++n) {
        const int c = local.positions[n];
        int stop = list.Count() + 1;
        bool near = false;
        for (int k = 1; k <= list.Count(); ++k) {
            const int distance = std::abs(list.Position(k) - c);
            if (distance <= 500 && distance < a.scanLimit) {
                near = true;
                break;
            }
            if (list.Position(k) > c + 500) {
                stop = k;
                break;
            }
        }
        if (!near) list.Insert(stop, EventListEditor::Encode(c, false), false);
    }
}

// A small reflection keeps its place only when the peak after its foot rises 0.2 to 2 dB over a
// flat level before it.
void CheckSmallReflections(CAnalyse& a) {
    const SampleArray& s = a.samples;
    EventListEditor candidates(a.EndCandidateList);
    for (int k = 1; k <= candidates.Count(); ++k) {
        int p = candidates.Position(k);
        for (int n = 0; n < 40 && p > 1 && s[p - 1] < s[p]; ++n) --p;
        candidates.SetPosition(k, p, false);
        if (!(200 < p && p < 16000)) continue;
        int peak = 0;
        for (int u = 0; u < 8; ++u) peak = std::max(peak, MeanFrom(s, p + 10 * u, 10));
        const int b[3] = {MeanOver(s, p - 9, p), MeanOver(s, p - 19, p - 10), MeanOver(s, p - 29, p - 20)};
        bool keep = std::abs(b[0] - b[1]) < 100 && std::abs(b[0] - b[2]) < 100 && std::abs(b[1] - b[2]) < 100;
        for (const int level : b) keep = keep && peak - level < 2000 && peak - level > 200;
        if (!keep) candidates.Remove(k);
    }
}

// Merges the reflection candidates into the list (both in increasing order); a candidate takes the
// place of an entry on the same class run or nearby, else it is inserted with the reflective flag.
void MergeReflectionCandidates(CAnalyse& a) {
    EventListEditor list(a);
    const EventListEditor candidates(a.EndCandidateList);
    const auto& c = a.slopeClass;
    int n = 1;
    for (int k = 1; n <= candidates.Count() && k <= list.Count(); ++k) {
        const int p = list.Position(k);
        const int e = candidates.Position(n);
        const uint16_t flagged = EventListEditor::Encode(e, true);
        if (p < e) {
            if ((e - p < 16 && c[p] == kSteepRise) || ClassConstant(a, p, e)) {
                list.Set(k, flagged);
                ++n;
            }
        } else if (p > e) {
            if (p - e < 11 || ClassConstant(a, e, p)) {
                list.Set(k, flagged);
            } else if (list.Count() < kEventListCapacity - 1) {
                list.Insert(k, flagged, false);
            }
            ++n;
        } else {
            list.Set(k, flagged);
            ++n;
        }
    }
    for (; n <= candidates.Count() && list.Count() < kEventListCapacity - 1; ++n) {
        list.Append(EventListEditor::Encode(candidates.Position(n), true), false);
    }
}

}  // namespace

void CollectCandidates(CAnalyse& a) {
    EdgeList local;
    local.cap = 49;
    ScanFallingEdges(a, 10, local);

    ClassifySlopes(a, 480);
    FindStrongReflections(a);

    EdgeList edges;
    edges.cap = kEventListCapacity - 1;
    ScanFallingEdges(a, LongPulseStart(a, 10), edges);
    EventListEditor list(a);
    for (int n = 0; n < edges.count; ++n) list.Append(EventListEditor::Encode(edges.positions[n], false), false);

    JoinLocalEdges(a, local);
    CheckSmallReflections(a);
    MergeReflectionCandidates(a);
}

}  // namespace lumetra::refinement
