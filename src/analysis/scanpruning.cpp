// Pruning step of the candidate scan: of the last two candidates, one that belongs to the other's
// event (too close, the same loss, or a point on the same reflection) is removed.
#include <algorithm>
#include <vector>

#include "analysis/candidatescan.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {

void CandidateScan::Prune() {
    const int n = list.count;
    if (n < 2 || n <= prunedCount || a.candidateKinds[n - 1] == kCompanion || a.candidateKinds[n - 2] == kCompanion) {
        prunedCount = n;
        return;
    }
    const int g = list.positions[n - 1] - list.positions[n - 2] + 1;
    const int range = std::max<int>(a.Inputs().rangeIndex, 0);
    const int f = range < 4 ? 1 << (3 - range) : 1;
    const bool bothLoss = a.candidateKinds[n - 1] == kLossStep && a.candidateKinds[n - 2] == kLossStep;
    if (g <= 5 * f) {
        --list.count;
    } else if (bothLoss && g < 300) {
        PruneLossPair(g);
    } else if (a.candidateKinds[n - 1] == kLossStep && g < 150) {
        const int pa = list.positions[n - 2];
        const int pb = list.positions[n - 1];
        if (MeanOver(s, pb - 1, pb + 1) + 3000 < MeanOver(s, pa - 1, pa + 1)) --list.count;
    } else if (g < 30 * f) {
        PruneClosePair(g);
    }
    prunedCount = list.count;
}

// Two loss steps closer than 300 samples: one loss; it stays at a unless the slope pattern around
// them says the later one is the real start.
void CandidateScan::PruneLossPair(int g) {
    int& pa = list.positions[list.count - 2];
    const int pb = list.positions[list.count - 1];
    --list.count;
    if (pa < g || g < 10 || pb + g > kSamplesPerTrace - 1) return;
    const int q = g / 4;
    int e[12];
    for (int m = 0; m < 12; ++m) e[m] = MeanFrom(s, pa + (m - 4) * q, q);
    const auto slope = [&](int m) { return (e[m] + e[m + 1] - e[m + 2] - e[m + 3]) / 4.0 / a.Inputs().spacing / q; };
    const double s1 = slope(0), s2 = slope(4), s3 = slope(8);
    if (s2 <= 0 || (s1 > 0 && s3 > 0 && 2 * s2 / s1 < s3 / s2)) pa = pb;
}

// A later candidate within the rise of the earlier one, or on its plateau, is removed.
void CandidateScan::PruneClosePair(int g) {
    const int ia = list.count - 2;
    const int ib = list.count - 1;
    const int pa = list.positions[ia];
    const int pb = list.positions[ib];
    const int h = g / 2;
    std::vector<int> pairs(h + 4);
    for (int k = 0; k <= h + 3; ++k) pairs[k] = (S(pa + 2 * k) + S(pa + 2 * k + 1)) / 2;
    int k = 1;
    while (k < h && pairs[k - 1] + 2 < pairs[k]) ++k;
    const int rise = pairs[k - 1] - pairs[0];
    if (k < h && rise > 2000) {
        while (k < h && pairs[0] + rise * 9 / 10 < pairs[k] && pairs[k] < pairs[0] + rise * 11 / 10) ++k;
    }
    if (k >= h || pairs[h + 1] < pairs[h - 1] || pairs[h + 2] < pairs[h + 1] || pairs[h + 3] < pairs[h + 2]) {
        --list.count;
        return;
    }
    int j = pb + 5;
    while (j < kSamplesPerTrace - 5 && S(j + 1) + S(j + 2) < S(j + 3) + S(j + 4)) j += 2;
    const int climb = (S(j + 1) + S(j + 2)) / 2;
    if (!(climb < pairs[h - 1] + 1000 && climb + 500 < st.traceMax)) return;

    if (a.candidateKinds[ia] == kLossStep && a.candidateKinds[ib] == kLossStep) {
        list.positions[ia] = (pa + pb) / 2;
    } else {
        const int sixth = g / 6;
        const auto scaledMean = [&](int start) { return static_cast<int>(WindowSum(s, start, sixth) * 6 / g); };
        int hi = 0;
        int lo = S(pb);
        for (int r = 0; r < 5; ++r) {
            const int mean = scaledMean(pa + r * sixth);
            hi = std::max(hi, mean);
            lo = std::min(lo, mean);
        }
        const int t = scaledMean(pb - sixth + 1);
        if (hi < t + 1000 && t < lo + 1000) {
            list.positions[ia] = pb;
            a.candidateKinds[ia] = a.candidateKinds[ib];
        }
    }
    --list.count;
}

}  // namespace lumetra::detection
