// The locator: places a candidate at the foot of its rise (reflections, modes 0, 2, 3 and 5), at a
// slope break (mode 4) or at the start of a loss (mode 1).
#include <algorithm>
#include <cstdlib>

#include "analysis/canalyse.h"
#include "analysis/detection.h"
#include "analysis/lossedge.h"
#include "analysis/samplewindows.h"

namespace lumetra {
namespace {

class Locator {
public:
    Locator(CAnalyse& analyse, int i, int mode, int prev)
        : a(analyse), s(analyse.samples), i(i), mode(mode), prev(prev) {}

    int Run() {
        const int range = a.Inputs().rangeIndex;
        const int half = range >= 3 && range <= 7 ? 15 : 10;
        lo = i - half;
        if (lo < 0 || i >= kSamplesPerTrace) return i;
        lo = std::max(lo, prev + 8);
        const int hi = std::min(i + 20 + 2 * half + (mode == 2 ? 50 : 0), kSamplesPerTrace);
        z = range < 2 ? 4 : range < 4 ? 2 : 1;
        FindPeakAndValley(hi);
        StepThreshold();
        switch (mode) {
        case 1:
            return LossStart();
        case 4:
            return SlopeBreak();
        case 5:
            return Walk(i, lo);
        default:
            return lo >= peakAt ? lo : Walk(peakAt, lo);
        }
    }

private:
    int S(int k) const { return SampleAt(s, k); }

    void FindPeakAndValley(int hi) {
        peakAt = FirstHighestAt(s, i, hi - 1);
        valleyAt = LastLowestAt(s, lo, hi - 1);
        if (mode != 1 && peakAt < valleyAt && lo < peakAt) valleyAt = LastLowestAt(s, lo, peakAt - 1);
        peak = S(peakAt);
        valley = S(valleyAt);
    }

    // The rise per sample that counts as flat during the backward walk (a 16-bit value).
    void StepThreshold() {
        if (lo >= peakAt) {
            step = 20;
            return;
        }
        switch (mode) {
        case 0:
            step = static_cast<uint16_t>((peak - valley) / 100);
            if (a.Inputs().rangeIndex == 0) {
                if (peakAt < 200) {
                    while (peakAt < kSamplesPerTrace - 1 && S(peakAt + 1) > peak + 200) peak = S(++peakAt);
                    int j = peakAt;
                    while (j > lo && S(j) >= (peak + valley) / 2) --j;
                    const int width = std::max(peakAt - j, 5);
                    step = static_cast<uint16_t>((peak - valley) / width / 2);
                } else {
                    step = static_cast<uint16_t>(step / 2);
                }
            }
            break;
        case 1:
            step = 20;
            break;
        case 2:
        case 3: {
            int64_t sum = 0;
            for (int j = lo; j < peakAt; ++j) sum += std::abs(S(j + 1) - S(j));
            step = static_cast<uint16_t>(sum / (3 * (peakAt - lo)));
            break;
        }
        default:
            step = 0;
            break;
        }
        int smallest = S(peakAt) - S(peakAt - 1);
        for (int j = lo; j < peakAt; ++j) {
            const int rise = S(j) - S(j - 1);
            if (rise > 0 && rise < smallest) smallest = rise;
        }
        if (2 * smallest > step) step = static_cast<uint16_t>(2 * smallest);
        if (step < 2) {
            step = 2;
        } else if (step > 200 && peakAt > 200) {
            step = 200;
        }
    }

    // Level of the top of the bump just before u.
    int BumpTopBefore(int u) const {
        int e = u - 1;
        while (e > lo && S(e) < S(e - 1)) --e;
        return S(e);
    }

    bool Stops(int u) const {
        const int delta = peak - valley;
        const int v = S(u);
        switch (mode) {
        case 0:
            if (v < valley + 600 / z || v < valley + delta / 5 / z) return true;
            return v < S(u - 1) && v + 50 < BumpTopBefore(u) && v + delta / 3 < peak;
        case 2:
            if ((u < 200 && v < valley + delta / 5 / z) || (v < valley + 200 && v < valley + delta / 10)) return true;
            if (v < S(u - 1) && v + 20 < BumpTopBefore(u)) return lo <= prev + 30 || v + delta / 3 < peak;
            return false;
        case 3:
            return v < valley + delta / 5;
        case 5:
            if (v < valley + 600) return true;
            return v < S(u - 1) && BumpTopBefore(u) > v + 50;
        default:  // mode 1 near a rise
            if (v < valley + 1500) return true;
            return v < S(u - 1) && BumpTopBefore(u) > v + 5;
        }
    }

    // Walks back from start to the first flat point, not far below its successors, where the mode stops.
    int Walk(int start, int bound) const {
        const int b = mode == 3 ? 200 : 1000;
        int u = start;
        while (u > bound) {
            --u;
            const int v = S(u);
            const bool flat = v < S(u - 1) + step || (step < 20 && v < S(u - 1) + 2 * step && S(u + 1) > v + 2 * step);
            const bool nearNext = v < S(u + 1) + b || (v < S(u + 1) && v < S(u + 2));
            if (flat && nearNext && Stops(u)) break;
        }
        return u;
    }

    // Mode 4: the first 32-sample block from i after which the trace declines by less than 0.1 dB/km.
    int SlopeBreak() const {
        int m[10];
        for (int r = 0; r < 10; ++r) m[r] = MeanFrom(s, i + 32 * r, 32);
        for (int r = 0; r < 9; ++r) {
            if ((m[r] - m[r + 1]) / (32 * a.Inputs().spacing) < 0.1) return i + 32 * r;
        }
        return i + 288;
    }

    int LossStart();
    int StraightLossStart(int u, int dropAt, double slope1, double intercept1);

    CAnalyse& a;
    const SampleArray& s;
    const int i;
    const int mode;
    const int prev;
    int lo = 0;
    int z = 1;
    int peak = 0;
    int peakAt = 0;
    int valley = 0;
    int valleyAt = 0;
    uint16_t step = 0;
};

// Mode 1: a rise at i is walked back to its foot; otherwise the largest drop after the peak near i
// is found and its start placed from a line fit of the fiber before it.
int Locator::LossStart() {
    int c[6];
    for (int r = 0; r < 6; ++r) c[r] = MeanFrom(s, i + 16 * (r - 3), 16);
    const int top = FirstHighestAt(s, i, i + 31);
    if (c[3] > c[2] + 200 || (c[2] < c[3] && c[3] > c[1] + 200)) return Walk(top, std::max(i - 40, 0));
    if (!(31 < top && top < 16001)) return i;

    const int level = MeanTo(s, top, 16);
    int j = top;
    int largestDrop = 0;
    int dropAt = 16;
    int rounds = 0;
    int before = 0;
    int after = 0;
    do {
        before = MeanFrom(s, j, 16);
        after = MeanFrom(s, j + 16, 16);
        if (before - after > largestDrop) {
            largestDrop = before - after;
            dropAt = j + 16;
        }
        j += 16;
        ++rounds;
    } while (j < top + 200 && before > level - 1000 && after > level - 1000 &&
             (rounds < 3 || (before < level - 100 && after < level - 200)));
    if (largestDrop > 20) {
        do {
            before = MeanTo(s, j, 16);
            after = MeanTo(s, j - 16, 16);
            j -= 16;
        } while (j > top && std::abs(before - after) < largestDrop / 2);
    }

    if (j < 40) {
        a.FitLine(j, j + 20);
    } else if (j < 121) {
        a.FitLine(10, j - 20);
    } else {
        a.FitLine(j - 120, j - 20);
    }
    const double slope1 = a.fit.slope;
    const double intercept1 = a.fit.intercept;
    if (std::abs(slope1) >= 1.5 * a.Inputs().Typical()) return SteepLossStart(a, j);
    return StraightLossStart(j, dropAt, slope1, intercept1);
}

// On a straight fiber: the first point below the fitted line, moved to the crossing of that line
// with a line fitted over the drop when the drop is clearly steeper.
int Locator::StraightLossStart(int u, int dropAt, double slope1, double intercept1) {
    const double spacing = a.Inputs().spacing;
    const auto line = [&](double x) { return Trunc(intercept1 + slope1 * spacing * x); };
    int k = u - 20;
    for (; k < u + 60; ++k) {
        if (S(k + 1) < line(k + 1) && MeanOver(s, k + 2, k + 6) < line(k + 6) &&
            MeanOver(s, k + 7, k + 11) < line(k + 13.5))
            break;
    }
    u = k;
    if (k + 4 >= dropAt) {
        a.FitLine(k, k + 10);
    } else {
        a.FitLine((k + dropAt) / 2, dropAt + (dropAt - k) / 2);
    }
    const double slope2 = a.fit.slope;
    const double intercept2 = a.fit.intercept;
    if (std::abs(slope2) > 2 * std::abs(slope1)) {
        int x = Trunc((intercept2 - intercept1) / (slope1 - slope2) / spacing);
        const int fall = Trunc(2 * a.Inputs().SlopePerSample() + 20);
        for (int n = 0; n < 10 && x - 1 >= 0 && S(x - 1) - S(x) >= fall; ++n) --x;
        if (std::abs(u - x) < 100) u = x;
    }
    return u;
}

}  // namespace

int CAnalyse::LocateEvent(int i, int mode, int prev) {
    return std::clamp(Locator(*this, i, mode, prev).Run(), 0, kSamplesPerTrace - 1);
}

}  // namespace lumetra
