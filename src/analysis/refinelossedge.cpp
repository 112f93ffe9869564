// Loss-edge refinement of the refinement stage: an unflagged entry is moved to the start of the drop
// of its loss, found in 20-sample block means around it, or placed from a line fit of the fiber
// before it when no block shows the drop clearly.
#include <algorithm>
#include <cmath>

#include "analysis/lossedge.h"
#include "analysis/refinement.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::refinement {
namespace {

struct EdgeSearch {
    int m[20];  // means of the 20 blocks of 20 samples starting at E - 160
    int lo = 0;
    int hi = 0;
    int b = 0;
    int e = 0;  // expected fall of typical fiber over a block, with a margin
    int d = 0;  // a tenth of the largest drop over four blocks beyond the fiber's own decline
    double noise = 0;
};

// Steps b through the blocks towards the start of the drop. True when a drop starts at block b.
bool FindDropBlock(EdgeSearch& x, int edge) {
    const int* m = x.m;
    const int e = x.e;
    const int d = x.d;
    for (int round = 0; round < 20; ++round) {
        int& b = x.b;
        if (b <= x.lo || b >= x.hi || edge < 501) return false;
        const int fall = m[b - 1] - m[b];
        if (fall > e + 2 * d || (b == 1 && m[0] - m[1] > e + d) ||
            (b > 1 && fall > e + d && m[b - 2] - m[b - 1] > e + d)) {
            const bool earlier = b >= 2 && m[b - 2] - m[b - 1] > e + d;
            --b;
            if (!earlier) return false;
            continue;
        }
        const int nextFall = m[b] - m[b + 1];
        if (x.noise >= 30 || nextFall < 11 || nextFall <= e / 2) {
            if (nextFall > e + 10 || (b == 18 && m[18] - m[19] > e + d) ||
                (b < 18 && (nextFall > e + 2 * d || (nextFall > e + d && m[b + 1] - m[b + 2] > e + d))))
                return false;
            ++b;
            continue;
        }
        return true;
    }
    return false;
}

// The start of the drop found at block b: back from the highest triple near it to the midpoint level.
int DropStart(const SampleArray& s, int c) {
    int mx = s[c];
    int mn = s[c];
    int pk = c;
    for (int j = c - 20; j < c + 20; j += 3) {
        const int m = MeanFrom(s, j, 3);
        if (m > mx) {
            mx = m;
            pk = j;
        }
    }
    for (int j = c - 20; j < pk; j += 3) mn = std::min(mn, MeanFrom(s, j, 3));
    int q = pk + 3;
    while (q >= c - 20 && (s[q] >= (mx + mn) / 2 || s[q] >= s[q - 1] + 3)) --q;
    return q;
}

// On flat fiber: the first point where the trace leaves the fitted line, moved to the crossing with
// a line fitted over the drop when the drop is clearly steeper.
int FlatEdgeStart(CAnalyse& a, int j, double slope1, double intercept1) {
    const SampleArray& s = a.samples;
    const double sp = a.Inputs().spacing;
    const auto line = [&](int x) { return static_cast<uint16_t>(Trunc(slope1 * sp * x + intercept1)); };
    int u = j - 20;
    for (; u < j + 60; ++u) {
        if (SampleAt(s, u + 1) < line(u + 1) && MeanOver(s, u + 2, u + 6) < line(u + 8) &&
            MeanOver(s, u + 7, u + 11) < line(u + 18))
            break;
    }
    if (u >= j + 60) return j;
    j = u;
    const int start = j + 20;
    const int fall = Trunc(1.5 * a.Inputs().SlopePerSample() * 10) + 2;
    int g = 0;
    while (g < 6 && MeanFrom(s, start + 10 * (g + 1), 3) <= MeanFrom(s, start + 10 * g, 3) - fall) ++g;
    a.FitLine(start, g >= 1 && g <= 5 ? start + 10 * g : j + 70);
    if (std::fabs(a.fit.slope) > 2 * std::fabs(slope1)) {
        const int x = Trunc((a.fit.intercept - intercept1) / (slope1 - a.fit.slope) / sp);
        if (j - 100 < x && x < j + 100) j = x;
    }
    return j;
}

// No block shows the drop: the block is moved on to the next clear fall, and the edge placed from
// a line fit of the fiber before it.
int EdgeFromFit(CAnalyse& a, const EventListEditor& list, int k, EdgeSearch& x, int edge) {
    const SampleArray& s = a.samples;
    const double st = a.Inputs().SlopePerSample();
    const int* m = x.m;
    int& b = x.b;
    const bool last = k == list.Count();
    if (b > x.lo && b >= x.hi) {
        const int limit = last ? 15800 : list.Position(k + 1) - 10;
        for (int at = edge - 160 + 20 * b; at < limit; at += 20, ++b) {
            if (MeanFrom(s, at, 20) - MeanFrom(s, at + 20, 20) > Trunc(2 * st * 20)) break;
        }
    }
    if (last && b < 10) {
        int largest = m[b] - m[b + 1];
        for (int t = b + 1; t <= 13; ++t) largest = std::max(largest, m[t] - m[t + 1]);
        while (b < 19 && m[b] - m[b + 1] < largest / 2) {
            if (m[b] - m[b + 1] >= Trunc(4 * st * 20)) break;
            ++b;
        }
    }
    const int j = edge - 160 + 20 * b;
    if (j >= 121) {
        a.FitLine(j - 120, j - 20);
    } else if (j >= 40) {
        a.FitLine(10, j - 20);
    } else {
        a.FitLine(j, j + 20);
    }
    const double slope1 = a.fit.slope;
    const double intercept1 = a.fit.intercept;
    if (std::fabs(slope1) >= 1.5 * a.Inputs().Typical()) return SteepLossStart(a, j);
    return FlatEdgeStart(a, j, slope1, intercept1);
}

}  // namespace

void RefineLossEdge(CAnalyse& a, int k) {
    EventListEditor list(a);
    const int edge = list.Position(k);
    const int n = list.Count();
    int mode = 0;
    if (edge >= 201 && edge <= 15800) {
        mode = 3;
        if (k > 1 && edge < list.Position(k - 1) + 100) mode = 2;
        if (k < n && list.Position(k + 1) < edge + 240) mode -= 2;
    }
    if (mode <= 0) return;

    const SampleArray& s = a.samples;
    const double st = a.Inputs().SlopePerSample();
    EdgeSearch x;
    for (int b = 0; b < 20; ++b) x.m[b] = MeanFrom(s, edge - 160 + 20 * b, 20);
    static constexpr int kLimits[4][3] = {{0, 0, 0}, {0, 8, 7}, {8, 19, 9}, {0, 19, 8}};
    x.lo = kLimits[mode][0];
    x.hi = kLimits[mode][1];
    x.b = kLimits[mode][2];
    x.noise = a.SectionNoise(edge - 160, edge);
    x.e = Trunc(1.2 * st * 20);
    int largest = Trunc(x.m[0] - x.m[4] - 80 * st);
    for (int b = 5; b < 20; ++b) largest = std::max(largest, Trunc(x.m[b - 4] - x.m[b] - 80 * st));
    x.d = largest / 10;

    if (FindDropBlock(x, edge)) {
        const int q = DropStart(s, edge - 160 + 20 * x.b);
        if (PlacementAllowed(list, k, q)) list.SetPosition(k, q, false);
        return;
    }
    const int j = EdgeFromFit(a, list, k, x, edge);
    if (k < n && (list.Position(k + 1) + edge) / 2 < j) {
        list.SetPosition(k, (list.Position(k + 1) + edge) / 2, false);
    } else if (k == 1 || list.Position(k - 1) <= j - 10) {
        list.SetPosition(k, j, false);
    } else {
        list.SetPosition(k, list.Position(k - 1) + 10, false);
    }
}

}  // namespace lumetra::refinement
