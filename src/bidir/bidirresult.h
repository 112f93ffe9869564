// The averaged event table of a bidirectional pair, on A's distance axis: every event of either
// direction with the loss seen from each end and their mean, the sections between them with the
// attenuation from each end and their mean, and the link loss of both directions with its mean.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bidir/direction.h"
#include "text/language.h"

namespace lumetra {

enum class BidirSeen { kBoth, kAOnly, kBOnly };

// A value measured from each end and their mean; the mean of a one-sided value is that value.
struct TwoWayValue {
    std::optional<double> aToB;
    std::optional<double> bToA;

    std::optional<double> Mean() const;
};

struct BidirEvent {
    BidirSeen seen = BidirSeen::kBoth;
    double positionKm = 0;  // on A's axis: the mean of both positions when matched
    int eventA = -1;        // index in A's events, -1 when A did not see it
    int eventB = -1;        // index in B's events, -1 when B did not see it
    uint16_t type = kEventDown;
    const TriText* typeText = nullptr;  // as the event table names it, with B's ends turned round
    TwoWayValue lossDb;                 // no value where the event is that direction's fiber end
    TwoWayValue reflectanceDb;          // no value where that direction saw no reflection
};

// The fiber between events k and k + 1 of the table.
struct BidirSection {
    double lengthKm = 0;
    TwoWayValue attenuationDbPerKm;  // a direction that has an event inside the section gives none
};

struct BidirResult {
    int wavelengthNm = 0;
    double lengthAKm = 0;
    double lengthBKm = 0;
    double toleranceKm = 0;  // of the event matching
    std::vector<BidirEvent> events;
    std::vector<BidirSection> sections;  // events.size() - 1 of them
    TwoWayValue linkLossDb;
    std::string nameA;  // file names of the two directions
    std::string nameB;
};

// Averages two analysed directions that PairRefusal accepted: B's events reversed onto A's axis and
// matched with A's, then every value taken from both ends.
BidirResult AverageDirections(const DirectionTrace& a, const DirectionTrace& b);

}  // namespace lumetra
