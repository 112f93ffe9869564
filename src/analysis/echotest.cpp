// Echo test: when the last candidate is a reflection at twice the distance of an earlier strong
// reflection, it is that reflection's echo (ghost) and the list is cut behind the source.
#include <algorithm>
#include <cmath>

#include "analysis/detection.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {
namespace {

class EchoTest {
public:
    // Needs a nonempty list; last stays the original last candidate after the count is cut.
    EchoTest(CAnalyse& a, const TraceStatistics& st, CandidateList& list)
        : a(a), s(a.samples), st(st), list(list), spacing(a.Inputs().spacing), last(list.Last()) {}

    void Run(int endLevel) {
        const int range = a.Inputs().rangeIndex;
        // Echo distance allowed in metres: 5 below range 4, then 10 doubling per range up to 160.
        double tolerance = range < 4 ? 5 : range == 4 ? 10 : range == 5 ? 20 : range == 6 ? 40 : range == 7 ? 80 : 160;
        const int a1 = MeanOver(s, last + 1, last + 20);
        const int a2 = MeanOver(s, last + 20, last + 54);
        const int a3 = MeanOver(s, last + 55, last + 89);
        // One of three windows over the 89 samples after the last candidate must average over 2000
        // above the end level.
        if (std::max({a1, a2, a3}) <= endLevel + 2000) return;

        int source = -1;
        // Keeps the reflection with the smallest echo distance, stopping at positions 49 or less
        // or at the first one within tolerance.
        for (int k = list.count - 2; k >= 0 && P(k) > 49; --k) {
            if (!IsReflection(k)) continue;
            // E.g. spacing 0.5 m, source 2000, last 4004: |2000 - 2002| = 2 m.
            if (source < 0 || EchoDistance(k) < EchoDistance(source)) source = k;
            if (EchoDistance(k) < tolerance) break;
        }
        if (source < 0) return;
        // A neighbouring companion may fit instead; failing that an end cluster widens the
        // tolerance.
        if (EchoDistance(source) >= tolerance) source = NearestCompanionSource(source, tolerance);
        if (EchoDistance(source) >= tolerance) tolerance += WideEndClusterAllowance();
        if (EchoDistance(source) >= tolerance || a.candidateKinds[list.count - 1] == kLossStep) return;

        const bool echo = range < 4 ? IsEchoOnShortRange(source) : IsEchoOnLongRange(source);
        if (!echo) return;
        list.count = ValidCount(source + 1);
        a.ghostFound = 1;
        a.ghostPosition = P(source);
    }

private:
    int P(int k) const { return list.positions[k]; }
    int S(int k) const { return SampleAt(s, k); }

    // Distance in metres between the last candidate and the echo position of candidate k.
    double EchoDistance(int k) const { return std::fabs(2 * P(k) * spacing - last * spacing); }

    bool IsReflection(int k) const {
        const int p = P(k);
        // The 15 samples before p must average over 5000; the 5-sample blocks after p must then
        // climb sharply, steadily or tall enough.
        const int b = MeanTo(s, p, 15);
        if (b <= 5000) return false;
        int v[8];
        const int offsets[8] = {0, 5, 10, 15, 20, 40, 60, 80};
        for (int r = 1; r < 8; ++r) v[r] = MeanFrom(s, p + offsets[r], 5);
        // High means 3000 over the lead-in or within 500 of the trace maximum.
        const auto high = [&](int x) { return b + 3000 < x || st.traceMax < x + 500; };
        const bool sharp = high(v[1]) && high(v[2]) && high(v[3]);
        const bool climbing = b < v[1] && v[1] < v[2] &&
                              ((b + 3000 < v[3] && b + 3000 < v[4]) || (v[2] < v[3] && b + 3000 < v[4]) ||
                               (v[2] < v[3] && v[3] < v[4] && b + 2000 < v[4] && b + 3000 < v[5]) ||
                               (v[2] < v[3] && v[3] < v[4] && v[4] < v[5] && b + 2000 < v[5] && b + 3000 < v[6]));
        const bool tall = b + 8000 < v[6] || b + 8000 < v[7] || (b + 4000 < v[5] && b + 6000 < v[6] && b + 6000 < v[7]);
        return sharp || climbing || tall;
    }

    // The first companion next to the source, on the side of the echo, whose echo distance fits.
    int NearestCompanionSource(int source, double tolerance) const {
        // Walks over consecutive companions toward where the echo lies, later candidates when last
        // is at or beyond twice the source.
        const int direction = last * spacing >= 2 * P(source) * spacing ? 1 : -1;
        for (int k = source + direction; k >= 0 && k <= list.count - 2 && a.candidateKinds[k] == kCompanion;
             k += direction) {
            if (EchoDistance(k) < tolerance) return k;
        }
        return source;
    }

    // A cluster of candidates at the end widens the tolerance by the length of its rise.
    double WideEndClusterAllowance() const {
        if (!(list.count > 2 && last > 1000 && last - P(list.count - 2) < 300)) return 0;
        int q = last;
        // q ends at the earliest candidate within 300 samples whose three-sample sum before it is
        // lower than the last's.
        for (int k = list.count - 2; k >= 0 && last - P(k) < 300; --k) {
            if (WindowSum(s, P(k) - 2, 3) < WindowSum(s, last - 2, 3)) q = P(k);
        }
        if (q > 300) {
            // q then walks back in pairs to where the trace drops to the lower of two 100-sample
            // means before it.
            const int m = std::min(MeanTo(s, q - 100, 100), MeanTo(s, q - 200, 100));
            while (q > 1 && (S(q) + S(q - 1)) / 2 > m) q -= 2;
        }
        // E.g. q 100 samples before last at 0.5 m spacing adds 125 m.
        return (last - q) * spacing * 2.5;
    }

    bool IsEchoOnShortRange(int source) const {
        const int floor = st.noiseFloor;
        const PeakRise first = FindPeakRise(s, P(source));
        const PeakRise echo = FindPeakRise(s, last);
        // The echo must rise over 3000 or stand 5000 over the floor, the source rise over 3000 or
        // come within 3000 of the trace maximum, and the echo's 5-sample sum may not exceed the
        // source's.
        const int m1 = MeanFrom(s, first.at, 5);
        const int m2 = MeanFrom(s, echo.at, 5);
        if (!((echo.rise > 3000 || floor + 5000 < m2) && (st.traceMax - 3000 < m1 || first.rise > 3000) &&
              WindowSum(s, echo.at, 5) <= WindowSum(s, first.at, 5)))
            return false;
        // A high level flat over three n-sample means before last, n a ninth of the source-to-last
        // distance, rules out an echo.
        int n = (last - P(source)) / 9;
        const int t = MeanTo(s, last, std::max(n / 3, 5));
        if (floor + 4000 < t && last > 600) {
            n = std::max(n, 2);
            bool plateau = true;
            for (int r = 0; r < 3; ++r) plateau = plateau && std::abs(MeanTo(s, last - 10 - n * r, n) - t) <= 400;
            if (plateau) return false;
        }
        return true;
    }

    // The widest gap after the source is not a uniform fiber decline, and it is low or steep.
    bool IsEchoOnLongRange(int source) const {
        int gap = -1;
        int at = source + 1;
        for (int k = source + 1; k < list.count; ++k) {
            if (P(k) - P(k - 1) > gap) {
                gap = P(k) - P(k - 1);
                at = k;
            }
        }
        // Five blocks from a quarter into the widest gap to an eighth before its end; e.g. a gap
        // of 800 gives blocks of 100 from 200 in.
        const int first = P(at - 1) + gap / 4;
        const int g5 = (P(at) - gap / 8 - first) / 5;
        if (g5 <= 5) return false;
        const int ts = Trunc(1.5 * st.sigma * g5) + 20;
        int z[5];
        for (int r = 0; r < 5; ++r) z[r] = MeanFrom(s, first + r * g5, g5);
        const int d4 = (z[0] - z[4]) / 4;
        const int floor = st.noiseFloor;
        // Uniform: blocks of 21 or more, the first 2000 over the floor, each step strictly within
        // 20% of a quarter of the whole drop.
        bool uniform = g5 >= 21 && z[0] > floor + 2000;
        for (int r = 0; r < 4; ++r) {
            const int d = z[r] - z[r + 1];
            uniform = uniform && d > 4 * d4 / 5 && d < 6 * d4 / 5;
        }
        bool low = true;
        for (int r = 0; r < 5; ++r) low = low && z[r] < floor + 3000;
        const bool steep = z[0] - z[4] > 4 * ts || (z[2] - z[4] > 2 * ts && z[1] - z[3] > 2 * ts);
        return !uniform && (low || steep);
    }

    // Candidates from `first` on are kept while each stands above the noise on plain fiber after its
    // predecessor; returns the new count.
    int ValidCount(int first) const {
        // Each candidate needs its 30 samples before it 3000 over the floor and a straight or
        // gentle stretch from its predecessor; positions under 100 end the list.
        for (int k = first; k < list.count; ++k) {
            const int p = P(k);
            if (p < 100) return k;
            const int level = MeanTo(s, p, 30);
            double attenuation = 0;
            const bool kept = level > st.noiseFloor + 3000 &&
                              (a.IsStraightSection(p, P(k - 1), attenuation) || IsGentleGap(P(k - 1), p));
            if (!kept) return k;
        }
        return list.count;
    }

    // The middle of the gap is unsaturated and declines no more than twice the typical fiber.
    bool IsGentleGap(int from, int to) const {
        const int gap = to - from;
        if (gap <= 50) return false;
        // The half of the gap from a third in; four saturated samples there refuse it.
        const int start = to - 2 * gap / 3;
        int saturated = 0;
        for (int k = start; k < start + gap / 2; ++k) saturated += S(k) >= a.saturationLevel ? 1 : 0;
        if (saturated >= 4) return false;
        const int seg = gap / 16;
        int m[8];
        for (int r = 0; r < 8; ++r) m[r] = MeanFrom(s, start + r * seg, seg);
        // Twice the typical decline over 7 segments plus 200, which the whole half must stay under
        // and some four-segment span too.
        const int limit = 2 * Trunc(7 * seg * spacing * a.Inputs().Typical()) + 200;
        if (m[0] - m[7] >= limit) return false;
        for (int r = 0; r < 4; ++r) {
            if (m[r] - m[r + 4] < limit) return true;
        }
        return false;
    }

    CAnalyse& a;
    const SampleArray& s;
    const TraceStatistics& st;
    CandidateList& list;
    const double spacing;
    const int last;
};

}  // namespace

void RunEchoTest(CAnalyse& a, const TraceStatistics& st, CandidateList& list, int endLevel) {
    EchoTest(a, st, list).Run(endLevel);
}

}  // namespace lumetra::detection
