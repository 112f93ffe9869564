#include "bidir/eventmatching.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

double ReversedOntoA(double positionBKm, double lengthAKm, double lengthBKm) {
    if (lengthBKm <= 0) return lengthAKm - positionBKm;
    return lengthAKm - positionBKm * (lengthAKm / lengthBKm);
}

double MatchToleranceKm(const DirectionTrace& a, const DirectionTrace& b) {
    return (a.PulseLengthM() + b.PulseLengthM() + 2 * std::max(a.spacingM, b.spacingM)) * 0.001;
}

std::vector<EventMatch> MatchEvents(std::span<const double> positionsAKm, std::span<const double> positionsBOnAKm,
                                    double toleranceKm) {
    struct Candidate {
        double distanceKm;
        int a;
        int b;
    };
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < positionsAKm.size(); ++i) {
        for (size_t j = 0; j < positionsBOnAKm.size(); ++j) {
            const double distance = std::fabs(positionsAKm[i] - positionsBOnAKm[j]);
            if (distance <= toleranceKm) candidates.push_back({distance, static_cast<int>(i), static_cast<int>(j)});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.distanceKm < y.distanceKm; });
    std::vector<int> partnerOfA(positionsAKm.size(), -1);
    std::vector<int> partnerOfB(positionsBOnAKm.size(), -1);
    for (const Candidate& c : candidates) {
        if (partnerOfA[c.a] >= 0 || partnerOfB[c.b] >= 0) continue;
        partnerOfA[c.a] = c.b;
        partnerOfB[c.b] = c.a;
    }

    std::vector<EventMatch> matches;
    for (size_t i = 0; i < positionsAKm.size(); ++i) matches.push_back({static_cast<int>(i), partnerOfA[i]});
    for (size_t j = 0; j < positionsBOnAKm.size(); ++j) {
        if (partnerOfB[j] < 0) matches.push_back({-1, static_cast<int>(j)});
    }
    const auto positionOf = [&](const EventMatch& m) {
        return m.eventA >= 0 ? positionsAKm[m.eventA] : positionsBOnAKm[m.eventB];
    };
    std::stable_sort(matches.begin(), matches.end(),
                     [&](const EventMatch& x, const EventMatch& y) { return positionOf(x) < positionOf(y); });
    return matches;
}

}  // namespace lumetra
