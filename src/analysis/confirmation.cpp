// Confirmation of rises found by the candidate scan: the same-rise test, the noise confirmation and
// the rise-over-noise test.
#include <algorithm>
#include <cstdlib>

#include "analysis/canalyse.h"
#include "analysis/samplewindows.h"

namespace lumetra {
namespace {

// Counts and sizes of the alternating rising and falling runs of a stretch of the trace.
struct RunStatistics {
    int rising = 0;
    int falling = 0;
    int64_t risingSum = 0;
    int64_t fallingSum = 0;
    int largest = 0;
    int risingAbove = 0;  // runs larger than the threshold given to MeasureRuns
    int fallingAbove = 0;
};

// Runs of samples first..last: a rising run goes on while the next sample is not lower, a falling
// run while it is not higher; equal neighbours between runs belong to neither.
RunStatistics MeasureRuns(const SampleArray& s, int first, int last, int threshold) {
    RunStatistics runs;
    int k = first;
    while (k < last) {
        const int start = SampleAt(s, k);
        const int direction = SampleAt(s, k + 1) - start;
        if (direction == 0) {
            ++k;
            continue;
        }
        if (direction > 0) {
            while (k < last && SampleAt(s, k + 1) >= SampleAt(s, k)) ++k;
        } else {
            while (k < last && SampleAt(s, k + 1) <= SampleAt(s, k)) ++k;
        }
        const int amplitude = std::abs(SampleAt(s, k) - start);
        runs.largest = std::max(runs.largest, amplitude);
        if (direction > 0) {
            ++runs.rising;
            runs.risingSum += amplitude;
            if (amplitude > threshold) ++runs.risingAbove;
        } else {
            ++runs.falling;
            runs.fallingSum += amplitude;
            if (amplitude > threshold) ++runs.fallingAbove;
        }
    }
    return runs;
}

// Does a block mean, stepping away from a flat top of level f in blocks of n samples, fall more than
// 200 below the top before a block stops falling. direction -1 steps back from at, +1 forward.
bool FallsAwayFromTop(const SampleArray& s, int at, int direction, int n, int f) {
    int previous = f;
    for (int block = 0; block < 4; ++block) {
        int mean = 0;
        if (direction < 0) {
            if (at <= n) return false;
            mean = MeanTo(s, at - 1, n);
        } else {
            if (at + n >= kSamplesPerTrace) return false;
            mean = MeanFrom(s, at + 1, n);
        }
        at += direction * n;
        if (mean < f - 200) return true;
        if (mean >= previous) return false;
        previous = mean;
    }
    return false;
}

}  // namespace

bool CAnalyse::IsSameRise(int p, int prev) const {
    if (p < prev + 8 || prev < 0 || p >= kSamplesPerTrace) return true;
    const auto s = [&](int k) { return SampleAt(samples, k); };
    for (int j = prev; j < p; ++j) {
        if (s(j) > s(j + 1) + 5) return false;
    }
    for (int j = prev; j + 3 <= p; j += 2) {
        if (s(j) + s(j + 1) > s(j + 2) + s(j + 3)) return false;
    }
    return true;
}

bool CAnalyse::IsConfirmedOverNoise(int p, int noiseDeviation, int traceMax) const {
    if (p < 50 || p > 15500) return true;
    const auto s = [&](int k) { return SampleAt(samples, k); };

    // The highest three-sample mean within 100 samples: a rise that stays near the top of the trace
    // and has fallen again 500 samples later is a reflection.
    int c = MeanOver(samples, p - 1, p + 1);
    for (int j = p + 1; j < p + 100; ++j) c = std::max(c, MeanOver(samples, j - 1, j + 1));
    if (traceMax < c + 3000 && s(p + 500) < c) return true;

    // A saturated flat top: confirmed when the trace falls away on both sides of it.
    const auto topBegin = samples.begin() + p + 1;
    const int f = *std::max_element(topBegin, topBegin + 299);
    const int count = static_cast<int>(std::count(topBegin, topBegin + 299, f));
    if (count > 6) {
        const int first = static_cast<int>(std::find(topBegin, topBegin + 299, f) - samples.begin());
        int last = first;
        for (int k = first; k < p + 300; ++k) {
            if (samples[k] == f) last = k;
        }
        int n = inputs_.PulseSamples() / 2;
        if (n < count) n = std::max(n, 10);
        if (FallsAwayFromTop(samples, first, -1, n, f) && FallsAwayFromTop(samples, last, +1, n, f)) return true;
    }

    const int r = std::min(MeanTo(samples, p, 20), MeanTo(samples, p - 30, 20));
    int u = c - r;
    if (u > 2000) return true;
    if (r < noiseDeviation) u = c - s(p);

    int j = p - 100;
    while (j > 0 && s(j - 1) <= s(j)) --j;
    const RunStatistics runs = MeasureRuns(samples, j, j + 300, u / 2);
    return !(runs.fallingAbove >= 5 && runs.risingAbove >= 4);
}

bool CAnalyse::RisesOverNoise(int p) const {
    const auto s = [&](int k) { return SampleAt(samples, k); };
    int v = std::clamp(p, 0, kSamplesPerTrace - 1);
    while (v > 0 && s(v - 1) < s(v)) --v;
    if (v <= 149) return true;

    const RunStatistics runs = MeasureRuns(samples, v - 150, v - 1, 0);
    int j = p + 3;
    while (j < kSamplesPerTrace - 4 && s(j + 2) + s(j + 3) > s(j) + s(j + 1)) j += 2;
    const int rise = (s(j) + s(j + 1)) / 2 - s(p);
    if (runs.falling > 2 && runs.rising > 2) {
        const int64_t meanFall = runs.fallingSum / runs.falling;
        const int64_t meanRise = runs.risingSum / runs.rising;
        if (meanFall > 50 && meanRise > 50) return !(rise < meanFall + meanRise || rise < 2 * runs.largest);
    }
    return true;
}

}  // namespace lumetra
