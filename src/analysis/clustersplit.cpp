// The cluster split: separate reflections packed closely before and after a strong one.
#include <algorithm>
#include <array>

#include "analysis/canalyse.h"
#include "analysis/samplewindows.h"

namespace lumetra {
namespace {

struct Companions {
    std::array<int, kClusterListSize> tops{};
    int count = 0;
};

class ClusterSplit {
public:
    ClusterSplit(const CAnalyse& a, int level, int window, int p)
        : a(a), s(a.samples), m(level), w(window), p(p), pulse(a.Inputs().PulseSamples()) {
        const int range = a.Inputs().rangeIndex;
        // 8, 4, 2 on ranges 0 to 2, else 1; scales the RiseStep window and the StandsApartFromP
        // margin.
        z = range == 0 ? 8 : range == 1 ? 4 : range == 2 ? 2 : 1;
    }

    int Run(ClusterLists& lists) {
        // Cleared first, so each early return leaves empty lists and 0.
        lists = ClusterLists{};
        // Room is needed for the 8w and 12zw look-backs and a pulse on both sides inside the
        // trace; the level must be at least 3000.
        if (!(8 * w <= p && p <= 15784 && 12 * z * w <= p && pulse <= p && p <= kSamplesPerTrace - pulse && m > 2999))
            return 0;
        hi = *std::max_element(s.begin() + p, s.begin() + p + pulse);
        lo = *std::min_element(s.begin() + p - pulse + 1, s.begin() + p + 1);
        // Without spikes after p, the trace after p must climb at least ten times as far above the
        // level as before it, e.g. 600 before needs 6000 after.
        if (!HasSpikesAfter() && LargestAbove(p + 1, p + 51) < 10 * LargestAbove(p - 8 * w, p - 1)) return 0;
        step = std::max(RiseStep(), 300);

        const Companions before = CompanionsBefore();
        const Companions after = CompanionsAfter();
        for (int k = 0; k < before.count; ++k) {
            // Kept feet end more than 3 samples before p and more than 3 after the previous kept
            // foot.
            const int foot = FootOf(before.tops[k], p - 6 * LimitedWindow() - 10);
            const bool spaced = lists.beforeCount == 0 || lists.before[lists.beforeCount - 1] + 3 < foot;
            if (foot < p - 3 && spaced && lists.beforeCount < kClusterListSize)
                lists.before[lists.beforeCount++] = foot;
        }
        for (int k = 0; k < after.count; ++k) {
            const int foot = FootOf(after.tops[k], p);
            if (foot <= p + 3 || lists.afterCount >= kClusterListSize) continue;
            // Only the first top after p must stand apart from p; later ones need only clear the
            // last kept foot by more than 3.
            const bool accepted = k == 0 ? StandsApartFromP(foot)
                                         : (lists.afterCount == 0 || lists.after[lists.afterCount - 1] + 3 < foot);
            if (accepted) lists.after[lists.afterCount++] = foot;
        }
        return lists.beforeCount + lists.afterCount;
    }

private:
    int S(int k) const { return SampleAt(s, k); }

    int LimitedWindow() const { return w < 0 || w > 50 ? 10 : w; }

    // Any strong spike, or two weak ones, well above the level in the 50 samples after p.
    bool HasSpikesAfter() const {
        // Five samples in a row over level + 5000 make a strong spike, three a weak one; the skip
        // stops one weak spike counting twice.
        const int k5 = m + 5000;
        int weak = 0;
        for (int k = 1; k <= 50; ++k) {
            if (!(S(p + k) > k5 && S(p + k + 1) > k5)) continue;
            if (S(p + k + 2) > k5 && S(p + k + 3) > k5 && S(p + k + 4) > k5) return true;
            if (S(p + k + 2) > k5) {
                ++weak;
                k += 3;
            }
        }
        return weak >= 2;
    }

    int LargestAbove(int first, int last) const {
        int largest = S(first) - m;
        for (int k = first + 1; k <= last; ++k) largest = std::max(largest, S(k) - m);
        return largest;
    }

    // Typical rise of the trace before p: mean of the second and third largest rising runs.
    int RiseStep() const {
        int r1 = 0, r2 = 0, r3 = 0;
        // Each start h in the 2zw samples before p counts its own rise to the run's top, so the
        // largest rises may all come from one run.
        for (int h = p - 2 * w * z; h < p; ++h) {
            int top = h;
            while (top < p && S(top + 1) > S(top)) ++top;
            const int rise = S(top) - S(h);
            if (rise > r1) {
                r3 = r2;
                r2 = r1;
                r1 = rise;
            } else if (rise > r2) {
                r3 = r2;
                r2 = rise;
            } else if (rise > r3) {
                r3 = rise;
            }
        }
        // E.g. rises 900, 600, 400 give 500; with one nonzero rise it is returned as is.
        return r2 != 0 ? (r2 + r3) / 2 : r1;
    }

    Companions CompanionsBefore() const {
        Companions found;
        const int window = LimitedWindow();
        // Starts 6 windows before p at the foot of the rise there, or at the next trough.
        int h = p - 6 * window;
        if (S(h + 1) > S(h)) {
            while (h > 1 && S(h - 1) < S(h)) --h;
        } else {
            while (h < p && S(h + 1) <= S(h)) ++h;
        }
        int base = S(h);
        const int need = 2 * step;
        int lastTop = -1;
        while (h < p) {
            while (h < p && S(h + 1) > S(h)) ++h;
            const int c = S(h);
            bool pairAbove = false;
            for (int k = h - 2; k <= h; ++k) {
                pairAbove =
                    pairAbove || (std::min(S(k), S(k + 1)) > base + need && std::min(S(k), S(k + 1)) > m + need);
            }
            // A top must clear its trough and the level by twice the step, both over 4000, and lie
            // over a pulse before p and after the last kept top.
            if (c > base + need && base > 4000 && m > 4000 && c > m + need && found.count < kClusterListSize &&
                pairAbove && h + pulse < p && (lastTop < 0 || h > lastTop + pulse)) {
                found.tops[found.count++] = h;
                lastTop = h;
            }
            while (h < p && S(h + 1) <= S(h)) ++h;
            base = S(h);
        }
        return found;
    }

    Companions CompanionsAfter() const {
        Companions found;
        const int pulseNs = a.Inputs().pulseWidthNs;
        // 100 by default, wider for pulses of 10000 ns and more, then grown in steps of 10 up to
        // 600 while the 10 samples past it are still 2000 above the level.
        int region = 100;
        if (pulseNs >= 20000) {
            region = a.Inputs().rangeIndex == 9 ? 200 : 400;
        } else if (pulseNs >= 10000) {
            region = 150;
        }
        while (region < 600 && MeanFrom(s, p + region + 1, 10) >= m + 2000) region += 10;
        const int topAt = FirstHighestAt(s, p, p + region);
        const int mid = m + (S(topAt) - m) / 2;
        // end backs up to the last local top above the midpoint between level and region peak, so
        // the trailing fall is not searched.
        int end = p + region;
        while (end > p && S(end) <= mid) --end;
        while (end > p && S(end - 1) >= S(end)) --end;

        // The larger of the step and a quarter of the swing around p; three consecutive samples
        // must clear it.
        const int need = std::max(step, (hi - lo) / 4);
        int h = p;
        int base = S(p);
        int lastTop = -1;
        while (h < end) {
            while (h < end && S(h + 1) > S(h)) ++h;
            const int c = S(h);
            bool threeAbove = false;
            for (int k = h - 2; k <= h; ++k)
                threeAbove = threeAbove || std::min({S(k), S(k + 1), S(k + 2)}) > base + need;
            if (c > base + need && base > 4000 && m > 4000 && c > m + need && found.count < kClusterListSize &&
                threeAbove && h > p + pulse && (lastTop < 0 || h > lastTop + pulse)) {
                found.tops[found.count++] = h;
                lastTop = h;
            }
            while (h < end && S(h + 1) <= S(h)) ++h;
            base = S(h);
        }
        return found;
    }

    // Moves a companion top back to the foot of its rise, not below bound.
    int FootOf(int top, int bound) const {
        // Stops where the predecessor is not lower and at least 500 under the top, then skips
        // increments under 1% of the rise, e.g. under 50 for a 5000 rise.
        int x = top;
        while (x > bound && !(S(x - 1) >= S(x) && S(top) - S(x - 1) >= 500)) --x;
        const int rise = (S(top) - S(x)) / 100;
        while (x < top && S(x + 1) - S(x) < rise) ++x;
        return x;
    }

    // The first companion after p counts only when its rise starts clearly after p.
    bool StandsApartFromP(int foot) const {
        int x = foot;
        // The climb that reaches the foot must begin more than 5z samples after p.
        while (x > p && S(x) > S(x - 1) + 10 && (z != 2 || S(x) > S(x - 2) + 10) && (z != 4 || S(x) > S(x - 4) + 10))
            --x;
        return x > p + 5 * z;
    }

    const CAnalyse& a;
    const SampleArray& s;
    const int m;
    const int w;
    const int p;
    const int pulse;
    int z = 1;
    // Set in Run before the companion searches that read them.
    int hi = 0;
    int lo = 0;
    int step = 0;
};

}  // namespace

int CAnalyse::SplitCluster(int level, int window, int p, ClusterLists& lists) const {
    return ClusterSplit(*this, level, window, p).Run(lists);
}

}  // namespace lumetra
