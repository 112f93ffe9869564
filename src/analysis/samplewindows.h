// Bounded reads of a trace: single samples, integer window means and the peak search built on them.
// Indices outside the trace read the nearest end sample, so a window that reaches past either end
// sees the trace continue flat instead of touching memory outside it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/traceset.h"

namespace lumetra {

inline int SampleAt(const SampleArray& s, int i) {
    return s[std::clamp(i, 0, kSamplesPerTrace - 1)];
}

// Sum of the n samples start .. start + n - 1 (0 for n <= 0), as a 64-bit integer.
inline int64_t WindowSum(const SampleArray& s, int start, int n) {
    if (n <= 0) return 0;
    int64_t sum = 0;
    if (start >= 0 && n <= kSamplesPerTrace - start) {
        for (int k = start; k < start + n; ++k) sum += s[k];
    } else {
        for (int k = 0; k < n; ++k) sum += SampleAt(s, start + k);
    }
    return sum;
}

// Integer mean (truncated) of the n samples starting at start; 0 for an empty window.
inline int MeanFrom(const SampleArray& s, int start, int n) {
    return n > 0 ? static_cast<int>(WindowSum(s, start, n) / n) : 0;
}

// Integer mean of the n samples ending at end (end - n + 1 .. end).
inline int MeanTo(const SampleArray& s, int end, int n) {
    return MeanFrom(s, end - n + 1, n);
}

// Integer mean of the samples first .. last inclusive.
inline int MeanOver(const SampleArray& s, int first, int last) {
    return MeanFrom(s, first, last - first + 1);
}

struct PeakRise {
    int rise = 0;  // 0.001 dB above the level before the search start
    int at = 0;    // start of the highest five-sample mean
};

// The highest five-sample mean starting at x, x + 5, ..., x + 95, relative to the mean of the 10
// samples before x. No rise (0 at x) when none is positive or when x lies within 10 samples of the
// start or 100 of the end.
inline PeakRise FindPeakRise(const SampleArray& s, int x) {
    PeakRise peak{0, x};
    if (x < 10 || x > 16284) return peak;
    const int base = MeanFrom(s, x - 10, 10);
    for (int j = 0; j <= 95; j += 5) {
        const int rise = MeanFrom(s, x + j, 5) - base;
        if (rise > peak.rise) peak = {rise, x + j};
    }
    return peak;
}

}  // namespace lumetra
