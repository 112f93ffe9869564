// Final trimming of the refinement stage: close pairs collapse, a last entry past the usable trace
// that is no clear fall is dropped, and the list is cut after the last reflection when everything
// after it is the fall into the noise.
#include <algorithm>
#include <array>

#include "analysis/refinement.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::refinement {
namespace {

// Does b sit inside the reflection of the flagged entry at a: the trace stays high from a to b.
bool InsideReflection(const SampleArray& s, int a, int b) {
    const int r = MeanOver(s, a - 4, a);
    const int g = (b - a) / 8;
    int lastLow = -1;
    for (int t = 0; t < 8; ++t) {
        if (MeanFrom(s, a + 1 + t * g, g) < r + 300) lastLow = t;
    }
    return lastLow < 3;
}

void CollapseClosePairs(CAnalyse& a) {
    EventListEditor list(a);
    const SampleArray& s = a.samples;
    const int w = a.Inputs().PulseLengthSamples();
    for (int k = list.Count(); k >= 2; --k) {
        const int first = list.Position(k - 1);
        const int second = list.Position(k);
        if (first + 6 * w / 5 < second && first + 5 < second) {
            if (list.Reflective(k - 1) && first > 100 && (second - first < 500 || second <= first + 2 * w) &&
                MeanOver(s, first - 2, first) + 500 < MeanOver(s, second - 2, second) &&
                InsideReflection(s, first, second))
                list.Remove(k);
            continue;
        }
        if (!list.Reflective(k - 1) && list.Reflective(k)) list.Set(k - 1, list.Raw(k));
        list.Remove(k);
    }
}

// An unflagged last entry beyond scanLimit stays only on a clear fall of more than 2 dB that starts at it.
void CheckLastEntry(CAnalyse& a) {
    EventListEditor list(a);
    if (list.Empty()) return;
    const int n = list.Count();
    const int last = list.Position(n);
    if (list.Reflective(n) || last <= a.scanLimit) return;
    if (last < 130 || last > 16084) {
        list.Remove(n);
        return;
    }
    const SampleArray& s = a.samples;
    int before[4];
    int after[4];
    for (int t = 0; t < 4; ++t) {
        before[t] = MeanTo(s, last - 32 * t, 32);
        after[t] = MeanFrom(s, last - 100 + 100 * t, 100);
    }
    const int step = std::max({(after[0] - after[3]) / 3, after[0] - after[1], (after[0] - after[2]) / 2}) * 32 / 100;
    const bool smallFall =
        after[0] <= after[3] + 2000 ||
        (after[0] <= after[2] + 2000 && (after[0] <= after[1] + 1000 || after[0] <= after[2] + 1000));
    const bool fallsBefore = before[3] - before[2] >= step / 2 || before[3] - before[1] >= step;
    if (smallFall || fallsBefore) list.Remove(n);
}

// The level climbs steadily going back from a flagged last entry: it is the fiber end.
bool EndFlag(const CAnalyse& a, const EventListEditor& list) {
    const int r = list.LastPosition();
    if (!list.Reflective(list.Count()) || r < 1001 || r > 14999) return false;
    int c[10];
    for (int t = 0; t < 10; ++t) c[t] = MeanTo(a.samples, r + 50 - 100 * t, 100);
    int t = 1;
    while (t <= 9 && c[t] <= c[0] + 4000) ++t;
    if (t > 9) return false;
    int u = t / 2 + 1;
    while (u <= t && c[u] > c[u - 1] + 100) ++u;
    return u > t;
}

// Cuts the list after the last earlier reflection when what follows it is its fall into the noise.
void CutAfterLastReflection(CAnalyse& a, int noiseFloor) {
    EventListEditor list(a);
    const int n = list.Count();
    if (n <= 1 || (list.Reflective(n) && !EndFlag(a, list))) return;
    int k = n - 1;
    while (k >= 1 && !list.Reflective(k)) --k;
    if (k < 1 || list.Position(k) + 3600 < a.scanLimit || list.Raw(k) == ReflectiveFlag) return;
    const int s0 = list.Position(k);
    const int blocks = (list.LastPosition() - s0 + 16) / 32;
    if (blocks <= 2) {
        list.SetCount(k);
        return;
    }
    if (s0 < 40) return;
    const SampleArray& s = a.samples;
    std::array<int, kSamplesPerTrace / 32 + 1> b{};
    for (int t = 0; t < blocks; ++t) b[t] = MeanFrom(s, s0 + 32 * t, 32);
    int t0 = 1;
    for (int t = 2; t <= blocks / 2 - 1; ++t) {
        if (b[t] > b[t0]) t0 = t;
    }
    const int head = MeanOver(s, s0 - 32, s0 - 30);
    int t = t0;
    while (t < blocks && head < b[t]) ++t;
    if (t == blocks) {
        list.SetCount(k);
        return;
    }
    t0 = t;
    const double st = a.Inputs().SlopePerSample();
    const int fall = Trunc(1.5 * st * 32);
    const int steepFall = Trunc(4.5 * st * 32);
    while ((t < blocks && b[t - 1] > fall + b[t]) ||
           (3 <= t && t < blocks - 2 &&
            (b[t - 3] + b[t - 2] + b[t - 1]) / 3 > (b[t] + b[t + 1] + b[t + 2]) / 3 + steepFall))
        ++t;
    const int lastBlock = b[blocks - 1];
    if (t >= (t0 + blocks) / 2 && b[t - 1] + 2000 < b[t0] && lastBlock + 2000 < b[t0] &&
        (b[t - 1] < noiseFloor + 4000 || lastBlock < noiseFloor + 4000))
        list.SetCount(k);
}

}  // namespace

void TrimFinalList(CAnalyse& a, int noiseFloor) {
    CollapseClosePairs(a);
    CheckLastEntry(a);
    CutAfterLastReflection(a, noiseFloor);
}

}  // namespace lumetra::refinement
