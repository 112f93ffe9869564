// Level steps (splices, bends, gainers) at several scales. At each sample p and window length w,
// one line with a shared slope is fitted through the w samples before p and the w samples after
// the pulse's transition, with a step between them; the step is the event's level change. Each
// scale keeps its local extremes whose step exceeds a multiple of the statistic's own robust
// spread (a constant false-alarm rate); the scales are then merged from the finest, which places
// an event best, to the coarsest, which finds the smallest steps on noisy fiber.
#include <algorithm>
#include <cmath>
#include <deque>

#include "analysis/enhanced/stages.h"

namespace lumetra::enhanced {
namespace {

constexpr double kFalseAlarmSpreads = 5.0;
constexpr double kSmallestStepDb = 0.02;
constexpr int kLargestWindow = 2048;

// The largest value within `radius` places of each value, by a monotonic queue in one pass.
std::vector<double> SlidingMaximum(const std::vector<double>& values, size_t radius) {
    std::vector<double> largest(values.size(), 0.0);
    std::deque<size_t> queue;  // indices of decreasing values
    size_t next = 0;           // next index to enter the window
    for (size_t k = 0; k < values.size(); ++k) {
        const size_t last = std::min(values.size() - 1, k + radius);
        for (; next <= last; ++next) {
            while (!queue.empty() && values[queue.back()] <= values[next]) queue.pop_back();
            queue.push_back(next);
        }
        while (queue.front() + radius < k) queue.pop_front();
        largest[k] = values[queue.front()];
    }
    return largest;
}

struct Candidate {
    int position = 0;
    int scale = 0;
    double score = 0;  // step over its threshold
};

class StepScan {
public:
    StepScan(const TraceLevels& levels, const Acquisition& acq, const TraceBounds& bounds,
             const std::vector<FoundEvent>& reflections)
        : y(levels), acq(acq), bounds(bounds), gap(std::max(1, acq.pulseSamples / 8)) {
        const int n = y.Size();
        cleanFrom.assign(static_cast<size_t>(n + 1), bounds.firstClear);
        cleanTo.assign(static_cast<size_t>(n + 1), bounds.noiseStart);
        inside.assign(static_cast<size_t>(n + 1), false);
        for (const FoundEvent& r : reflections) {
            for (int i = std::max(0, r.position - gap); i < std::min(n, r.clearAfter); ++i) inside[i] = true;
            for (int i = r.clearAfter; i <= n; ++i) cleanFrom[i] = std::max(cleanFrom[i], r.clearAfter);
            for (int i = 0; i <= std::min(n, r.position); ++i) cleanTo[i] = std::min(cleanTo[i], r.position);
        }
    }

    std::vector<FoundEvent> Run() {
        std::vector<Candidate> accepted;
        for (int w = std::max(8, 2 * acq.pulseSamples); w <= kLargestWindow && w <= y.Size() / 4; w *= 2) {
            for (const Candidate& c : ScanScale(w)) {
                const bool near = std::any_of(accepted.begin(), accepted.end(), [&](const Candidate& a) {
                    return std::abs(a.position - c.position) <= w / 2 + acq.settleSamples;
                });
                if (!near) accepted.push_back(c);
            }
        }
        for (Candidate& c : accepted) c.position = Localise(c);
        std::sort(accepted.begin(), accepted.end(),
                  [](const Candidate& a, const Candidate& b) { return a.position < b.position; });
        std::vector<FoundEvent> found;
        for (const Candidate& c : accepted) {
            // Two detections that localise onto one step are one event.
            if (!found.empty() && c.position - found.back().position <= acq.settleSamples + gap) continue;
            FoundEvent event;
            event.position = c.position;
            event.clearAfter = c.position + acq.settleSamples + gap;
            event.baseDb = y.Mean(c.position - gap - 4, c.position - gap);
            found.push_back(event);
        }
        return found;
    }

private:
    // The step at p for windows of w samples, kept between the reflections around p; false when a
    // window keeps fewer than four samples.
    bool Step(int p, int w, double& step) const {
        const int leftLast = p - gap;
        const int rightFirst = p + acq.settleSamples + gap;
        if (leftLast < 0 || rightFirst >= y.Size()) return false;
        const int leftFirst = std::max(leftLast - w, cleanFrom[static_cast<size_t>(leftLast)]);
        const int rightLast = std::min(rightFirst + w, cleanTo[static_cast<size_t>(p)]);
        if (leftLast - leftFirst < 4 || rightLast - rightFirst < 4) return false;
        step = y.SharedSlopeStep(leftFirst, leftLast, rightFirst, rightLast);
        return true;
    }

    // The change point near a detection: within half a window of it, the place where one line with
    // a step between fixed outer bounds leaves the smallest residual.
    int Localise(const Candidate& c) const {
        const int w = c.scale;
        const int outerFirst =
            std::max(c.position - w - gap, cleanFrom[static_cast<size_t>(std::max(0, c.position - gap))]);
        const int outerLast =
            std::min(c.position + acq.settleSamples + gap + w, cleanTo[static_cast<size_t>(c.position)]);
        int best = c.position;
        double bestResidual = -1;
        for (int p = c.position - w / 2; p <= c.position + w / 2; ++p) {
            const int leftLast = p - gap;
            const int rightFirst = p + acq.settleSamples + gap;
            if (leftLast - outerFirst < 4 || outerLast - rightFirst < 4) continue;
            const double residual = y.SharedSlopeResidual(outerFirst, leftLast, rightFirst, outerLast);
            if (bestResidual < 0 || residual < bestResidual) {
                bestResidual = residual;
                best = p;
            }
        }
        return best;
    }

    std::vector<Candidate> ScanScale(int w) const {
        const int first = bounds.firstClear + gap + 4;
        const int last = std::min(y.Size(), bounds.noiseStart);
        if (last <= first) return {};
        std::vector<double> steps(static_cast<size_t>(last - first), 0.0);
        std::vector<bool> valid(steps.size(), false);
        // The statistic of a long window changes slowly: a few samples per window are enough, and
        // the localisation places the step to the sample.
        const int stride = std::max(1, w / 32);
        for (int p = first; p < last; p += stride) {
            const size_t k = static_cast<size_t>(p - first);
            valid[k] = !inside[static_cast<size_t>(p)] && Step(p, w, steps[k]);
        }
        std::vector<Candidate> found;
        const int radius = std::max(gap, w / 2);
        std::vector<double> magnitudes(steps.size(), 0.0);
        for (size_t k = 0; k < steps.size(); ++k) magnitudes[k] = valid[k] ? std::fabs(steps[k]) : 0.0;
        const std::vector<double> largest = SlidingMaximum(magnitudes, static_cast<size_t>(radius));
        // The robust spread of the statistic per block of a few windows, left out where a step found
        // so far moves it (a window's length and the transition on either side): on a fiber with
        // an event every few windows their responses would otherwise fill the blocks and raise the
        // threshold above the smaller steps. Again until the steps found stay the same.
        std::vector<bool> quiet = valid;
        for (int pass = 0; pass < 3; ++pass) {
            const std::vector<double> spread = SpreadAlong(steps, quiet, static_cast<size_t>(std::max(1024, 4 * w)));
            std::vector<Candidate> next;
            for (size_t k = 0; k < steps.size(); ++k) {
                const double threshold = std::max(kFalseAlarmSpreads * spread[k], kSmallestStepDb);
                if (!valid[k] || magnitudes[k] <= threshold || magnitudes[k] < largest[k]) continue;
                const int position = first + static_cast<int>(k);
                // A flat top of equal values gives its first sample only.
                if (!next.empty() && position - next.back().position <= radius) continue;
                next.push_back({position, w, magnitudes[k] / threshold});
            }
            const bool same = next.size() == found.size();
            found = std::move(next);
            if (same && pass > 0) break;
            const int reach = w + acq.settleSamples + 2 * gap;
            for (const Candidate& c : found) {
                const int from = std::max(0, c.position - first - reach);
                const int to = std::min(static_cast<int>(steps.size()), c.position - first + reach);
                std::fill(quiet.begin() + from, quiet.begin() + to, false);
            }
        }
        return found;
    }

    const TraceLevels& y;
    const Acquisition& acq;
    const TraceBounds& bounds;
    const int gap;               // samples left out on each side of the transition
    std::vector<int> cleanFrom;  // per sample: first clean sample of the stretch it lies in
    std::vector<int> cleanTo;    // per sample: end of the clean stretch that follows it
    std::vector<bool> inside;    // the sample lies in a reflection
};

}  // namespace

std::vector<FoundEvent> FindLevelSteps(const TraceLevels& levels, const Acquisition& acq, const TraceBounds& bounds,
                                       const std::vector<FoundEvent>& reflections) {
    return StepScan(levels, acq, bounds, reflections).Run();
}

}  // namespace lumetra::enhanced
