// Refinement of the scan end: on ranges 0 and 1 from the high-level end and the shape of the span
// before the first estimate; on longer ranges from the noise entry and the end of the fiber slope.
#include <algorithm>

#include "analysis/detection.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {
namespace {

// The last point, counted from the far end, where the two-sample average reaches 80 % of the maximum.
int HighLevelEnd(const SampleArray& s, int estimate, int traceMax) {
    int j = estimate;
    while (j > 50 && 5 * (SampleAt(s, j) + SampleAt(s, j - 1)) < 8 * traceMax) --j;
    return j;
}

// Lowest 50-sample level of the fiber before the high-level end, at least 5000.
int FiberLevelBefore(const SampleArray& s, int k, int traceMax) {
    int v = traceMax;
    for (int start = 200; start < k - 100; start += 50) v = std::min(v, MeanFrom(s, start, 50));
    return std::max(v, 5000);
}

// Moves K to the fall below the fiber level when the span after K does not fall steadily.
int ExtendHighLevelEnd(const SampleArray& s, int k, int level) {
    int q = k;
    while (q < 16000 && MeanFrom(s, q, 20) >= level - 2000) q += 20;
    if (q <= k + 600) return k;
    const int g = ((q - k) - 200) / 6;
    int seg[6];
    for (int r = 0; r < 6; ++r) seg[r] = MeanFrom(s, k + r * g, g);
    for (int r = 0; r < 5; ++r) {
        if (seg[r + 1] + 200 > seg[r]) return q;
    }
    return k;
}

// Keeps E at a clear drop, else moves it down to where the trace holds 40 % of the maximum.
int CheckEndDrop(const SampleArray& s, int e, int traceMax) {
    if (e > 1000 && e < 16000) {
        const int after = MeanFrom(s, e + 100, 100);
        bool clear = true;
        for (int r = 0; r < 5; ++r) clear = clear && MeanTo(s, e - 500 - 100 * r, 100) >= after + 3000;
        if (clear) return e;
    }
    const int level = 2 * traceMax / 5;
    while (e > 240 && !((SampleAt(s, e) + SampleAt(s, e - 1)) / 2 >= level && MeanTo(s, e, 200) >= level)) --e;
    return e;
}

bool HasReflectionBump(const SampleArray& s, int e, int k, int w) {
    if (!(w > 3 && 3 * w + k < e && e + w < kSamplesPerTrace)) return false;
    int g[4];
    for (int r = 0; r < 4; ++r) g[r] = MeanFrom(s, e + (r - 3) * w, w);
    return (g[1] + 2000 < g[2] && g[0] < g[2]) || (g[0] < g[2] && g[1] + 1000 < g[2] && g[0] + 2000 < g[2]);
}

// Scores how regularly the eight segment means from K to E follow the fiber slope.
int SegmentScore(const int (&h)[8], int len, double sigma, int floor) {
    const int e = Trunc(sigma * len);
    int t1 = 20;
    int t2 = 100;
    if (len > 100) {
        t1 = (len - 100) * 20 / 200 + 20;
        t2 = (len - 100) * 100 / 200 + 100;
    }
    int score = 0;
    int bonus = -3;
    for (int r = 1; r <= 7; ++r) {
        const int d = h[r - 1] - h[r];
        if (h[r - 1] > floor + 2000 && h[r] > floor + 2000) {
            if (d < t1 + 2 * e) {
                score += 2;
            } else if (d < t2 + 2 * e) {
                score += 1;
            }
        }
        if (r > 6) continue;
        if (d < 2 * e + 100) {
            bonus = std::max(bonus, 0);
        } else if (d < 2 * e + 200) {
            bonus = std::max(bonus, -1);
        } else if (d < 2 * e + 300) {
            bonus = std::max(bonus, -2);
        }
    }
    return score + bonus;
}

// E on an irregular span: after the last rise of more than 1 dB, or at the one dominant step.
int IrregularSpanEnd(const int (&h)[8], int k, int len) {
    int dMax = h[0] - h[1];
    int rMax = 1;
    int rNeg = 0;
    for (int r = 1; r <= 7; ++r) {
        const int d = h[r - 1] - h[r];
        if (d > dMax) {
            dMax = d;
            rMax = r;
        }
        if (d < -1000) rNeg = r;
    }
    int e = k;
    if (rMax < rNeg) {
        e = (rNeg + 1) * len + k;
    } else if (rNeg < rMax && rMax > 2 && dMax > 1000) {
        int run = 0;
        for (int r = rMax - 1; r >= 1 && run < 2; --r) run = h[r - 1] - h[r] < dMax / 3 ? run + 1 : 0;
        if (run >= 2) e = rMax * len + k;
    }
    if (rNeg > 0 && e < (rNeg + 1) * len + k) e = (rNeg + 1) * len + k;
    return e;
}

}  // namespace

int ShortRangeScanEnd(const CAnalyse& a, const TraceStatistics& st, int estimate) {
    const SampleArray& s = a.samples;
    int k = HighLevelEnd(s, estimate, st.traceMax);
    int level = st.traceMax;
    if (k > 500) {
        level = FiberLevelBefore(s, k, st.traceMax);
        k = ExtendHighLevelEnd(s, k, level);
    }
    int e = CheckEndDrop(s, estimate, st.traceMax);
    if (HasReflectionBump(s, e, k, st.pulseWindow) || k + 100 >= e) return e;

    const int len = (e - k) / 8;
    int h[8];
    for (int r = 0; r < 8; ++r) h[r] = MeanFrom(s, k + r * len, len);
    const bool irregular = SegmentScore(h, len, st.sigma, st.noiseFloor) < 2 ||
                           (k + 200 < e && k > 500 && (h[1] + h[2] + h[3] + h[4]) / 4 + 3000 < level &&
                            a.SectionNoise(k + 2 * len, e - 2 * len) > 600);
    if (irregular) return IrregularSpanEnd(h, k, len);
    if (h[6] - h[7] > 1000) {
        int r = 6;
        while (r > 1 && h[r - 1] - h[r] > 1000) --r;
        e = (r + 2) * len + k;
    }
    return e;
}

int LongRangeScanEnd(const CAnalyse& a, TraceStatistics& st, int estimate) {
    const SampleArray& s = a.samples;
    const int noiseLevel = st.noiseFloor + st.endMargin;
    int p = 2000;
    while (p < 16200 && MeanTo(s, p, 50) >= noiseLevel) p += 50;

    const auto sum3 = [&](int j) { return static_cast<int>(WindowSum(s, j, 3)); };
    int peakAt = p - 1000;
    for (int j = p - 1000; j < p; j += 3) {
        if (sum3(j) > sum3(peakAt)) peakAt = j;
    }
    int q = peakAt + 100;
    while (q < p && (sum3(peakAt) - sum3(q)) / 3 < Trunc((q - peakAt) * st.sigma * 1.5)) q += 100;
    st.slopeEnd = q;

    int e = estimate;
    if (e <= 1.5 * q || 3 * q <= e || e <= q + 2000) {
        if (a.Inputs().rangeIndex > 7) {
            int i = q;
            while (i < e && MeanFrom(s, i, 20) >= noiseLevel) i += 20;
            while (i < e && MeanFrom(s, i, 20) <= noiseLevel + 2000) i += 20;
            if (i >= e) e = q;
        }
    } else if (a.fullAnalysis == 0) {
        for (int start = q; start < e - 800; start += 500) {
            if (MeanFrom(s, start, 500) < st.noiseFloor + 400) {
                e = q;
                break;
            }
        }
    }
    return e;
}

}  // namespace lumetra::detection
