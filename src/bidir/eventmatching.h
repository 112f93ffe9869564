// Matching the events of the two directions on A's distance axis.
#pragma once

#include <span>
#include <vector>

#include "bidir/direction.h"

namespace lumetra {

// B's distance from its own front panel (km) as a distance on A's axis: B's fiber end falls on A's
// front panel and B's front panel on A's fiber end (length − x, scaled by the ratio of the two
// measured lengths so that a small difference of group index does not shift the far events).
double ReversedOntoA(double positionBKm, double lengthAKm, double lengthBKm);

// How far apart two events may lie and still be one, in km: the two pulses' lengths on the fiber (a
// loss is placed within about a pulse of its true place, and the two directions err in opposite
// senses) plus two samples of the coarser spacing.
double MatchToleranceKm(const DirectionTrace& a, const DirectionTrace& b);

// One row of the matched list: the indices of its event in each direction (-1: not seen from there).
struct EventMatch {
    int eventA = -1;
    int eventB = -1;
};

// Pairs A's events with B's (positions already on A's axis), nearest pairs first, each event used
// once and only within the tolerance; returns every event of both, matched or not, in order along A.
std::vector<EventMatch> MatchEvents(std::span<const double> positionsAKm, std::span<const double> positionsBOnAKm,
                                    double toleranceKm);

}  // namespace lumetra
