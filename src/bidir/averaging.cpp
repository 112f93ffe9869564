#include <algorithm>

#include "analysis/eventtable.h"
#include "bidir/bidirresult.h"
#include "bidir/eventmatching.h"
#include "text/eventtabletexts.h"

namespace lumetra {

namespace {

// A loss is measured everywhere but at the direction's own fiber end (the last event), and only
// within the limits the event table shows.
std::optional<double> LossOf(std::span<const EventRecord> events, int e) {
    if (e < 0 || e == static_cast<int>(events.size()) - 1) return std::nullopt;
    const double loss = events[e].loss;
    if (loss > 50 || loss <= -20) return std::nullopt;
    return loss;
}

std::optional<double> ReflectanceOf(std::span<const EventRecord> events, int e) {
    if (e < 0) return std::nullopt;
    const double reflectance = events[e].reflectance;
    if (reflectance == 0 || reflectance > 100 || reflectance <= -100) return std::nullopt;
    return reflectance;
}

// The attenuation of the fiber between two neighbouring events of a direction (first, then second in
// that direction's order), stored at the event that ends the section; none unless they are neighbours.
std::optional<double> SectionAttenuation(std::span<const EventRecord> events, int first, int second) {
    if (first < 0 || second < 0 || second != first + 1) return std::nullopt;
    const double attenuation = events[second].attenuation;
    if (attenuation >= 100 || attenuation < 0) return std::nullopt;
    return attenuation;
}

// B's start is A's end and B's end A's start.
const TriText* TypeTextOf(const DirectionTrace& a, const DirectionTrace& b, const EventMatch& match) {
    if (match.eventA >= 0) return &EventTypeText(*a.slot, match.eventA);
    const int lastB = static_cast<int>(b.Events().size()) - 1;
    if (match.eventB == lastB) return &texts::kEventStart;
    if (match.eventB == 0) return &texts::kEventEnd;
    return &EventTypeText(*b.slot, match.eventB);
}

}  // namespace

std::optional<double> TwoWayValue::Mean() const {
    if (aToB && bToA) return (*aToB + *bToA) / 2;
    return aToB ? aToB : bToA;
}

BidirResult AverageDirections(const DirectionTrace& a, const DirectionTrace& b) {
    BidirResult result;
    result.wavelengthNm = a.WavelengthNm();
    result.lengthAKm = a.FiberLengthKm();
    result.lengthBKm = b.FiberLengthKm();
    result.toleranceKm = MatchToleranceKm(a, b);
    result.nameA = a.slot ? a.slot->fileName : "";
    result.nameB = b.slot ? b.slot->fileName : "";

    const auto eventsA = a.Events();
    const auto eventsB = b.Events();
    std::vector<double> positionsA;
    for (const EventRecord& event : eventsA) positionsA.push_back(event.position);
    std::vector<double> positionsB;
    for (const EventRecord& event : eventsB)
        positionsB.push_back(ReversedOntoA(event.position, result.lengthAKm, result.lengthBKm));

    for (const EventMatch& match : MatchEvents(positionsA, positionsB, result.toleranceKm)) {
        BidirEvent event;
        event.eventA = match.eventA;
        event.eventB = match.eventB;
        const bool inA = match.eventA >= 0;
        const bool inB = match.eventB >= 0;
        event.seen = inA && inB ? BidirSeen::kBoth : inA ? BidirSeen::kAOnly : BidirSeen::kBOnly;
        event.positionKm = inA && inB ? (positionsA[match.eventA] + positionsB[match.eventB]) / 2
                           : inA      ? positionsA[match.eventA]
                                      : positionsB[match.eventB];
        event.type = inA ? eventsA[match.eventA].type : eventsB[match.eventB].type;
        event.typeText = TypeTextOf(a, b, match);
        event.lossDb = {LossOf(eventsA, match.eventA), LossOf(eventsB, match.eventB)};
        event.reflectanceDb = {ReflectanceOf(eventsA, match.eventA), ReflectanceOf(eventsB, match.eventB)};
        result.events.push_back(event);
    }

    // A section's attenuation from one direction is that of the fiber between the direction's own
    // events around it (an event the other direction alone saw does not split it). A runs from near
    // to far; B, measured from the other end, from far to near.
    const auto around = [&](size_t k, int BidirEvent::*index) {
        int near = -1, far = -1;
        for (size_t i = k + 1; i-- > 0;) {
            if (result.events[i].*index >= 0) {
                near = result.events[i].*index;
                break;
            }
        }
        for (size_t i = k + 1; i < result.events.size(); ++i) {
            if (result.events[i].*index >= 0) {
                far = result.events[i].*index;
                break;
            }
        }
        return std::pair{near, far};
    };
    for (size_t k = 0; k + 1 < result.events.size(); ++k) {
        BidirSection section;
        section.lengthKm = result.events[k + 1].positionKm - result.events[k].positionKm;
        const auto [nearA, farA] = around(k, &BidirEvent::eventA);
        const auto [nearB, farB] = around(k, &BidirEvent::eventB);
        section.attenuationDbPerKm = {SectionAttenuation(eventsA, nearA, farA),
                                      SectionAttenuation(eventsB, farB, nearB)};
        result.sections.push_back(section);
    }
    result.linkLossDb = {a.LinkLossDb(), b.LinkLossDb()};
    return result;
}

}  // namespace lumetra
