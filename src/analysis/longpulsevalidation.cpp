// Long-pulse validation of the list merging (pulse of 1000 ns or more on range index 8 or 9): with
// such pulses the noise of the far trace makes false events; each event must stand out from the
// local noise, and pairs closer than the dead zone keep one event.
#include <algorithm>
#include <array>

#include "analysis/cleanupsteps.h"
#include "analysis/eventlist.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::cleanup {
namespace {

constexpr int kSpan = 200;

struct Validation {
    const CAnalyse& a;
    const SampleArray& s;
    const AnalysisInputs& in;
    EventListEditor& list;
    int z = 0;         // dead-zone length
    double sigma = 0;  // slope per sample
    std::array<double, kEventListCapacity + 1> noise{};
    std::array<bool, kEventListCapacity + 1> marked{};

    bool SpanValid(int first) const { return first >= 0 && first + kSpan < kSamplesPerTrace; }
    int SpanMean(int first) const { return SpanValid(first) ? MeanFrom(s, first, kSpan) : 0; }

    static void Lower(double& value, double candidate) {
        if (candidate > 0 && candidate < value) value = candidate;
    }

    // The smallest line deviation of the 200-sample spans around entry k, the span before the
    // event only when its level is not above the levels after it.
    double LocalNoise(int k) const {
        const int e = list.Position(k);
        int levels[6];
        for (int j = 0; j < 6; ++j) levels[j] = SpanMean(e + kSpan * j - 2 * kSpan);
        const int highest = std::max({0, levels[1], levels[2], levels[3], levels[4], levels[5]});
        const bool useBefore = highest + Trunc(kSpan * sigma * 1.5) + 500 >= levels[0];
        // The line deviations of the spans from e + 3 spans, e - 1 .. e + 2 spans and e - 2 spans.
        const int starts[] = {e + 3 * kSpan, e - kSpan, e, e + kSpan, e + 2 * kSpan, e - 2 * kSpan};
        std::array<double, std::size(starts)> deviation{};
        a.SectionNoises(starts, kSpan, deviation);
        double nu = deviation[0];
        for (int j = 1; j <= 4; ++j) Lower(nu, deviation[j]);
        if (useBefore) Lower(nu, deviation[5]);
        if (nu > 200) {
            Lower(nu, PeakRemovedDeviation(a, s, e, e + kSpan, in));
            Lower(nu, PeakRemovedDeviation(a, s, e + kSpan, e + 2 * kSpan, in));
            if (useBefore) Lower(nu, PeakRemovedDeviation(a, s, e - kSpan, e, in));
        }
        return nu;
    }

    // A reflection is kept unless its peak is no higher than the level before it plus the noise.
    bool ReflectionFails(int k) {
        const int e = list.Position(k);
        const int z3 = std::max(1, z / 3);
        int t[15];
        for (int j = 0; j < 15; ++j) t[j] = MeanFrom(s, e + z3 * (j - 3), z3);
        int before = std::max({t[0], t[1], t[2]});
        if (600 < e && e < 15784) {
            std::array<int, 6> means{};
            for (int j = 0; j < 6; ++j) means[j] = MeanFrom(s, e - 600 + kSpan * j, kSpan);
            std::sort(means.begin(), means.end());
            before = std::max(before, means[1]);
        }
        if (t[1] + 500 < t[0] && t[2] + 500 < t[1] && t[2] > 8000 && 2 * z < e) {
            int u[3];
            for (int j = 0; j < 3; ++j) u[j] = MeanFrom(s, e + z3 * (j - 6), z3);
            const int over = t[2] + 5000;
            if (u[0] > over && (u[1] > over || u[2] + 500 < u[1]) && (u[2] > over || t[0] + 500 < u[2])) before = t[2];
        }
        const int limit = std::min(5000, Trunc(1.5 * noise[k]));
        if (!LooksFlat(t, before, limit)) return false;

        const int lw = std::max(z / 2, 10);
        int w[10];
        for (int r = 0; r < 10; ++r) w[r] = MeanFrom(s, e + (r - 2) * lw, lw);
        const int eps = Trunc(lw * sigma + 0.5);
        for (int r = 5; r <= 9; ++r) {
            if (w[0] - w[r] < 200 * r - 800 + r * eps + 500 || w[1] - w[r] < 200 * r - 800 + (r - 1) * eps + 500) {
                return true;
            }
        }
        bool fails = false;
        if (k < list.Count() && list.Position(k + 1) - e < 2 * z) {
            const int lowest = std::min({t[0], t[1], t[2]});
            int score = 0;
            for (int j = std::max(0, (list.Position(k + 1) - e) * 3 / z + 1); j <= 14; ++j) {
                score += t[j] > 1.5 * lowest ? 3 : t[j] > lowest ? 2 : t[j] > lowest / 2 ? 1 : 0;
            }
            fails = score > 3;
        }
        if ((w[2] + w[3]) / 2 + 1.5 * eps < w[1]) list.SetPosition(k, e, false);
        return fails;
    }

    // Does the entry look flat at one of the first three places after it: the peak run from there is
    // short or its mean stays below the level before plus the limit.
    static bool LooksFlat(const int* t, int before, int limit) {
        for (int j = 0; j <= 2; ++j) {
            const int from = j + 3;
            if (t[from] >= before + limit) continue;
            int r = from;
            while (r < 14 && t[r] < t[r + 1]) ++r;
            while (r < 14 && t[r + 1] > t[from] + limit) ++r;
            if (r <= from) return true;
            const int n = r - j - 2 > 6 ? from + (r - j - 2) / 2 : from;
            int sum = 0;
            for (int q = n; q <= r; ++q) sum += t[q];
            if (sum / (r - n + 1) < before + limit) return true;
        }
        return false;
    }

    // A loss event is kept when the fall over it fits the fiber's decline within the noise, or when
    // the level after it stays clearly below the level before it.
    bool LossFails(int k) const {
        const int e = list.Position(k);
        if (!(399 < e && e <= 15984)) return true;
        const double nu = noise[k];
        const bool hasNext = k < list.Count();
        const int next = hasNext ? list.Position(k + 1) : 0;
        int width = 200;
        if (k > 1 && e - list.Position(k - 1) < 400) width = (e - list.Position(k - 1)) / 2;
        if (hasNext && next - e < 2 * width) width = (next - e) / 2;
        width = std::max(width, 10);
        int v[4];
        for (int j = 0; j < 4; ++j) v[j] = MeanFrom(s, e + (j - 2) * width, width);
        const int ex = Trunc(width * sigma);
        bool fits = true;
        for (int j = 1; j <= 3; ++j) {
            const int fall = v[0] - v[j];
            fits = fits && fall >= Trunc(0.8 * j * ex) - nu && fall <= Trunc(1.5 * j * ex) + nu;
        }
        if (fits) return false;
        if (nu > 100 && hasNext && next - e < 200 && MeanFrom(s, next, width) > v[0] + 1000) return true;
        if (6 * z + e >= kSamplesPerTrace) return false;

        const double p = std::max({std::min(LineDeviation(a, e, e + 300), 2000.0), nu, 300.0});
        const int q = std::max(z, 20);
        const int level = (v[0] + v[1]) / 2;
        int d[6];
        int above = 0;
        int below = 0;
        for (int j = 0; j < 6; ++j) {
            d[j] = level - MeanFrom(s, e + q * j, q) - Trunc((q / 2 + width + q * j) * sigma);
            above += d[j] > p ? 1 : d[j] < 1 ? -1 : 0;
            below += d[j] < -p / 2 && d[j] < -50 ? 1 : d[j] > 0 ? -1 : 0;
        }
        const double clear = p / 2 + 1000;
        if ((d[1] > 0 && d[2] > clear && d[3] > clear && d[4] > clear && d[5] > clear) || below > 4 || above > 4) {
            return false;
        }
        if (d[4] > clear && d[5] > clear) return hasNext && next - e < 5 * q && FindPeakRise(s, next).rise >= level;
        return true;
    }

    // Of two unmarked events closer than the dead zone, the one the levels around them do not support.
    void ResolveClosePairs() {
        for (int k = 2; k <= list.Count(); ++k) {
            if (marked[k] || noise[k] < 200) continue;
            int r = k - 1;
            while (r >= 1 && marked[r]) --r;
            if (r < 1) continue;
            const int e = list.Position(k);
            const int gap = e - list.Position(r);
            if (!(0 < gap && gap < z && e + z / 2 < kSamplesPerTrace)) continue;
            const int a0 = MeanFrom(s, e - gap, gap / 2);
            const int a1 = MeanFrom(s, e - gap / 2, gap / 2);
            const int a2 = MeanFrom(s, e, z / 2);
            const int j1 = Trunc((z / 2) * sigma);
            const int j2 = Trunc((z / 4 + z / 2) * sigma);
            if (a1 - j2 + 1000 < a2 || a1 + 2 * j1 / 3 > a0) {
                marked[r] = true;
            } else {
                marked[k] = true;
            }
        }
    }
};

}  // namespace

void ValidateLongPulseEvents(CAnalyse& a, const SampleArray& s, const AnalysisInputs& in) {
    if (in.pulseWidthNs < 1000 || (in.rangeIndex != 8 && in.rangeIndex != 9)) return;
    EventListEditor list(a);
    Validation v{a, s, in, list};
    v.z = DeadZoneLength(in);
    v.sigma = in.SlopePerSample();
    const int count = list.Count();
    for (int k = 1; k <= count; ++k) v.noise[k] = v.LocalNoise(k);
    for (int k = 1; k <= count; ++k) {
        const int e = list.Position(k);
        const bool reflective = list.Reflective(k);
        if ((reflective && v.noise[k] < 100) || (!reflective && v.noise[k] < 50) || e + 4 * v.z > kSamplesPerTrace ||
            e > 16184)
            continue;
        v.marked[k] = reflective ? v.ReflectionFails(k) : v.LossFails(k);
    }
    v.ResolveClosePairs();
    for (int k = count; k >= 1; --k) {
        if (v.marked[k]) list.Remove(k);
    }
}

}  // namespace lumetra::cleanup
