// Position refinement of the refinement stage: every entry is moved down the rising side of its
// peak, unflagged entries that turn out to be reflection peaks get the flag at their foot, the others
// go to the start of their loss; flagged entries go to the foot of their reflection or are removed.
#include <algorithm>
#include <climits>

#include "analysis/refinement.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::refinement {
namespace {

// The foot of the rise that P sits on.
int WalkDownRise(const SampleArray& s, int p) {
    while (10 < p && p < kSamplesPerTrace &&
           (s[p - 1] + 10 < s[p] || (s[p - 1] + 4 < s[p] && s[p - 2] + 8 < s[p] && s[p - 3] + 12 < s[p])))
        --p;
    return p;
}

// The reflection peak test of an unflagged entry at p: on a peak, the foot of its rise.
class PeakTest {
public:
    PeakTest(const CAnalyse& a, const EventListEditor& list, int k, int p)
        : a_(a), s_(a.samples), p_(p), st_(a.Inputs().SlopePerSample()) {
        base_ = MeanOver(s_, p - 2, p);
        h1_ = std::max(50, Trunc(1.2 * a.Inputs().pulseWidthNs / (10 * a.Inputs().spacing)));
        if (h1_ > p) return;
        applies_ = true;
        if (k > 1 && p - list.Position(k - 1) < 100) h1_ = (p - list.Position(k - 1)) / 3;
        if (k < list.Count() && list.Position(k + 1) - list.Position(k) < 100) {
            h2_ = (list.Position(k + 1) - list.Position(k)) / 3;
        }
        h1_ = std::max(h1_, 5);
        h2_ = std::max(h2_, 5);
    }

    // True with the foot of the peak's rise when the entry sits on a reflection peak.
    bool Run(int& foot) {
        if (!applies_ || !IsPeak()) return false;
        int lowest = INT_MAX;
        int u = pk_;
        for (int g = p_ - h1_; g < pk_; ++g) {
            if (S(g) < lowest) {
                lowest = S(g);
                u = g;
            }
        }
        int g = pk_;
        for (; g > u; --g) {
            const int t = Trunc((g - u) * st_);
            const int over = S(g) - lowest + t;
            if (S(g) <= S(g - 1) + 20 && over < 200 && over < (mx_ - lowest + t) / 5) break;
        }
        foot = g;
        return true;
    }

private:
    int S(int i) const { return SampleAt(s_, i); }

    int CountCrossings(int level) const {
        int crossings = 0;
        bool above = false;
        for (int g = 0; g < (h1_ + h2_) / 3; ++g) {
            if ((MeanFrom(s_, p_ - h1_ + 3 * g, 3) > level) != above) {
                above = !above;
                ++crossings;
            }
        }
        return crossings;
    }

    bool IsPeak() {
        mx_ = 0;
        pk_ = p_ - h1_ + 1;
        for (int g = 0; g < (h1_ + h2_) / 3; ++g) {
            const int m = MeanFrom(s_, p_ - h1_ + 3 * g, 3);
            if (m > mx_) {
                mx_ = m;
                pk_ = p_ - h1_ + 1 + 3 * g;
            }
        }
        if (CountCrossings(base_ + 1000) == 2 && CountCrossings(base_ + 500) < 3 && h1_ < p_ && pk_ > p_ - h1_ + 1) {
            return true;
        }
        if (pk_ > p_) return mx_ > base_ + 200 && PeakAfter();
        return PeakAround();
    }

    // The highest triple lies after p: a clean rise from a flat level at p up to it.
    bool PeakAfter() const {
        const int h = mx_ - base_;
        int c = 0;
        for (int g = 1; g <= 9; ++g) {
            if (S(p_ - g) > base_ + h / 3 + g * st_) return false;
            if (S(pk_ + g) + g * st_ < mx_ - h / 3) ++c;
            if (!(pk_ - c > p_ && S(pk_ - c) >= mx_ - h / 3)) return false;
        }
        return a_.SectionNoise(p_ - 50, p_) < h / 2.0;
    }

    // The highest triple lies at or before p: the peak is followed to its top within h2 after p and
    // measured from the lowest triple before it.
    bool PeakAround() {
        for (int g = pk_ + 1; g < p_ + h2_; ++g) {
            if (S(g) + Trunc((g - pk_) * st_) > mx_) {
                mx_ = S(g);
                pk_ = g;
            }
        }
        int mn = INT_MAX;
        int v = pk_;
        for (int j = p_ - h1_; j < pk_; j += 3) {
            const int m = MeanFrom(s_, j, 3);
            if (m < mn) {
                mn = m;
                v = j + 1;
            }
        }
        const int h = mx_ - mn;
        if (!(h > 200 && a_.SectionNoise(v - 50, v) < 0.7 * h)) return false;
        int g = 1;
        while (g < 30 && S(pk_ - g) >= mx_ - h / 3) ++g;
        int q = pk_ - g;
        while (q > 10 && S(q - 1) < S(q)) --q;
        for (g = 1; g <= 9; ++g) {
            if (S(pk_ + g) + g * st_ < mx_ - (mx_ - base_) / 2 || S(q - g) > mx_ - h / 3 + g * st_) return false;
        }
        return true;
    }

    const CAnalyse& a_;
    const SampleArray& s_;
    const int p_;
    const double st_;
    int base_ = 0;
    int h1_ = 0;
    int h2_ = 50;
    bool applies_ = false;
    int mx_ = 0;
    int pk_ = 0;
};

// Block means of z samples around P: 4 before it, 4 from it on.
struct BlockMeans {
    int m[8];
    BlockMeans(const SampleArray& s, int p, int z) {
        for (int b = 0; b < 8; ++b) m[b] = MeanFrom(s, p - 4 * z + b * z, z);
    }
};

// A flagged entry whose blocks show a peak before or after P moves to the foot of that peak.
// Returns false when the blocks show no peak.
bool PlaceAtPeakFoot(CAnalyse& a, EventListEditor& list, int k, int p, int z, const BlockMeans& bm) {
    const int* m = bm.m;
    int mn = m[0], mx = m[0], mnI = 0, mxI = 0;
    for (int b = 1; b < 4; ++b) {
        if (m[b] < mn) mn = m[b], mnI = b;
        if (m[b] > mx) mx = m[b], mxI = b;
    }
    int ma = m[4], maI = 4;
    for (int b = 5; b < 8; ++b) {
        if (m[b] > ma) ma = m[b], maI = b;
    }
    int mnB = mx;
    for (int b = 0; b < mxI; ++b) mnB = std::min(mnB, m[b]);
    const bool risesBefore = mn + 200 < mx && mnI < mxI;
    if (!(mn + 300 < ma || risesBefore || mnB + 200 < mx)) return false;

    // The step and the place of the peak: after P unless the highest block lies before P.
    int st = (ma - mn) / 10;
    int pk = p - 4 * z + (maI + 1) * z;
    if (mx >= ma && (risesBefore || mnB + 200 < mx)) {
        st = risesBefore ? (mx - mn) / 10 : (mx - mnB) / 10;
        pk = p - 4 * z + (mxI + 1) * z;
    }
    const SampleArray& s = a.samples;
    const auto high = [&](int v) {
        return v > m[3] + st || v > m[2] + 2 * st || v > m[1] + 3 * st || v > m[0] + 4 * st;
    };
    if (high(s[p]) || high(SampleAt(s, pk))) {
        if (mx <= mnB) mnB = mn;
        pk = std::clamp(pk, 0, kSamplesPerTrace - 1);
        while (pk > p - 4 * z && !(pk < 2 || (s[pk] <= s[pk - 1] + 2 && s[pk] < mnB + st))) --pk;
        const bool afterPrev = k == 1 || list.Position(k - 1) + 5 < pk;
        const bool beforeNext = k == list.Count() || (pk + 1) + 4 < list.Position(k + 1);
        if (afterPrev && beforeNext) list.SetPosition(k, pk, true);
    }
    return true;
}

// A flagged entry on a staircase fall after P that is not a peak: the first entry becomes the loss
// found by the locator; a later one may move its unflagged predecessor to P and is removed.
void ResolveStaircase(CAnalyse& a, EventListEditor& list, int k, int p, int z, const BlockMeans& bm) {
    const int* m = bm.m;
    if (!(m[5] < m[4] && m[6] < m[5] && (m[7] < m[6] || m[7] + 4000 < m[4]))) return;
    const SampleArray& s = a.samples;
    const double st = a.Inputs().SlopePerSample();
    const int after = MeanFrom(s, p + 4 * z, 20);
    const int prev = k > 1 ? list.Position(k - 1) : 0;
    if (!(s[p] - after > Trunc(3 * st * (4 * z + 10)) && (k == 1 || p < prev + 150))) return;
    if (k == 1) {
        int g = p;
        int lower = MeanOver(s, g - 14, g - 5);
        while (g > 20 && p < g + 1000) {
            lower = MeanOver(s, g - 14, g - 5);
            if (lower < MeanOver(s, g - 4, g + 5) + Trunc(20 * st)) break;
            g -= 10;
        }
        if (lower + 800 < a.saturationLevel && g > 1000) {
            const int x = a.LocateEvent(g, 1, 0);
            if (PlacementAllowed(list, k, x)) list.SetPosition(k, x, false);
            return;
        }
    } else if (!list.Reflective(k - 1) && 10 < p - prev && p - prev < 300 && p + 600 < kSamplesPerTrace && prev > 200) {
        const int hh = (p - prev) / 2;
        const int e2 = Trunc(hh * st + 0.5);
        int n[3];
        for (int t = 0; t < 3; ++t) n[t] = MeanFrom(s, prev - hh + t * hh, hh);
        if (n[0] - n[1] < 2 * e2 && n[0] - n[2] < 4 * e2) list.SetPosition(k - 1, p, false);
    }
    list.Remove(k);
}

}  // namespace

void RefinePositions(CAnalyse& a) {
    EventListEditor list(a);
    for (int k = 1; k <= list.Count(); ++k) {
        const int p = WalkDownRise(a.samples, list.Position(k));
        if (!list.Reflective(k)) {
            if (PlacementAllowed(list, k, p)) list.SetPosition(k, p, false);
            int foot = 0;
            if (99 < p && p < 15885 && PeakTest(a, list, k, p).Run(foot) && PlacementAllowed(list, k, foot)) {
                list.SetPosition(k, foot, true);
            }
            if (!list.Reflective(k)) RefineLossEdge(a, k);
            continue;
        }
        if (p < 20) {
            list.Remove(k);
            continue;
        }
        if (p < 80 || p > 16000) continue;
        if (PlacementAllowed(list, k, p)) list.SetPosition(k, p, true);
        const AnalysisInputs& in = a.Inputs();
        const int z = in.pulseWidthNs < 3000 ? 5 : in.pulseWidthNs < 10000 ? 10 : 20;
        const BlockMeans blocks(a.samples, p, z);
        if (!PlaceAtPeakFoot(a, list, k, p, z, blocks)) ResolveStaircase(a, list, k, p, z, blocks);
    }
}

}  // namespace lumetra::refinement
