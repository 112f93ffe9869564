#include "analysis/candidatescan.h"

#include <algorithm>

#include "analysis/samplewindows.h"

namespace lumetra::detection {

CandidateScan::CandidateScan(CAnalyse& a, const TraceStatistics& st, CandidateList& list)
    : a(a),
      s(a.samples),
      st(st),
      list(list),
      lossDeclines{Trunc(6 * (w * st.sigma)), Trunc(14 * (w * st.sigma)), Trunc(20 * (w * st.sigma))} {}

void CandidateScan::Run() {
    const int floor = st.noiseFloor;
    i = st.scanStart;
    while (i < st.scanEnd) {
        prev = list.count > 0 ? list.Last() : 0;
        m0 = MeanTo(s, i, w);
        m3 = MeanTo(s, i + 3 * w, w);
        m7 = MeanTo(s, i + 7 * w, w);
        m10 = MeanTo(s, i + 10 * w, w);
        if (floor < 5000 && m0 < floor) m0 = floor;
        for (int* m : {&m3, &m7, &m10}) {
            if (*m < 5000 && m0 < floor) *m = floor;
        }

        if (RisesAtI()) {
            if (m3 > m0 + 5000) {
                StrongRise();
            } else {
                ModerateRise();
            }
        } else if (m3 <= m0 + 300 || m3 <= floor + 2000) {
            const bool loss = i > 700 && LossPresent();
            if (loss && m0 > floor + 2000 && m0 < Trunc(0.85 * st.traceMax)) LossBranch();
            if (!loss && i >= 50 && a.Inputs().rangeIndex >= 2) SlopeChange();
        } else {
            SmallRise();
        }
        Prune();
        i += 5;
        if (list.count > 99) break;
    }
}

bool CandidateScan::RisesAtI() const {
    return m3 > m0 + 800 || (m0 + 300 < m3 && m3 < m7 && m0 + 1000 < m7 && m7 < m0 + 1500) ||
           (m0 + 300 < m3 && m3 + 300 < m7 && m7 < m10 && m0 + 1500 < m10 && m10 < m0 + 2000) ||
           (m0 < m3 && m3 + 150 < m7 && m7 + 150 < m10 && m0 + 300 < m10);
}

void CandidateScan::Append(int p, int kind) {
    if (list.count >= kCandidateCapacity) return;
    list.positions[list.count] = p;
    a.candidateKinds[list.count] = kind;
    ++list.count;
}

int CandidateScan::AcceptWithCompanions(int p, int kind) {
    ClusterLists cluster;
    a.SplitCluster(S(p), w, p, cluster);
    for (int j = 0; j < cluster.beforeCount && list.count + cluster.beforeCount < 99; ++j) {
        const int b = cluster.before[j];
        const bool take = j == 0 ? list.count == 0 || list.Last() < b : cluster.before[j - 1] + 5 < b;
        if (take) Append(b, kCompanion);
    }
    Append(p, kind);
    int last = p;
    for (int j = 0; j < cluster.afterCount && list.count + cluster.afterCount < 99; ++j) {
        const int b = cluster.after[j];
        const bool take = j == 0 ? list.Last() + 5 < b : cluster.after[j - 1] + 5 < b;
        if (take) {
            Append(b, kCompanion);
            last = b;
        }
    }
    return last;
}

bool CandidateScan::PassesDistanceGate(int p) {
    if (p * a.Inputs().spacing > st.minEventDistanceM) return true;
    i += w;
    return false;
}

bool CandidateScan::PassesPreviousGate(int p, int skip) {
    if (list.count == 0) return true;
    if (p >= prev + 8 && (p >= prev + 100 || !a.IsSameRise(p, prev))) return true;
    i += skip;
    return false;
}

bool CandidateScan::PassesReflectionGates(int p, int skip) {
    if (!PassesDistanceGate(p) || !PassesPreviousGate(p, skip)) return false;
    if (a.IsConfirmedOverNoise(p, st.noiseDeviation, st.traceMax)) return true;
    i += skip;
    return false;
}

void CandidateScan::AdvancePastReflection(int p) {
    if (2 * w < st.pulseWindow) {
        i = p + st.pulseWindow;
        return;
    }
    i += 2 * w;
    if (i < p) i = p + 10;
}

// A rise of more than 5 dB within three windows.
void CandidateScan::StrongRise() {
    const int p = a.LocateEvent(i, 0, prev);
    if (S(p - 1) + 500 < S(p) && S(p - 2) + 1000 < S(p) && S(p - 3) + 2000 < S(p)) {
        i += 2 * w;  // p lies on the steep part of the rise
        return;
    }
    if (!PassesReflectionGates(p, 4 * w)) return;
    AdvancePastReflection(AcceptWithCompanions(p, kStrongReflection));
}

void CandidateScan::ModerateRise() {
    const int r1 = MeanTo(s, i + 2 * w + 10, w);
    const int r2 = MeanTo(s, i + 2 * w + 20, w);
    int k = 0;
    while (k < 2 * w + 20 && !(S(i + k) > m0 + 3000 && S(i + k + 1) > m0 + 3000 && S(i + k + 2) > m0 + 3000)) ++k;
    const int w2 = st.pulseWindow;
    const int r3 = w2 > 3 && k < 2 * w + 20 && i + k + w2 < 16380 ? MeanFrom(s, i + k, w2) : 0;

    if (m0 + 2500 < r1 || m0 + 4000 < r2 || m0 + 3000 < r3) {
        RisingReflection();
        return;
    }
    const bool rises = m0 + 400 < m3 || m0 + 400 < r2 || (m0 + 100 < m3 && m0 + 400 < m7 && m7 < m0 + 1000) ||
                       (m0 + 100 < m3 && m0 + 100 < m7 && m7 < m0 + 400 && m0 + 100 < m10 && m10 < m0 + 1000);
    const auto high = [&](int m) { return m > st.noiseFloor + 6000 || m > 12000; };
    if (rises && (high(m3) || high(r1) || high(r2))) ModerateReflection();
}

// Kind 2: the trace rises by more than 2.5 to 4 dB further on.
void CandidateScan::RisingReflection() {
    const int floor = st.noiseFloor;
    if (S(i + 2 * w + 10) < floor + 6000 && S(i + 2 * w + 20) < floor + 8000) return;
    const int p = a.LocateEvent(i, 0, prev);
    const int after1 = MeanTo(s, p + 11, 10);
    const int after2 = MeanTo(s, p + 21, 10);
    bool strictlyRising = true;
    for (int j = p - 5; j < p; ++j) strictlyRising = strictlyRising && S(j) < S(j + 1);
    if (strictlyRising && S(p - 5) + 300 < S(p) && S(p) < after1 && after1 <= after2 && S(p) + 800 < after2) {
        i += 10;
        return;
    }
    if (!PassesReflectionGates(p, 10 + 4 * w)) return;
    AdvancePastReflection(AcceptWithCompanions(p, kRisingReflection));
}

// Kind 1: a moderate reflection, unless it is an echo over the noise or p lies on a rising slope.
void CandidateScan::ModerateReflection() {
    const int floor = st.noiseFloor;
    const int p = a.LocateEvent(i, 2, prev);
    if (a.Inputs().rangeIndex >= 2 && list.count > 0 && p > 1000 && Trunc(1.5 * list.positions[0]) < p &&
        S(p) > floor + 6000) {
        int low = 0;
        for (int k = 100; k < 300; ++k) low += 2 * S(p - k) < floor ? 1 : 0;
        if (low > 5) {
            i += 10 + 2 * w;
            return;
        }
    }
    if (OnRisingSlope(p)) {
        i += 10;
        return;
    }
    if (!PassesReflectionGates(p, 5 + 8 * w)) return;
    const int last = AcceptWithCompanions(p, kModerateReflection);
    i += 2 * w;
    if (i < last) i = last + 10;
}

bool CandidateScan::OnRisingSlope(int p) const {
    if (p <= 30) return false;
    int r1 = 30, r2 = 60, r3 = 90;
    if (p < 100) {
        r1 = (p - 20) / 3 + 10;
        r2 = (2 * p - 40) / 3 + 10;
        r3 = p - 10;
    }
    const AnalysisInputs& in = a.Inputs();
    if ((in.rangeIndex == 0 || in.rangeIndex == 1) && p > 30 && p < 200) {
        const int s8 = S(p + 8) - S(p);
        const int q = s8 / 8 * 6 / 10;
        int k = 1;
        while (k < 20 && S(p - k) <= S(p - k - 1) + q) ++k;
        if ((k > 19 || (p < 100 && k > 6)) &&
            (S(p) < S(p - 20) + s8 * 5 / 10 || (p < 100 && S(p) < S(p - 6) + s8 * 5 / 10)))
            return false;
    }
    const int v = S(p);
    const int a5 = MeanTo(s, p - 5, 10);
    const int a10 = MeanTo(s, p - 10, 10);
    const int ar1 = MeanTo(s, p - r1, 10);
    const int ar2 = MeanTo(s, p - r2, 10);
    const int ar3 = MeanTo(s, p - r3, 10);
    return (a5 + 500 < v && a10 + 1000 < v) || (a10 < a5 && a5 < v && ar1 + 1000 < v) ||
           (ar1 < a10 && a10 < a5 && a5 < v && ar2 + 1200 < v) ||
           (ar2 < ar1 && ar1 < a10 && a10 < a5 && a5 < v && ar3 + 1500 < v);
}

void ScanCandidates(CAnalyse& a, const TraceStatistics& st, CandidateList& list) {
    CandidateScan(a, st, list).Run();
}

}  // namespace lumetra::detection
