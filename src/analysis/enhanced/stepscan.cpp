// Level steps (splices, bends, gainers) at several scales. At each sample p and window length w,
// one line with a shared slope is fitted through the w samples before p and the w samples after
// the pulse's transition, with a step between them; the step is the event's level change. Each
// scale keeps its local extremes whose step exceeds a multiple of the statistic's own robust
// spread (a constant false-alarm rate). Where events follow one another closely, that spread is
// made of their own responses; the step over its standard error from its own fit's residuals
// (studentised) still finds them there. The scales are then merged from the finest, which places
// an event best, to the coarsest, which finds the smallest steps on noisy fiber.
#include <algorithm>
#include <cmath>
#include <deque>

#include "analysis/enhanced/stages.h"

namespace lumetra::enhanced {
namespace {

constexpr double kFalseAlarmSpreads = 5.0;
// The studentised statistic is a first stage, its steps held to a stricter loss test after.
constexpr double kStudentisedSpreads = 3.0;
// Shorter windows leave too few residuals to judge a step by.
constexpr int kSmallestStudentisedWindow = 32;
// Windows longer than this many of the step statistic's shortest hold several of the close events
// the studentised test is for, whose residuals then no longer tell a step from its neighbours.
constexpr int kStudentisedScales = 4;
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

// The level below which a tenth of the marked values of each block lie, per value.
std::vector<double> LowDecileAlong(const std::vector<double>& values, const std::vector<bool>& valid, size_t block) {
    std::vector<double> along(values.size(), 0.0);
    std::vector<double> kept;
    for (size_t start = 0; start < values.size(); start += block) {
        const size_t stop = std::min(values.size(), start + block);
        kept.clear();
        for (size_t k = start; k < stop; ++k) {
            if (valid[k]) kept.push_back(values[k]);
        }
        if (kept.empty()) continue;
        const auto decile = kept.begin() + static_cast<std::ptrdiff_t>(kept.size() / 10);
        std::nth_element(kept.begin(), decile, kept.end());
        std::fill(along.begin() + static_cast<std::ptrdiff_t>(start), along.begin() + static_cast<std::ptrdiff_t>(stop),
                  *decile);
    }
    return along;
}

struct Candidate {
    int position = 0;
    int scale = 0;
    bool studentised = false;  // found by the step over its own fit's residuals only
    double strength = 0;       // the statistic over its threshold
};

class StepScan {
public:
    StepScan(const TraceLevels& levels, const Acquisition& acq, const TraceBounds& bounds,
             const std::vector<FoundEvent>& reflections)
        : y(levels),
          acq(acq),
          bounds(bounds),
          gap(std::max(1, acq.pulseSamples / 8)),
          stepWindow(std::max(8, 2 * acq.pulseSamples)) {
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
        for (int w = stepWindow; w <= kLargestWindow && w <= y.Size() / 4; w *= 2) {
            Accept(accepted, ScanScale(w, true), w / 2 + acq.settleSamples);
        }
        // Events closer together than the step statistic's shortest windows: the studentised
        // statistic alone, over windows of a pulse, adds those no longer window found, none
        // within its reach of one found already (where its side lobes lie).
        const int closeWindow = stepWindow / 2;
        if (closeWindow >= kSmallestStudentisedWindow && closeWindow <= y.Size() / 4) {
            Accept(accepted, ScanScale(closeWindow, false), Reach(closeWindow));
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
            event.studentised = c.studentised;
            event.scale = c.scale;
            event.baseDb = y.Mean(c.position - gap - 4, c.position - gap);
            found.push_back(event);
        }
        return found;
    }

private:
    // Adds the candidates of one scale that no scale before found; a step the step statistic finds
    // where the studentised one found it before has passed the false-alarm test after all.
    static void Accept(std::vector<Candidate>& accepted, const std::vector<Candidate>& found, int apart) {
        for (const Candidate& c : found) {
            bool near = false;
            for (Candidate& a : accepted) {
                if (std::abs(a.position - c.position) > apart) continue;
                near = true;
                if (!c.studentised) a.studentised = false;
            }
            if (!near) accepted.push_back(c);
        }
    }

    // How far from a step the statistic of windows of w samples still moves: a window's length and
    // the transition on either side.
    int Reach(int w) const { return w + acq.settleSamples + 2 * gap; }

    // The step at p for windows of w samples, kept between the reflections around p; false when a
    // window keeps fewer than four samples.
    bool Step(int p, int w, StepFit& fit) const {
        const int leftLast = p - gap;
        const int rightFirst = p + acq.settleSamples + gap;
        if (leftLast < 0 || rightFirst >= y.Size()) return false;
        const int leftFirst = std::max(leftLast - w, cleanFrom[static_cast<size_t>(leftLast)]);
        const int rightLast = std::min(rightFirst + w, cleanTo[static_cast<size_t>(p)]);
        if (leftLast - leftFirst < 4 || rightLast - rightFirst < 4) return false;
        fit = y.FitStep(leftFirst, leftLast, rightFirst, rightLast);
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

    // The steps found with windows of w samples: by the step statistic (`withSteps`) and by the
    // studentised one.
    std::vector<Candidate> ScanScale(int w, bool withSteps) const {
        const int first = bounds.firstClear + gap + 4;
        const int last = std::min(y.Size(), bounds.noiseStart);
        if (last <= first) return {};
        std::vector<StepFit> fits(static_cast<size_t>(last - first));
        std::vector<bool> valid(fits.size(), false);
        // The statistic of a long window changes slowly: a few samples per window are enough, and
        // the localisation places the step to the sample.
        const int stride = std::max(1, w / 32);
        for (int p = first; p < last; p += stride) {
            const size_t k = static_cast<size_t>(p - first);
            valid[k] = !inside[static_cast<size_t>(p)] && Step(p, w, fits[k]);
        }
        std::vector<double> steps(fits.size(), 0.0);
        for (size_t k = 0; k < fits.size(); ++k) steps[k] = fits[k].step;
        std::vector<Candidate> found;
        if (withSteps) found = Peaks(steps, valid, valid, first, w, kSmallestStepDb, false);
        if (w >= kSmallestStudentisedWindow && w <= kStudentisedScales * stepWindow) {
            AddStudentisedSteps(found, fits, valid, first, w);
        }
        return found;
    }

    // The steps the studentised statistic finds and the step statistic has not. A strong step
    // raises the studentised statistic wherever it lies inside a window, and those side lobes can
    // pass on a quiet trace: strongest first, none within the reach of a stronger one.
    void AddStudentisedSteps(std::vector<Candidate>& found, const std::vector<StepFit>& fits,
                             const std::vector<bool>& valid, int first, int w) const {
        std::vector<bool> large(fits.size(), false);
        for (size_t k = 0; k < fits.size(); ++k) large[k] = valid[k] && std::fabs(fits[k].step) >= kSmallestStepDb;
        std::vector<Candidate> peaks = Peaks(Studentised(fits, valid, w), valid, large, first, w, 0, true);
        std::sort(peaks.begin(), peaks.end(),
                  [](const Candidate& a, const Candidate& b) { return a.strength > b.strength; });
        std::vector<Candidate> strongest;
        for (const Candidate& c : peaks) {
            const bool lobe = std::any_of(strongest.begin(), strongest.end(), [&](const Candidate& s) {
                return std::abs(s.position - c.position) <= Reach(w);
            });
            if (!lobe) strongest.push_back(c);
        }
        const int radius = std::max(gap, w / 2);
        for (const Candidate& c : strongest) {
            const bool near = std::any_of(found.begin(), found.end(), [&](const Candidate& f) {
                return std::abs(f.position - c.position) <= radius;
            });
            if (!near) found.push_back(c);
        }
    }

    // The local extremes of a statistic that exceed a multiple of its robust spread, and `floor`,
    // among the `eligible` values. The spread is taken per block of a few windows, left out where
    // a step found so far moves it (a window's length and the transition on either side): on a
    // fiber with an event every few windows their responses would otherwise fill the blocks and
    // raise the threshold above the smaller steps. Again until the steps found stay the same. The
    // studentised statistic keeps its side lobes down and takes its spread once, over all of it.
    std::vector<Candidate> Peaks(const std::vector<double>& statistic, const std::vector<bool>& valid,
                                 const std::vector<bool>& eligible, int first, int w, double floor,
                                 bool studentised) const {
        const int radius = std::max(gap, w / 2);
        std::vector<double> magnitudes(statistic.size(), 0.0);
        for (size_t k = 0; k < statistic.size(); ++k) magnitudes[k] = valid[k] ? std::fabs(statistic[k]) : 0.0;
        const std::vector<double> largest = SlidingMaximum(magnitudes, static_cast<size_t>(radius));
        std::vector<Candidate> found;
        std::vector<bool> quiet = valid;
        const int passes = studentised ? 1 : 3;
        const double spreads = studentised ? kStudentisedSpreads : kFalseAlarmSpreads;
        for (int pass = 0; pass < passes; ++pass) {
            const std::vector<double> spread =
                SpreadAlong(statistic, quiet, static_cast<size_t>(std::max(1024, 4 * w)));
            std::vector<Candidate> next;
            for (size_t k = 0; k < statistic.size(); ++k) {
                const double threshold = std::max(spreads * spread[k], floor);
                if (!eligible[k] || magnitudes[k] <= threshold || magnitudes[k] < largest[k]) continue;
                const int position = first + static_cast<int>(k);
                // A flat top of equal values gives its first sample only.
                if (!next.empty() && position - next.back().position <= radius) continue;
                next.push_back({position, w, studentised, magnitudes[k] / threshold});
            }
            const bool same = next.size() == found.size();
            found = std::move(next);
            if (same && pass > 0) break;
            const int reach = Reach(w);
            for (const Candidate& c : found) {
                const int from = std::max(0, c.position - first - reach);
                const int to = std::min(static_cast<int>(statistic.size()), c.position - first + reach);
                std::fill(quiet.begin() + from, quiet.begin() + to, false);
            }
        }
        return found;
    }

    // Each step over its standard error from its own fit's residuals. Where a fiber has an event
    // every few windows, the step statistic's spread along the trace is made of those events and
    // hides the smaller ones; the residuals about a fit placed on a true step stay at the noise,
    // and those of a fit with another event inside a window rise, which keeps its side lobes down.
    // The residual spread is held no lower than the low decile of those around it (a few quiet
    // windows on a noisy fiber would make its wander look exact) and than the level quantisation.
    static std::vector<double> Studentised(const std::vector<StepFit>& fits, const std::vector<bool>& valid, int w) {
        constexpr double kQuantisationSigmaDb = 0.001 / 3.4641;  // 1 mdB steps: 1/sqrt(12) of one
        std::vector<double> sigmas(fits.size(), 0.0);
        for (size_t k = 0; k < fits.size(); ++k) sigmas[k] = fits[k].residualSigma;
        const std::vector<double> lowSigma = LowDecileAlong(sigmas, valid, static_cast<size_t>(std::max(1024, 4 * w)));
        std::vector<double> studentised(fits.size(), 0.0);
        for (size_t k = 0; k < fits.size(); ++k) {
            if (!valid[k]) continue;
            const double sigma = std::max({sigmas[k], lowSigma[k], kQuantisationSigmaDb});
            studentised[k] = fits[k].step / (sigma * std::max(fits[k].spreadFactor, 1e-9));
        }
        return studentised;
    }

    const TraceLevels& y;
    const Acquisition& acq;
    const TraceBounds& bounds;
    const int gap;               // samples left out on each side of the transition
    const int stepWindow;        // the step statistic's shortest windows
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
