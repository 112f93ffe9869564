// Small-rise branch of the candidate scan: a rise of more than 0.3 dB that none of the reflection
// patterns matched becomes a small reflection (kind 0) when its shape holds and the fiber before is flat.
#include <algorithm>
#include <cstdlib>

#include "analysis/candidatescan.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {

void CandidateScan::SmallRise() {
    const int p = a.LocateEvent(i, 3, prev);
    if (p <= 119 || !SmallRiseHasShape(p)) {
        i += 5;
        return;
    }
    const int tol = Trunc(10000 * a.Inputs().spacing * 0.3);
    bool flat = true;
    int previous = MeanTo(s, p - 1, 10);
    for (int r = 1; r < 10; ++r) {
        const int mean = MeanTo(s, p - 10 * r - 1, 10);
        flat = flat && std::abs(mean - previous) <= tol;
        previous = mean;
    }
    if (a.Inputs().rangeIndex >= 4 && !flat) return;

    int j = p + 2;
    int top = MeanFrom(s, j, 3);
    while (j < kSamplesPerTrace - 6 && MeanFrom(s, j + 3, 3) >= top) {
        j += 3;
        top = MeanFrom(s, j, 3);
    }
    if (top < st.noiseFloor + 3000) {
        i += 4 * w;
        return;
    }
    if (!PassesDistanceGate(p)) return;
    if (list.count > 0 && p < prev + 8) {
        i += 20 * w;
        return;
    }
    const int last = AcceptWithCompanions(p, kSmallReflection);
    i += 2 * w;
    if (i < last) i = last + 10;
}

// The rise at p keeps rising, is no dip, stands above the noise and does not sit on top of a climb.
bool CandidateScan::SmallRiseHasShape(int p) const {
    const int v = S(p);
    int k = 0;
    while (k < 10 && !(S(p + k) > S(p + k + 1))) ++k;
    if (k < 10 && S(p + k) < v + 200) return false;
    // When the trace is back within 0.1 dB of p 10 to 19 samples after it, the rise counts only if the
    // trace then stays more than 0.2 dB below the rise's level for 20 samples; this holds whether or
    // not the rise turned within its first 10 samples.
    k = 10;
    while (k < 20 && !(S(p + k) < v + 100)) ++k;
    if (k < 20) {
        int level = v;
        for (int m = 0; m < k; ++m) {
            if (S(p + m + 1) + S(p + m + 2) > S(p + m) + S(p + m + 1)) level = (S(p + m + 1) + S(p + m + 2)) / 2;
        }
        int deep = 0;
        while (p + k < 16000 && S(p + k + 1) < S(p + k) && deep < 20) {
            ++k;
            if (S(p + k) < level - 200) ++deep;
        }
        for (int n = 1; n <= 20; ++n) {
            if (S(p + k + n) > level - 200) return false;
        }
    }

    const bool rises = v + 300 < S(p + 10) || (v < S(p + 10) && v + 300 < S(p + 20));
    if (!rises || p < 50) return false;
    for (int n = 0; n < 5; ++n) {
        if (S(p - 1 - 2 * n) + S(p - 2 - 2 * n) > 2 * v + 600) return false;
    }
    if (!a.RisesOverNoise(p)) return false;
    bool above = false;
    for (int r = 0; r < 3; ++r) above = above || MeanFrom(s, p + 5 + 5 * r, 5) > MeanTo(s, p - 5 - 5 * r, 5) + 200;
    if (!above) return false;

    const int b1 = MeanTo(s, p - 11, 10);
    const int b2 = MeanTo(s, p - 21, 10);
    const int b3 = MeanTo(s, p - 31, 10);
    const int b4 = MeanTo(s, p - 41, 10);
    const bool notAbove1 = v <= b1;
    return v <= b1 + 200 && (notAbove1 || b1 <= b2 || v <= b2 + 100) &&
           (notAbove1 || b1 <= b2 || b2 <= b3 || v <= b3 + 100) &&
           (notAbove1 || b1 <= b2 || b2 <= b3 || b3 <= b4 || v <= b4 + 100);
}

}  // namespace lumetra::detection
