/*
 * Refines the start of a steep loss near u. A coarse pass over 4-sample block means takes the
 * latest flat step that has no steep double fall before it. Up to six single-sample moves then
 * settle u on the fall.
 */
#include "analysis/lossedge.h"

#include <algorithm>

#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra {

int SteepLossStart(const CAnalyse& a, int u) {
    const SampleArray& s = a.samples;
    const auto S = [&](int i) { return SampleAt(s, i); };
    const double sigma = a.Inputs().SlopePerSample();
    if (u > 32) {
        int n[16];
        // The 16 blocks cover u - 32 to u + 31, so step t lies between blocks t and t + 1.
        for (int t = 0; t < 16; ++t) n[t] = MeanFrom(s, u - 32 + 4 * t, 4);
        int largest = 0;
        for (int t = 0; t < 15; ++t) largest = std::max(largest, n[t] - n[t + 1]);
        const int limit = std::max(Trunc(8 * sigma) + 5, largest / 3);
        int t = 14;
        for (; t >= 0; --t) {
            const bool flat =
                n[t] - n[t + 1] < limit &&
                (t < 2 || (n[t - 1] - n[t + 1] < 2 * limit &&
                           (n[t - 1] - n[t] < limit || n[t - 2] - n[t - 1] < limit) && n[t - 2] - n[t] < 2 * limit));
            if (!flat) continue;
            if (t < 4) break;
            bool fallsEarlier = false;
            for (int q = 0; q < t - 1 && !fallsEarlier; ++q) {
                fallsEarlier = n[q] - n[q + 1] >= limit && n[q + 1] - n[q + 2] >= limit;
            }
            if (!fallsEarlier) break;
        }
        // Points at block t + 1, just after the flat step: t = 14 gives u + 28, and t = -1 gives u
        // - 32.
        u = u - 28 + 4 * t;
    }
    if (!(100 < u && u < 16000)) return u;

    int64_t sum = 0;
    for (int k = 0; k < 10; ++k) sum += S(u + k) - S(u + 100 + k);
    // sum / 100 is the mean 100-sample fall per ten samples, so t2 is a fifth of that, but at
    // least 2 sigma plus one.
    const int t2 = std::max(Trunc(2 * sigma) + 1, Trunc(0.2 * (sum / 100)));
    const int h = t2 / 2;
    const bool falling =
        (S(u + 1) + t2 < S(u) && S(u + 2) + t2 < S(u + 1)) ||
        (S(u) + h < S(u - 1) && S(u + 1) + h < S(u) && S(u + 1) + 2 * t2 < S(u - 1)) ||
        (S(u + 1) + h < S(u) && S(u + 2) + h < S(u + 1) && S(u + 2) + 2 * t2 < S(u)) ||
        (S(u) + h < S(u - 1) && S(u - 1) + h < S(u - 2) && S(u - 2) + h < S(u - 3) && S(u) + 3 * t2 < S(u - 3));
    // Falling is fixed once, so u moves only one way, by at most six samples.
    for (int step = 0; step < 6; ++step) {
        if (falling && (S(u) + t2 < S(u - 1) || (S(u) + h < S(u - 1) && S(u) + 2 * t2 < S(u - 2)))) {
            --u;
        } else if (!falling && (S(u) <= S(u + 1) + t2 || S(u + 1) <= S(u + 2) + t2)) {
            ++u;
        } else {
            break;
        }
    }
    return u;
}

}  // namespace lumetra
