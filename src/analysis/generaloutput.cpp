// General-path output of a detection run: each candidate goes to the reflective list (confirmed
// reflections with their companions), the weak list (reflective-looking, unconfirmed) or the step list.
#include <algorithm>
#include <cstdlib>

#include "analysis/detection.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {
namespace {

// Sorts one detection run's candidates into the three output lists of the analysis. It holds
// references only, so the analysis, statistics and candidate list must outlive the object.
class GeneralOutput {
public:
    GeneralOutput(CAnalyse& a, const TraceStatistics& st, const CandidateList& list, int noiseLevel, int endLevel)
        : a(a), s(a.samples), st(st), list(list), noiseLevel(noiseLevel), endLevel(endLevel) {}

    void Run() {
        // All three lists and counts are cleared first, so no entry from an earlier run survives
        // next to this run's entries.
        a.reflectiveCount = a.weakCount = a.stepCount = 0;
        a.reflectiveCandidates.fill(0);
        a.weakCandidates.fill(0);
        a.stepCandidates.fill(0);
        for (int k = 0; k < list.count; ++k) {
            const int p = P(k);
            const int kind = a.candidateKinds[k];
            if (kind >= kSmallReflection && kind <= kStrongReflection && 30 < p && p < 16000) {
                // SortReflection returns the index of the last candidate it consumed, so the
                // loop's ++k skips companions that were already placed with their reflection.
                k = SortReflection(k);
            } else if (kind == kLossStep && 50 < p && p < 16000 && IsClearLossStep(k)) {
                Push(a.stepCandidates, a.stepCount, p);
            }
        }
    }

private:
    int P(int k) const { return list.positions[k]; }
    int S(int k) const { return SampleAt(s, k); }
    int Kind(int k) const { return a.candidateKinds[k]; }

    static void Push(std::array<uint16_t, kCandidateListSize>& entries, int32_t& count, int value) {
        // When a list already holds kCandidateListSize entries, further values are dropped without
        // notice.
        if (count < kCandidateListSize) entries[count++] = static_cast<uint16_t>(value);
    }

    // Places reflective candidate k; returns the index of the last candidate it consumed.
    int SortReflection(int k) {
        const int p = P(k);
        // The base is the lowest of up to three 30-sample means ending at p, p - 30 and p - 60.
        // The guards keep those windows from reaching before the trace start.
        int base = MeanTo(s, p, 30);
        if (p > 60) base = std::min(base, MeanTo(s, p - 30, 30));
        if (p > 90) base = std::min(base, MeanTo(s, p - 60, 30));
        const int a1 = MeanOver(s, p + 1, p + 20);
        const int a2 = MeanOver(s, p + 20, p + 54);
        const int a3 = MeanOver(s, p + 55, p + 89);
        // A candidate whose three after-windows all stay below the noise level is discarded and
        // goes to no list.
        if (std::max({a1, a2, a3}) < noiseLevel) return k;

        const bool nearTop = std::max({a1, a2, a3}) > st.traceMax - 300;
        const bool clear =
            (base + 3000 < a1 || base + 2000 < a2 || (a2 > base + 1000 && a3 > base + 1000) || nearTop) &&
            std::max({a1, a2, a3}) > endLevel + 3000;
        if (clear) return AddWithCompanions(k);
        // Ranges 0 and 1 compare p against the scan end; longer ranges compare it against the end
        // of the fiber slope.
        const bool beforeEnd = a.Inputs().rangeIndex < 2 ? p < st.scanEnd : p < st.slopeEnd;
        if (beforeEnd && ConfirmedByShape(p, base)) return AddWithCompanions(k);
        // An unconfirmed reflection that sits on a drop of more than 2 dB still goes to the
        // reflective list. Any other unconfirmed one goes to the weak list.
        if (HasStepAt(p)) {
            Push(a.reflectiveCandidates, a.reflectiveCount, p | ReflectiveFlag);
        } else {
            Push(a.weakCandidates, a.weakCount, p | ReflectiveFlag);
        }
        return k;
    }

    // Adds candidate k with the companion run just before it and the companions following it.
    int AddWithCompanions(int k) {
        // Companions are chained backward while each lies within 100 samples of the next. For
        // example, companions at 500 and 580 before a candidate at 660 are both taken.
        if (k > 0 && Kind(k - 1) == kCompanion && P(k) - P(k - 1) <= 100) {
            int first = k - 1;
            while (first > 0 && Kind(first - 1) == kCompanion && P(first) - P(first - 1) <= 100) --first;
            for (int j = first; j < k; ++j) {
                const int count = a.reflectiveCount;
                // Companions at or before the last stored position are skipped, so positions in
                // the reflective list stay strictly increasing and none is written twice.
                if (count == 0 || (a.reflectiveCandidates[count - 1] & kPositionMask) < P(j))
                    Push(a.reflectiveCandidates, a.reflectiveCount, P(j) | ReflectiveFlag);
            }
        }
        Push(a.reflectiveCandidates, a.reflectiveCount, P(k) | ReflectiveFlag);
        int j = k + 1;
        // Trailing companions are taken while they lie less than 300 samples after the reflection
        // itself, not after the previous companion.
        for (; j < list.count && Kind(j) == kCompanion && P(j) - P(k) < 300; ++j) {
            Push(a.reflectiveCandidates, a.reflectiveCount, P(j) | ReflectiveFlag);
        }
        return j - 1;
    }

    bool ConfirmedByShape(int p, int base) const {
        return JumpsAfter(p, base) || (30 < p && p < 15000 && RisesFromQuietFiber(p)) ||
               (S(p) > 3000 && st.pulseWindow < p && p < 15000 && p > 30 && ClimbsLikeAReflection(p));
    }

    // Four samples within 10 after p stand 2 dB above the level before, and the mean 3 dB above.
    bool JumpsAfter(int p, int base) const {
        for (int k = 1; k <= 10; ++k) {
            // Only the first sample more than 2 dB above the base is tested. If the three samples
            // after it are not also that high, the result is false and later samples are not
            // tried.
            if (S(p + k) <= base + 2000) continue;
            return S(p + k + 1) > base + 2000 && S(p + k + 2) > base + 2000 && S(p + k + 3) > base + 2000 &&
                   (MeanOver(s, p + 1, p + 10) > base + 3000 || MeanOver(s, p + 1, p + 5) > base + 3000);
        }
        return false;
    }

    // A quiet, not rising fiber before p and a clear lasting rise after it.
    bool RisesFromQuietFiber(int p) const {
        int n[6];
        for (int r = 0; r < 6; ++r) n[r] = MeanTo(s, p - 5 * r, 5);
        // The 5-sample means must not increase toward p: any n[r] above the earlier n[r + 1]
        // rejects the candidate.
        for (int r = 0; r < 5; ++r) {
            if (n[r] > n[r + 1]) return false;
        }
        for (int j = p - 30; j < p; ++j) {
            if (std::abs(S(j + 1) - S(j)) > 150) return false;
        }
        for (int k = 1; k <= 10; ++k) {
            // The first sample 1 dB above n[0] decides the first test. If the two samples after it
            // are not also that high, the loop breaks and the weaker 0.2 dB test below applies.
            if (S(p + k) > n[0] + 1000) {
                if (S(p + k + 1) > n[0] + 1000 && S(p + k + 2) > n[0] + 1000) return true;
                break;
            }
        }
        const int hold = std::max({n[0], n[1], n[2]});
        for (int k = 1; k <= 10; ++k) {
            if (S(p + k) <= n[0] + 200) continue;
            for (int j = p + k + 1; j <= p + k + 10; ++j) {
                if (S(j) < hold) return false;
            }
            return true;
        }
        return false;
    }

    // The trace climbs 1.5 dB after p within a pulse, and p is not on the falling tail of a higher level.
    bool ClimbsLikeAReflection(int p) const {
        const int v = S(p);
        int j = p;
        while (j < p + 1000 && WindowSum(s, j + 3, 3) >= WindowSum(s, j, 3)) j += 3;
        if (static_cast<int>(WindowSum(s, j, 3) / 3) <= v + 1500) return false;
        const int h = std::max(st.pulseWindow / 2, 2);
        const int v0 = MeanFrom(s, p - 2 * h, h), v1 = MeanFrom(s, p - h, h);
        const int v2 = MeanFrom(s, p, h), v3 = MeanFrom(s, p + h, h);
        if (!((v2 > v0 + 1500 && v2 > v1 + 1500) || (v2 > v0 + 500 && v2 > v1 + 500 && v3 > v1 + 1500))) return false;
        int t[10];
        for (int r = 0; r < 10; ++r) t[r] = MeanTo(s, p - 3 * r, 3);
        int first = 0;
        while (first < 10 && t[first] <= v + 500) ++first;
        if (first > 5) return true;
        int r = first;
        while (r < 8 && t[r + 1] > t[r]) ++r;
        return !(r < 8 && t[r] < v + 1500);
    }

    // A drop of more than 2 dB across p with flat levels before it.
    bool HasStepAt(int p) const {
        const int ws = st.pulseWindow + 30;
        // ts is the fiber's expected decline across one window, rounded to the nearest unit. The
        // bound on p lets all seven windows fit inside the trace.
        const int ts = Trunc(ws * st.sigma + 0.5);
        if (!(3 * ws < p && p < kSamplesPerTrace - 4 * ws)) return false;
        int m[7];
        for (int r = 0; r < 7; ++r) m[r] = MeanFrom(s, p + (r - 3) * ws, ws);
        // The window centred on p (m[3]) is left out. Four windows' worth of fiber decline is
        // subtracted, so a plain slope does not count as a drop.
        const int drop = (m[0] + m[1] + m[2]) / 3 - (m[4] + m[5] + m[6]) / 3 - 4 * ts;
        return drop > 2000 && (m[0] - m[1] < 2 * ts || m[0] - m[1] < drop / 5) &&
               (m[1] - m[2] < 2 * ts || m[1] - m[2] < drop / 5) && (m[0] - m[2] < 4 * ts || m[0] - m[2] < drop / 3);
    }

    // A drop of more than 3 dB right at p, or a large drop after a flat level before it.
    bool IsClearLossStep(int k) const {
        const int p = P(k);
        const int before = MeanFrom(s, p - 50, 50);
        const int after = MeanFrom(s, p + 50, 50);
        // Windows that would start before index 0 count as 0, which always passes the flatness
        // tests on the next line.
        const int m400 = p > 500 ? MeanFrom(s, p - 400, 50) : 0;
        const int m750 = p > 850 ? MeanFrom(s, p - 750, 50) : 0;
        if (after + 3000 < before && m750 < before + 3000 && m400 < before + 3000) return true;
        if (!(600 < p && p < 15500)) return false;

        int h[12];
        for (int r = 0; r < 12; ++r) h[r] = MeanFrom(s, p - 600 + 100 * r, 100);
        int nb = 5;
        int na = 6;
        // A neighbouring candidate closer than 600 samples limits the windows used. For example, a
        // previous candidate 350 samples earlier gives nb = (350 - 100) / 100 = 2.
        if (k > 0 && p - P(k - 1) < 600) nb = (p - P(k - 1) - 100) / 100;
        if (k + 1 < list.count && P(k + 1) - p < 600) na = (P(k + 1) - p) / 100;
        int dmax = 0;
        // dmax is the largest fall from h[5], the window ending at p, to any of the first na
        // windows after p.
        for (int r = 0; r < na; ++r) dmax = r == 0 ? h[5] - h[6] : std::max(dmax, h[5] - h[6 + r]);
        if (dmax <= 3000) return false;
        const auto flatTo = [&](int lowest, int divisor) {
            for (int r = 4; r >= lowest; --r) {
                if (std::abs(h[5] - h[r]) >= dmax / divisor) return false;
            }
            return true;
        };
        // A longer flat stretch before p is accepted with a looser tolerance, from dmax / 8 over
        // two windows to dmax / 4 over five.
        return (nb >= 2 && flatTo(3, 8)) || (nb > 2 && flatTo(2, 6)) || (nb > 3 && flatTo(1, 5)) ||
               (nb == 5 && flatTo(0, 4));
    }

    CAnalyse& a;
    const SampleArray& s;
    const TraceStatistics& st;
    const CandidateList& list;
    const int noiseLevel;
    const int endLevel;
};

}  // namespace

void WriteGeneralPathLists(CAnalyse& a, const TraceStatistics& st, const CandidateList& list, int noiseLevel,
                           int endLevel) {
    GeneralOutput(a, st, list, noiseLevel, endLevel).Run();
}

}  // namespace lumetra::detection
