// Long-pulse correction (range index 8 or 9, pulse of 3000 ns or more): a long pulse smears each
// event over its dead zone, so noisy events are moved to where the trace leaves the line of the fiber
// before them, and events the pulse smears together are merged.
#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/cleanup.h"
#include "analysis/cleanupsteps.h"
#include "analysis/eventlist.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra {
namespace {

using cleanup::PeakRemovedDeviation;

constexpr int kLongRangeIndex = 8;  // the correction runs from this range index on
constexpr int kLongPulseNs = 3000;  // and for pulses at least this long
// The last event's entry word (a reflective one always passes) at least this.
constexpr int kLastEventFrom = 5000;
constexpr int kDeadZoneShortest = 5;
constexpr int kDeadZoneLongest = 1000;
constexpr double kNoisyDeviation = 50;  // an event whose local noise is above this is moved
constexpr int kQuietEndFrom = 3000;     // a quiet non-reflective last event beyond this is moved too
// A reflection is moved only when its rise over Z stays within this many times its noise, or
// within the limit.
constexpr double kReflectionRiseNoiseFactor = 3;
constexpr double kReflectionRiseLimit = 2000.0;
constexpr int kLevelWindow = 5;  // samples of the level at an event

struct Line {
    double slope = 0;      // dB/km
    double intercept = 0;  // level at index 0
    double spacing = 1;
    double At(int x) const { return intercept + slope * x * spacing; }
};

void Lower(double& value, double candidate) {
    if (candidate > 0 && candidate < value) value = candidate;
}

double LocalNoise(const CAnalyse& a, const SampleArray& s, int e, const AnalysisInputs& in) {
    // The line deviations of the six 200-sample spans from e - 400 on.
    const int starts[] = {e - 400, e - 200, e, e + 200, e + 400, e + 600};
    std::array<double, std::size(starts)> deviation{};
    a.SectionNoises(starts, 200, deviation);
    double nu = deviation[0];
    for (int j = 1; j < 6; ++j) Lower(nu, deviation[j]);
    if (nu > 200) {
        for (int j = 0; j < 3; ++j) Lower(nu, PeakRemovedDeviation(a, s, e - 200 + 200 * j, e + 200 * j, in));
    }
    return nu;
}

Line FitSpan(CAnalyse& a, int first, int last) {
    a.FitLine(first, last);
    return {a.fit.slope, a.fit.intercept, a.Inputs().spacing};
}

bool SlopeNear(double slope, double reference) {
    return std::fabs(slope) >= 0.8 * std::fabs(reference) && std::fabs(slope) <= 1.2 * std::fabs(reference);
}

// The line of the fiber between the previous event q and the event at A (more than 2Z apart).
Line FiberLineBefore(CAnalyse& a, const SampleArray& s, int q, int at, int z, double typ) {
    const int first = q + 3 * z / 2;
    if (at - q > 4 * z) {
        const int last = at - z / 2;
        const int mid = (first + last) / 2;
        const Line whole = FitSpan(a, first, last);
        const Line head = FitSpan(a, first, mid);
        const Line tail = FitSpan(a, mid, last);
        if (SlopeNear(head.slope, whole.slope) && SlopeNear(tail.slope, whole.slope)) return whole;
        const double off = std::fabs(std::fabs(whole.slope) - typ);
        if (std::fabs(std::fabs(tail.slope) - typ) < off) return tail;
        if (std::fabs(std::fabs(head.slope) - typ) < off) return head;
        return whole;
    }
    Line line = FitSpan(a, first, at);
    const double magnitude = std::fabs(line.slope);
    if (magnitude < 0.8 * typ || magnitude > 1.2 * typ) {
        line.slope = magnitude < 0.8 * typ ? -0.8 * typ : -1.2 * typ;
        double residual = 0;
        for (int x = first; x < at; ++x) residual += SampleAt(s, x) - line.At(x);
        if (at > first) line.intercept += residual / (at - first);
    }
    return line;
}

// From Z before A on, the first place where the trace lies at least 0.05 dB below the line over the
// next 2Z samples.
int LeavesLine(const SampleArray& s, const Line& line, int at, int z) {
    int r = std::max(at - z, 5);
    for (; r < 16000; r += 3) {
        bool below = true;
        for (int j = 0; j < 2 * z && r + j <= 15999 && below; j += 3) {
            below = line.At(r + j) >= MeanOver(s, r + j - 1, r + j + 1) + 50;
        }
        if (below) break;
    }
    return r;
}

// The events with the local noise of each: removing an event removes its noise with it.
class NoisyEvents {
public:
    explicit NoisyEvents(CAnalyse& a) : list_(a) {}

    void MeasureNoise(const CAnalyse& a, const SampleArray& s, const AnalysisInputs& in) {
        for (int k = 1; k <= list_.Count(); ++k) noise_[k] = LocalNoise(a, s, list_.Position(k), in);
    }

    EventListEditor& List() { return list_; }
    const EventListEditor& List() const { return list_; }
    double Noise(int k) const { return noise_[k]; }
    bool Noisy(int k) const { return noise_[k] > kNoisyDeviation; }

    void Remove(int k) {
        std::copy(noise_.begin() + k + 1, noise_.begin() + list_.Count() + 1, noise_.begin() + k);
        list_.Remove(k);
    }

private:
    EventListEditor list_;
    std::array<double, kEventListCapacity + 1> noise_{};  // by event number
};

bool LongPulseCorrectionApplies(CAnalyse& a) {
    const AnalysisInputs& in = a.Inputs();
    const EventListEditor list(a);
    return in.rangeIndex >= kLongRangeIndex && in.pulseWidthNs >= kLongPulseNs && !list.Empty() &&
           list.Raw(list.Count()) >= kLastEventFrom;
}

// One pass of the correction over the events, with the values it shares.
class LongPulseCorrection {
public:
    explicit LongPulseCorrection(CAnalyse& a)
        : a_(a),
          s_(a.samples),
          deadZone_(std::clamp(cleanup::DeadZoneLength(a.Inputs()), kDeadZoneShortest, kDeadZoneLongest)),
          sigma_(a.Inputs().SlopePerSample()),
          typical_(a.Inputs().Typical()),
          events_(a) {}

    void Run() {
        events_.MeasureNoise(a_, s_, a_.Inputs());
        for (int k = 1; k <= events_.List().Count();) k = Correct(k);
    }

private:
    // Moves event k when it needs it and merges it with a neighbour the pulse smears it into.
    // Returns the next event to look at: the one after k, which moves down one place when an event
    // at or before k was removed.
    int Correct(int k) {
        if (!NeedsMoving(k)) return k + 1;
        const int previous = PreviousFiberEnd(k);
        const int at = events_.List().Position(k);
        if (at - previous <= 2 * deadZone_) return k + 1;
        const Line line = FiberLineBefore(a_, s_, previous, at, deadZone_, typical_);
        events_.List().SetPosition(k, LeavesLine(s_, line, at, deadZone_), false);
        const int removed = MergeSmearedPair(k);
        return removed != 0 && removed <= k ? k : k + 1;
    }

    // A noisy event, or a quiet non-reflective last one far enough out; a reflection only when it
    // is the last event, lies 2Z inside the trace and rises by no more than its noise allows.
    bool NeedsMoving(int k) const {
        const EventListEditor& list = events_.List();
        const bool last = k == list.Count();
        const int at = list.Position(k);
        const bool moving = events_.Noisy(k) || (last && !list.Reflective(k) && at > kQuietEndFrom);
        if (!list.Reflective(k)) return moving;
        return moving && last && 2 * deadZone_ < at && at + 2 * deadZone_ < kSamplesPerTrace &&
               MeanFrom(s_, at + 1, deadZone_) - MeanTo(s_, at, deadZone_) <=
                   std::max(kReflectionRiseNoiseFactor * events_.Noise(k), kReflectionRiseLimit);
    }

    // Where the fiber before event k begins: the previous event, or the one before it when the
    // previous is a noisy loss within 2Z of k (0 for the start of the trace).
    int PreviousFiberEnd(int k) const {
        const EventListEditor& list = events_.List();
        const int at = list.Position(k);
        int previous = k > 1 ? list.Position(k - 1) : 0;
        if (k > 1 && !list.Reflective(k - 1) && events_.Noisy(k - 1) && at - previous < 2 * deadZone_) {
            previous = k > 2 ? list.Position(k - 2) : 0;
        }
        return previous;
    }

    // Events closer than 6Z/5 are one event smeared by the pulse: the pair is k and the next event,
    // or, for the last event, the one before and k. Removes one of the pair and returns its number;
    // 0 when there is no pair.
    int MergeSmearedPair(int k) {
        const EventListEditor& list = events_.List();
        const int smear = 6 * deadZone_ / 5;
        const int count = list.Count();
        int first = 0;
        if (k < count && list.Position(k + 1) - list.Position(k) < smear) {
            first = k;
        } else if (k == count && k > 1 && list.Position(k) - list.Position(k - 1) < smear) {
            first = k - 1;
        }
        if (first == 0) return 0;
        const int removed = KeepsFirst(first) ? first + 1 : first;
        events_.Remove(removed);
        return removed;
    }

    // Of a smeared pair the reflection stays, or the lower of two reflections; of two losses the
    // first, unless the trace falls between them by no more than twice the fiber's slope.
    bool KeepsFirst(int first) const {
        const EventListEditor& list = events_.List();
        const int second = first + 1;
        const int levelFirst = MeanTo(s_, list.Position(first), kLevelWindow);
        const int levelSecond = MeanTo(s_, list.Position(second), kLevelWindow);
        const bool reflectiveFirst = list.Reflective(first);
        const bool reflectiveSecond = list.Reflective(second);
        if (reflectiveFirst || reflectiveSecond) {
            return ((reflectiveFirst || !reflectiveSecond) && levelFirst < levelSecond) ||
                   (reflectiveFirst && !reflectiveSecond);
        }
        return Trunc((list.Position(second) - list.Position(first)) * 2 * sigma_) < levelFirst - levelSecond;
    }

    CAnalyse& a_;
    const SampleArray& s_;
    const int deadZone_;  // Z
    const double sigma_;
    const double typical_;
    NoisyEvents events_;
};

}  // namespace

void CorrectLongPulseEvents(CAnalyse& a) {
    if (LongPulseCorrectionApplies(a)) LongPulseCorrection(a).Run();
}

}  // namespace lumetra
