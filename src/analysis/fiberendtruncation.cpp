// End-of-fiber truncation: the fiber ends where the trace falls below the end-of-fiber threshold
// for good; events beyond that point are removed.
#include <algorithm>

#include "analysis/cleanup.h"
#include "analysis/eventlist.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra {
namespace {

// Mean level of the quiet 30-sample blocks (below 10 dB) between indices 14000 and 16000.
int NoiseLevel(const SampleArray& s, const AnalysisInputs& in) {
    int sum = 0;
    int quiet = 0;
    for (int p = 14000; p < 16000; p += 30) {
        const int m = MeanFrom(s, p, 30);
        if (m < 10000) {
            sum += m;
            ++quiet;
        }
    }
    const int level = quiet > 9 ? sum / quiet : 6000;
    return in.rangeIndex == 0 ? std::min(level, 3000) : level;
}

// The first place (in steps of 40) where the trace is at or below the end threshold and the next 400
// samples stay below the noise-based level; 16284 when there is none. The last follow-up windows
// near the trace end see the last sample repeated.
int ForwardEnd(const SampleArray& s, int endLimit, int levelLimit) {
    for (int p = 1000; p < 16284; p += 40) {
        if (MeanFrom(s, p, 40) > endLimit) continue;
        bool below = true;
        for (int j = 1; j <= 10 && below; ++j) below = MeanFrom(s, p + 40 * j, 40) < levelLimit;
        if (below) return p + 35;
    }
    return 16284;
}

// Going back from the trace end in steps of 500: 1000 samples before the first place where three
// 500-sample means in a row lie above the level (the two earlier ones count as 0 within 1500 samples
// of the start); 1000 when there is none.
int BackwardEnd(const SampleArray& s, int levelLimit) {
    for (int p = 16284; p > 1000; p -= 500) {
        if (MeanTo(s, p, 500) <= levelLimit) continue;
        const int before = p > 1500 ? MeanTo(s, p - 500, 500) : 0;
        const int earlier = p > 1500 ? MeanTo(s, p - 1000, 500) : 0;
        if (before > levelLimit && earlier > levelLimit) return p - 1000;
    }
    return 1000;
}

// Does the trace drop at `end`: at least three of the four 500-sample means of the 2000 samples
// before it lie more than 5 dB plus the fiber's decline above the mean after them.
bool DropsAt(const SampleArray& s, int end, double sigma) {
    int g[5];
    for (int r = 0; r < 5; ++r) g[r] = MeanFrom(s, end - 2000 + 500 * r, 500);
    int high = 0;
    for (int r = 0; r < 4; ++r) {
        if (g[r] > g[4] + Trunc((2000 - 500 * r) * sigma) + 5000) ++high;
    }
    return high >= 3;
}

}  // namespace

void TruncateAtFiberEnd(CAnalyse& a) {
    const SampleArray& s = a.samples;
    const AnalysisInputs& in = a.Inputs();
    const float endLoss = in.thresholds.endLossDb;
    float level = static_cast<float>(endLoss - 6 + NoiseLevel(s, in) * 0.001);
    if (in.wavelengthIndex == 10) level -= 4000;  // 850 nm: the level tests never apply
    const int levelLimit = Trunc(level * 1000.0f);
    const int endLimit = Trunc(endLoss * 1000.0f);
    const int end = std::max(ForwardEnd(s, endLimit, levelLimit), BackwardEnd(s, levelLimit));

    EventListEditor list(a);
    int k = list.Count();
    while (k >= 1 && !(list.Reflective(k) && list.Position(k) != 0)) --k;
    const int after = k + 1 <= kEventListCapacity ? list.Position(k + 1) : 0;
    if (after * in.spacing > 100000) return;
    if (2000 < end && end < 15000 && !DropsAt(s, end, in.SlopePerSample())) return;

    int kept = 0;
    while (kept < list.Count() && list.Position(kept + 1) <= end) ++kept;
    list.SetCount(kept);
}

}  // namespace lumetra
