// What stays in the table. A ghost is a reflection with no loss across it at a whole multiple of
// the distance of a stronger reflection before it (the pulse went back and forth once more). Steps
// below the loss threshold, within three spreads of their own estimate, or that the recovery
// before them explains go; so do weak reflections with a small loss. The first loss as large as
// the end threshold ends the fiber.
#include <algorithm>
#include <cmath>

#include "analysis/enhanced/stages.h"

namespace lumetra::enhanced {
namespace {

// How far a step's loss must stand out of the spread of its estimate: a step the step statistic
// found has passed its false-alarm rate already; one only the studentised test found passed a
// looser first stage, many more places do that by chance, and the second stage is the stricter.
constexpr double kLossSpreads = 3.0;
constexpr double kStudentisedLossSpreads = 6.0;

bool IsGhost(const std::vector<MeasuredEvent>& events, size_t g, const Acquisition& acq,
             const AnalysisThresholds& thresholds) {
    const MeasuredEvent& ghost = events[g];
    if (!ghost.found.reflective || ghost.found.fixed || ghost.found.end) return false;
    if (std::fabs(ghost.lossDb) > std::max<double>(thresholds.lossDb, 3 * ghost.lossSigmaDb)) return false;
    const double height = ghost.found.peakDb - ghost.found.baseDb;
    const int tolerance = std::max(3, acq.pulseSamples);
    for (size_t r = 0; r < g; ++r) {
        const FoundEvent& source = events[r].found;
        if (!source.reflective || source.position <= 0) continue;
        if (source.peakDb - source.baseDb < height + 3) continue;
        for (int multiple = 2; multiple <= 4; ++multiple) {
            if (std::abs(source.position * multiple - ghost.found.position) <= tolerance) return true;
        }
        for (size_t q = r + 1; q < g; ++q) {
            const FoundEvent& second = events[q].found;
            if (second.reflective &&
                std::abs(2 * second.position - source.position - ghost.found.position) <= tolerance)
                return true;
        }
    }
    return false;
}

bool Listed(const MeasuredEvent& e, const AnalysisThresholds& thresholds) {
    if (e.found.fixed || e.found.end) return true;
    const double loss = std::fabs(e.lossDb);
    const double spreads = e.found.studentised ? kStudentisedLossSpreads : kLossSpreads;
    const bool significant = loss >= thresholds.lossDb && loss >= spreads * e.lossSigmaDb;
    if (!e.found.reflective) return significant && !e.recoveryTail;
    return significant || e.returnLossDb <= thresholds.returnLossDb;
}

}  // namespace

void DropInsignificantSteps(std::vector<MeasuredEvent>& events, const AnalysisThresholds& thresholds) {
    std::erase_if(events, [&](const MeasuredEvent& e) { return !e.found.reflective && !Listed(e, thresholds); });
}

void ScreenEvents(std::vector<MeasuredEvent>& events, const TraceLevels& levels, const Acquisition& acq,
                  const TraceBounds& bounds, const AnalysisThresholds& thresholds) {
    std::vector<bool> ghost(events.size(), false);
    for (size_t g = 0; g < events.size(); ++g) ghost[g] = IsGhost(events, g, acq, thresholds);
    std::vector<FoundEvent> found;
    for (const MeasuredEvent& e : events) found.push_back(e.found);
    std::vector<MeasuredEvent> kept;
    for (size_t k = 0; k < events.size(); ++k) {
        MeasuredEvent e = events[k];
        if (ghost[k] || !Listed(e, thresholds)) continue;
        if (!e.found.end && !e.found.fixed && e.lossDb >= thresholds.endLossDb &&
            !HoldsBackscatter(levels, acq, bounds, found, e.found.clearAfter, bounds.noiseStart, true)) {
            e.found.end = true;
            kept.push_back(e);
            break;
        }
        kept.push_back(e);
    }
    events = std::move(kept);
}

}  // namespace lumetra::enhanced
