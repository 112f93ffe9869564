// Slope-change branch of the candidate scan (ranges 2 and above): a change of the backscatter slope
// becomes a loss step (kind 4), or, with fiber on both sides and a rise after it, kind 1 or 5.
#include <algorithm>
#include <cmath>

#include "analysis/candidatescan.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {
namespace {

bool TypicalSlope(double k) {
    return 0.1 < k && k < 0.4;
}

}  // namespace

void CandidateScan::SlopeChange() {
    const int c = std::min(i < 100 ? i / 10 : i < 200 ? 10 : (i - 50) / 10, 32);
    const auto x = [&](int blocks) {
        // From sample 370 on the blocks hold 32 samples: inside the trace their mean is a shift.
        const int start = i + blocks * c;
        if (c == 32 && start >= 0 && start <= kSamplesPerTrace - 32) {
            return static_cast<int>(static_cast<uint32_t>(s.RangeSum(start, start + 32)) >> 5);
        }
        return MeanFrom(s, start, c);
    };
    const int x0 = x(0), xm5 = x(-5), xm10 = x(-10), x5 = x(5), x10 = x(10), x15 = x(15), x20 = x(20), x30 = x(30);
    const double run = 5 * c * a.Inputs().spacing;
    const double k1 = (xm5 - x0) / run, k2 = (xm10 - xm5) / run, k3 = (x0 - x5) / run;
    const double k5 = (x10 - x15) / run, k6 = (x15 - x20) / run;
    const int span = std::max({xm5 - x5, x0 - x10, x5 - x15, x10 - x20}) - Trunc(10 * c * st.sigma);

    const bool fiberBefore = TypicalSlope(k1) && TypicalSlope(k2) && std::abs(k1 - k2) < 0.1;
    if (fiberBefore && TypicalSlope(k5) && TypicalSlope(k6) && std::abs(k5 - k6) < 0.03 &&
        x0 + 300 < 3 * x10 - 2 * x15) {
        // A step with fiber on both sides: a small rise after the slope change.
        const int len = TypicalSlope(k3) && std::abs(k3 - k5) < 0.03 ? 5 * c : 10 * c;
        const int peakAt = FirstHighestAt(s, i, i + len - 1);
        const int p = a.LocateEvent(peakAt, peakAt < i + 10 ? 4 : 5, prev);
        const int v = S(p);
        const int y1 = MeanFrom(s, p + 5, c), y2 = MeanFrom(s, p + 5 + c, c), y3 = MeanFrom(s, p + 5 + 2 * c, c);
        if (y1 > v + 50 && y2 > v + 200 && y3 > v + 50 && PassesDistanceGate(p)) {
            Append(p, y2 + y3 - 2 * v < y1 - v ? kModerateReflection : kSlopeChangeRise);
            i = std::max(i + 2 * len, p + 10);
        }
        return;
    }
    const bool irregular = !fiberBefore || !TypicalSlope(k5) || !TypicalSlope(k6) || std::abs(k5 - k6) >= 0.1;
    if (irregular && (span <= 3 * (xm5 - x0) || span <= 3 * (xm5 - xm10) || span <= x5 - x10 || span <= x10 - x15 ||
                      span <= 3 * (x15 - x20)))
        return;

    const bool step = x5 + 20 + (x15 - x20) < 2 * xm5 - xm10 ||
                      (span > 3 * (xm5 - x0) && span > 3 * (xm5 - xm10) && span > x5 - x10 && span > x10 - x15 &&
                       span > 3 * (x15 - x20) && span > 3 * (x20 - x30));
    if (!step) return;
    int z[10];
    for (int r = 0; r < 10; ++r) z[r] = x(r);
    int largest = z[0] - z[1];
    for (int r = 1; r < 9; ++r) largest = std::max(largest, z[r] - z[r + 1]);
    for (int r = 0; r < 9; ++r) {
        if (z[r + 1] > z[r] + largest / 20 + 10) {
            i += 5;
            return;
        }
    }
    const double slopeFactor = a.Inputs().wavelengthIndex == 1 ? 0.3 : 0.2;
    if (!(MeanFrom(s, i + 10 * c, 5 * c) + 100 + Trunc(slopeFactor * 3 * 5 * c * a.Inputs().spacing) <
          MeanTo(s, i, 5 * c)))
        return;

    // Localise the start of the drop in steps of c samples.
    int j = i - c;
    const int h = c / 2;
    for (int round = 0; round < 30 && 100 < j && j < 16000; ++round) {
        const int u1 = MeanFrom(s, j - 5 * h, c), u2 = MeanFrom(s, j - 3 * h, c);
        const int u3 = MeanFrom(s, j - h, c), u4 = MeanFrom(s, j + h, c);
        if (u3 + 66 < u2 || u3 + 133 < u1) {
            j -= c;
        } else if (u3 < u4 + 25) {
            j += c;
        } else {
            break;
        }
    }
    const int p = a.LocateEvent(j, 1, prev);
    if (p > 6) {
        const int q = std::min(p / 3, 20);
        for (int r = 0; r < 3; ++r) {
            if (MeanTo(s, p - q * r, q) > st.traceMax - 1000) {
                i += 5;
                return;
            }
        }
    }
    if (p < 6 * st.pulseWindow / 5) {
        i += 5;
        return;
    }
    AcceptLossStep(p);
}

}  // namespace lumetra::detection
