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

}  // namespace

void CorrectLongPulseEvents(CAnalyse& a) {
    const SampleArray& s = a.samples;
    const AnalysisInputs& in = a.Inputs();
    EventListEditor list(a);
    if (in.rangeIndex <= 7 || in.pulseWidthNs < 3000 || list.Empty() || list.Raw(list.Count()) < 5000) return;
    const int z = std::clamp(cleanup::DeadZoneLength(in), 5, 1000);
    const double sigma = in.SlopePerSample();
    const double typ = in.Typical();
    std::array<double, kEventListCapacity + 1> noise{};
    for (int k = 1; k <= list.Count(); ++k) noise[k] = LocalNoise(a, s, list.Position(k), in);
    const auto remove = [&](int k) {
        std::copy(noise.begin() + k + 1, noise.begin() + list.Count() + 1, noise.begin() + k);
        list.Remove(k);
    };

    for (int k = 1; k <= list.Count();) {
        const int c = list.Count();
        const int at = list.Position(k);
        bool corrected = noise[k] > 50 || (k == c && !list.Reflective(k) && at > 3000);
        if (list.Reflective(k)) {
            corrected = corrected && k == c && 2 * z < at && at + 2 * z < kSamplesPerTrace &&
                        MeanFrom(s, at + 1, z) - MeanTo(s, at, z) <= std::max(3 * noise[k], 2000.0);
        }
        int q = k > 1 ? list.Position(k - 1) : 0;
        if (k > 1 && !list.Reflective(k - 1) && noise[k - 1] > 50 && at - q < 2 * z) {
            q = k > 2 ? list.Position(k - 2) : 0;
        }
        if (!corrected || at - q <= 2 * z) {
            ++k;
            continue;
        }
        const Line line = FiberLineBefore(a, s, q, at, z, typ);
        list.SetPosition(k, LeavesLine(s, line, at, z), false);

        // Events closer than 6Z/5 are one event smeared by the pulse.
        int x = 0;
        if (k < c && list.Position(k + 1) - list.Position(k) < 6 * z / 5) {
            x = k;
        } else if (k == c && k > 1 && list.Position(k) - list.Position(k - 1) < 6 * z / 5) {
            x = k - 1;
        }
        if (x == 0) {
            ++k;
            continue;
        }
        const int y = x + 1;
        const int mx = MeanTo(s, list.Position(x), 5);
        const int my = MeanTo(s, list.Position(y), 5);
        const bool rx = list.Reflective(x);
        const bool ry = list.Reflective(y);
        const bool removeY = rx || ry ? ((rx || !ry) && mx < my) || (rx && !ry)
                                      : Trunc((list.Position(y) - list.Position(x)) * 2 * sigma) < mx - my;
        if (removeY) {
            remove(y);
            ++k;
        } else {
            remove(x);
        }
    }
}

}  // namespace lumetra
