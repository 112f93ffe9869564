// Bounded reads of a trace: single samples, integer window means and the peak search built on them.
// Indices outside the trace read the nearest end sample, so a window that reaches past either end
// sees the trace continue flat instead of touching memory outside it.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>

#include "model/traceset.h"

namespace lumetra {

inline int SampleAt(const SampleArray& s, int i) {
    return s[std::clamp(i, 0, kSamplesPerTrace - 1)];
}

// Sum of the n samples start .. start + n - 1 (0 for n <= 0), as a 64-bit integer.
inline int64_t WindowSum(const SampleArray& s, int start, int n) {
    if (n <= 0) return 0;
    if (start >= 0 && n <= kSamplesPerTrace - start) {
        // At most 16,384 samples below 2^16 each: the sum stays below 2^32, and 32-bit lanes add
        // twice as many samples per instruction as 64-bit ones.
        uint32_t inside = 0;
        for (int k = start; k < start + n; ++k) inside += s[k];
        return inside;
    }
    int64_t sum = 0;
    for (int k = 0; k < n; ++k) sum += SampleAt(s, start + k);
    return sum;
}

// A trace with the running sums of its samples, for the stages that take many window means: a sum
// over a window inside the trace costs two reads instead of a loop, with the same result. It refers
// to the samples, which must not change while it is in use.
class SummedTrace {
public:
    explicit SummedTrace(const SampleArray& samples) : samples_(samples) {
        uint32_t sum = 0;  // at most 16,384 x 65,535, below 2^32
        sums_[0] = 0;
        for (int k = 0; k < kSamplesPerTrace; ++k) sums_[k + 1] = sum += samples[k];
    }
    SummedTrace(const SummedTrace&) = delete;
    SummedTrace& operator=(const SummedTrace&) = delete;

    uint16_t operator[](int i) const { return samples_[i]; }
    const SampleArray& Samples() const { return samples_; }
    // Sum of the samples first .. end - 1, 0 <= first <= end <= kSamplesPerTrace.
    int64_t RangeSum(int first, int end) const { return sums_[end] - sums_[first]; }

private:
    const SampleArray& samples_;
    std::array<uint32_t, kSamplesPerTrace + 1> sums_;  // sums_[k]: samples 0 .. k - 1
};

inline int SampleAt(const SummedTrace& s, int i) {
    return SampleAt(s.Samples(), i);
}

inline int64_t WindowSum(const SummedTrace& s, int start, int n) {
    if (n <= 0) return 0;
    if (start >= 0 && n <= kSamplesPerTrace - start) return s.RangeSum(start, start + n);
    return WindowSum(s.Samples(), start, n);
}

// The window means and the peak search below read either form of a trace.
template <class Trace>
concept TraceSamples = std::same_as<Trace, SampleArray> || std::same_as<Trace, SummedTrace>;

// Integer mean (truncated) of the n samples starting at start; 0 for an empty window.
template <TraceSamples Trace>
int MeanFrom(const Trace& s, int start, int n) {
    if (n <= 0) return 0;
    const int64_t sum = WindowSum(s, start, n);
    // Samples are never negative: a sum below 2^32 gives the same quotient in the faster 32-bit division.
    if (sum <= UINT32_MAX) return static_cast<int>(static_cast<uint32_t>(sum) / static_cast<uint32_t>(n));
    return static_cast<int>(sum / n);
}

// Integer mean of the n samples ending at end (end - n + 1 .. end).
template <TraceSamples Trace>
int MeanTo(const Trace& s, int end, int n) {
    return MeanFrom(s, end - n + 1, n);
}

// Integer mean of the samples first .. last inclusive.
template <TraceSamples Trace>
int MeanOver(const Trace& s, int first, int last) {
    return MeanFrom(s, first, last - first + 1);
}

// The index among first .. last (first when last < first) whose sample `replaces` the best one
// before it, scanning forward. The running best value is kept, not read again, as this runs in inner loops.
template <TraceSamples Trace, class Replaces>
int ExtremeAt(const Trace& s, int first, int last, Replaces replaces) {
    int at = first;
    int best = SampleAt(s, first);
    for (int k = first + 1; k <= last; ++k) {
        if (const int v = SampleAt(s, k); replaces(v, best)) {
            best = v;
            at = k;
        }
    }
    return at;
}

// Where the highest sample of first .. last lies: the earliest of equal highest samples.
template <TraceSamples Trace>
int FirstHighestAt(const Trace& s, int first, int last) {
    return ExtremeAt(s, first, last, std::greater<>());
}

// Where the highest sample of first .. last lies: the latest of equal highest samples.
template <TraceSamples Trace>
int LastHighestAt(const Trace& s, int first, int last) {
    return ExtremeAt(s, first, last, std::greater_equal<>());
}

// Where the lowest sample of first .. last lies: the latest of equal lowest samples.
template <TraceSamples Trace>
int LastLowestAt(const Trace& s, int first, int last) {
    return ExtremeAt(s, first, last, std::less_equal<>());
}

struct PeakRise {
    int rise = 0;  // 0.001 dB above the level before the search start
    int at = 0;    // start of the highest five-sample mean
};

// The highest five-sample mean starting at x, x + 5, ..., x + 95, relative to the mean of the 10
// samples before x. No rise (0 at x) when none is positive or when x lies within 10 samples of the
// start or 100 of the end.
template <TraceSamples Trace>
PeakRise FindPeakRise(const Trace& s, int x) {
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
