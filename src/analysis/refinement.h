// Internal interfaces of the refinement stage (CAnalyse::RefineEvents): the preparation of the
// working state, the candidate lists, the position refinement and the final trimming.
#pragma once

#include "analysis/canalyse.h"
#include "analysis/eventlist.h"

namespace lumetra::refinement {

inline constexpr uint16_t kSteepFall = 400;
inline constexpr uint16_t kSteepRise = 50;

// End estimate, tail noise markers, start reflections of short settings, derivative, its baseline
// and the first per-sample classes.
void PrepareWorkingState(CAnalyse& a);

// Per-sample classes of the scaled derivative: kSteepFall above the threshold, kSteepRise below
// its negative, 0 otherwise (indices 1..16000).
void ClassifySlopes(CAnalyse& a, int threshold);

// Falling edges and strong reflections into AnalysisEventList and EndCandidateList, the small
// reflections check and the merge of both lists.
void CollectCandidates(CAnalyse& a);

// Peak tail, steep tail, deep-noise cut, flags of deep falls and reflections past the usable end.
void TrimCandidates(CAnalyse& a);

// Moves every entry onto the edge of its event (the rising foot of a reflection, the start of a loss).
void RefinePositions(CAnalyse& a);
// Moves the unflagged entry k onto the start of its loss.
void RefineLossEdge(CAnalyse& a, int k);

// Close pairs, the last entry's checks, the end flag and the final cut; noiseFloor is F.
void TrimFinalList(CAnalyse& a, int noiseFloor);

// Appends raw while the list holds fewer than cap entries; a full list has its last slot overwritten.
inline void AppendCapped(EventListEditor& list, uint16_t raw, int cap) {
    if (list.Count() < cap) {
        list.Append(raw, false);
    } else {
        list.Set(cap, raw);
    }
}

// Does the placement rule allow entry k of the list to move to x: more than 5 samples after the
// previous entry and more than 5 before the next.
inline bool PlacementAllowed(const EventListEditor& list, int k, int x) {
    return (k == 1 || list.Position(k - 1) + 5 < x) && (k == list.Count() || x + 5 < list.Position(k + 1));
}

}  // namespace lumetra::refinement
