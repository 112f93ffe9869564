// The candidate scan: walks the trace from the scan start to the scan end and collects reflective,
// loss and companion candidates, each placed by the locator and pruned against its predecessor.
#pragma once

#include "analysis/detection.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {

class CandidateScan {
public:
    CandidateScan(CAnalyse& a, const TraceStatistics& st, CandidateList& list);
    void Run();

private:
    static constexpr int w = kScanWindow;

    int S(int k) const { return SampleAt(s, k); }
    void Append(int p, int kind);
    // Appends p with the companion reflections the cluster split finds around it; returns the last
    // appended index (p or its last companion after it).
    int AcceptWithCompanions(int p, int kind);
    bool PassesDistanceGate(int p);
    bool PassesPreviousGate(int p, int skip);
    // Distance gate, previous-candidate gate and noise confirmation of a reflection; a failing
    // gate or confirmation moves i on by skip.
    bool PassesReflectionGates(int p, int skip);
    // Moves i past a strong or moderate reflection accepted at p.
    void AdvancePastReflection(int p);

    bool RisesAtI() const;
    void StrongRise();
    void ModerateRise();
    void RisingReflection();
    void ModerateReflection();
    bool OnRisingSlope(int p) const;

    bool LossPresent() const;
    void LossBranch();
    bool LossSurroundingsAllowIt(int drop) const;
    void LossBump(int bestAt);
    void LossStep();
    bool StepStandsOut(int p, int j, bool walkRanOut) const;
    void AcceptLossStep(int p);

    void SmallRise();
    bool SmallRiseHasShape(int p) const;
    void SlopeChange();
    // A rise after a slope change with fiber on both sides, its peak within length samples of i.
    void RiseAfterSlopeChange(int block, int length);

    void Prune();
    void PruneLossPair(int g);
    void PruneClosePair(int g);

    CAnalyse& a;
    const SummedTrace s;  // the analysis object's samples
    const TraceStatistics& st;
    CandidateList& list;
    int i = 0;
    int prev = 0;
    int m0 = 0, m3 = 0, m7 = 0, m10 = 0;  // window means ending at i, i + 3w, i + 7w, i + 10w
    int prunedCount = 0;
    // The typical decline over 6, 14 and 20 windows, which LossPresent allows for.
    struct {
        int t6, t14, t20;
    } lossDeclines;
};

}  // namespace lumetra::detection
