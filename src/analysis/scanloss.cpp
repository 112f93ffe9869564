// Loss branch of the candidate scan: a drop of the backscatter that is neither noise, nor a spike,
// nor the tail of an earlier reflection becomes a loss step (kind 4) or, for a bump, a small reflection.
#include <algorithm>
#include <cstdlib>

#include "analysis/candidatescan.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {

bool CandidateScan::LossPresent() const {
    const auto [t6, t14, t20] = lossDeclines;
    return m3 < m0 - t6 - 600 || (m3 < m0 - t6 - 400 && m7 < m0 - t14 - 800) ||
           (m3 < m0 - t6 - 50 && m7 < m0 - t14 - 100 && m10 < m0 - t20 - 200);
}

void CandidateScan::LossBranch() {
    int drop = m0 - m3;
    if (i < 15000) {
        for (int m = 0; m < 20; ++m)
            drop = std::max(drop, m0 - (MeanFrom(s, i + 32 * m, 32) + Trunc(st.sigma * (32 * m + 16))));
    }
    if (!LossSurroundingsAllowIt(drop)) return;

    int bestAt = i - 64;
    for (int j = i - 64; j < i + 64; ++j) {
        if (WindowSum(s, j - 2, 5) >= WindowSum(s, bestAt - 2, 5)) bestAt = j;
    }
    const int64_t sa = WindowSum(s, bestAt - 32, 64);
    const int64_t sb = WindowSum(s, bestAt - 128, 64);
    bool flatAfter = true;
    for (int r = 0; r < 6; ++r) flatAfter = flatAfter && !(MeanFrom(s, bestAt + 64 * r, 64) < sb / 64 - 1000);
    if (sa > sb + 3200 && flatAfter) {
        LossBump(bestAt);
    } else {
        LossStep();
    }
}

// The drop is not noise, not a spike, follows a straight fiber, is no tail of an earlier reflection
// and the level after it stays low.
bool CandidateScan::LossSurroundingsAllowIt(int drop) const {
    // k[m]: the 10-sample mean ending 10 (m - 5) samples before i; the tests read k[4] .. k[34], and
    // each is taken when the first test needs it, as that test often fails early.
    int k[35];
    for (int m = 4; m < 9; ++m) k[m] = MeanTo(s, i - 10 * (m - 5), 10);
    for (int m = 4; m < 30; ++m) {
        k[m + 5] = MeanTo(s, i - 10 * m, 10);
        if (std::abs(k[m + 5] - k[m]) >= drop / 3) return false;
    }

    const int c = MeanOver(s, i - 2, i + 2);
    int spike = MeanFrom(s, i - w, 3);
    int spikeAt = i - w + 1;
    for (int j = i - w; j < i + 3 * w; j += 3) {
        if (MeanFrom(s, j, 3) > spike) {
            spike = MeanFrom(s, j, 3);
            spikeAt = j + 1;
        }
    }
    if (spike > c + 2000 && MeanOver(s, spikeAt - 4, spikeAt - 2) > c && MeanOver(s, spikeAt + 2, spikeAt + 4) > c)
        return false;

    const int n = MeanFrom(s, i + 150, 100);
    const int t = std::max(Trunc((m0 - n) - 175 * st.sigma) / 2, 1000);
    for (int m = 15; m <= 34; ++m) {
        if ((k[31] - k[11]) * (m - 15) / 20 + k[11] - k[m] > t) return false;
    }

    const int peakAt = LastHighestAt(s, i - 300, i);
    int q = 0;
    for (int r = 0; r < 10 && peakAt - 32 * (r + 1) > 0; ++r) q = std::max(q, MeanTo(s, peakAt - 32 * r, 32));
    const int limitedDrop = std::min(drop, 8000);
    for (int d : {1200, 900, 600, 300}) {
        if (peakAt <= d) continue;
        const int z = MeanFrom(s, peakAt - d, 32);
        if (z + 600 < q && limitedDrop / 4 + z < q) return false;
    }

    int64_t before = 0;
    for (int o = 0; o < 32; ++o) before += (S(i - 96 + o) + S(i - 128 + o) + S(i - 160 + o)) / 3;
    const int levelBefore = static_cast<int>(before / 32);
    for (int start : {i + 128, i + 160, i + 192, i + 224}) {
        if (MeanFrom(s, start, 32) >= levelBefore - 600) return false;
    }
    return true;
}

void CandidateScan::LossBump(int bestAt) {
    const int p = a.LocateEvent(bestAt - 64, 3, prev);
    if (!a.RisesOverNoise(p)) {
        i += 5;
        return;
    }
    if (!PassesDistanceGate(p)) return;
    Append(p, kSmallReflection);
    i = std::max(i + 15 * w, p + 10);
}

void CandidateScan::LossStep() {
    int j = i - 32;
    bool walkRanOut = true;
    for (int round = 0; round < 30; ++round) {
        if (!(100 < j && j < 16000)) {
            walkRanOut = false;
            break;
        }
        const int p3 = MeanFrom(s, j - 16, 32);
        const int p4 = MeanFrom(s, j + 16, 32);
        if (p3 - p4 < Trunc(32 * st.sigma * 1.2)) {
            j += 32;
        } else if (std::abs(p3 - p4) > Trunc(64 * st.sigma)) {
            j -= 32;
        } else {
            walkRanOut = false;
            break;
        }
    }
    const int p = a.LocateEvent(j, 1, prev);
    const AnalysisInputs& in = a.Inputs();
    const int u = in.rangeIndex == 0 ? 4 : in.rangeIndex == 1 ? 2 : 1;
    if (p <= 30 * u || StepStandsOut(p, j, walkRanOut)) AcceptLossStep(p);
}

// The level before the step lies clearly below the top, the fiber before it is not falling steeply
// and the trace does not rise again after it.
bool CandidateScan::StepStandsOut(int p, int j, bool walkRanOut) const {
    const AnalysisInputs& in = a.Inputs();
    const int u = in.rangeIndex == 0 ? 4 : in.rangeIndex == 1 ? 2 : 1;
    const int pulseWindow = st.pulseWindow;
    int top = st.traceMax;
    if (pulseWindow > 100) {
        int running = S(p);
        int equal = 0;
        for (int k = p - 1; k >= std::max(p - pulseWindow, 0); --k) {
            const int v = S(k);
            if (v == running) {
                if (++equal > pulseWindow / 2) {
                    top = running;
                    break;
                }
            } else {
                running = std::max(running, v);
                equal = 0;
            }
        }
    }
    for (int r = 0; r < 3; ++r) {
        if (MeanTo(s, p - 20 * u * r, 20 * u) > top - 1000) return false;
    }

    int x = MeanOver(s, j - 29, j - 20);
    int y = MeanTo(s, p - 40 * u, 20 * u);
    if (walkRanOut) {
        for (int r = 0; r < 10 && 20 * u * (r + 2) < p; ++r) {
            x = MeanTo(s, p - 20 * u * (r + 1), 20 * u);
            y = MeanTo(s, p - 20 * u * r, 20 * u);
            if (x - y < Trunc(20 * u * st.sigma * 1.5 + 20)) break;
        }
    }
    if (x > st.traceMax - 200 || y > st.traceMax - 200) return false;

    const int t30 = MeanTo(s, p, 30);
    bool stopped = false;
    for (int r = 0; r < 5 && p != 100 * (r + 1) && p >= 100 * (r + 1) && !stopped; ++r) {
        stopped = MeanTo(s, p - 100 * r, 100) < t30 - 1000;
    }
    for (int r = 0; r < 3 && !stopped; ++r) stopped = MeanFrom(s, p + 50 * r, 50) > t30;
    for (int r = 0; r < 5 && !stopped; ++r) {
        stopped = MeanTo(s, p - 8 * u * (r + 1), 8 * u) - MeanTo(s, p - 8 * u * r, 8 * u) > Trunc(16 * u * st.sigma);
    }
    return !stopped || list.count == 0 || p >= list.Last() + 150;
}

// Appends a loss step and moves i to where the backscatter slope has returned.
void CandidateScan::AcceptLossStep(int p) {
    if (!PassesDistanceGate(p)) return;
    Append(p, kLossStep);
    i += 3 * w;
    while (i < 16000 && MeanFrom(s, i, 20) - MeanFrom(s, i + 20, 20) >= Trunc(60 * st.sigma)) i += 20;
    if (i < p) i = p + 10;
}

}  // namespace lumetra::detection
