/*
 * Marks bends by comparing each loaded slot of a longer wavelength with the slot of the shortest
 * known wavelength, which serves as the reference. Event losses are compared for events matched
 * within a position tolerance. Section attenuations are compared only from 1550 nm up, against a
 * reference at 1310 nm or below. Every mark is set in both slots, and every slot gets marks sized
 * to its events.
 */
#include "criteria/bends.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "model/tables.h"

namespace lumetra {

namespace {

// Attenuation values at or above this were not measured.
constexpr double kUnmeasuredDbPerKm = 100;
constexpr int kLongWavelengthNm = 1550;
constexpr int kShortWavelengthNm = 1310;
// Metres of tolerance per nanosecond of pulse: five times the fiber a nanosecond of pulse spans,
// as the positions the analysis gives one event at two wavelengths differ by up to a few pulse lengths.
constexpr double kMetresPerPulseNs = 0.5;

std::span<const EventRecord> EventsOf(const TraceRecord& slot) {
    // The stored events are capped at kEventsPerTrace, whatever eventCount says.
    return {slot.events.data(), std::min<size_t>(slot.eventCount, kEventsPerTrace)};
}

// The index of the event of `events` nearest to positionKm within toleranceKm, or -1.
int NearestEvent(std::span<const EventRecord> events, double positionKm, double toleranceKm) {
    int nearest = -1;
    double best = toleranceKm;
    for (size_t i = 0; i < events.size(); ++i) {
        const double distance = std::fabs(events[i].position - positionKm);
        // Because the comparison is <=, an event exactly at the tolerance still matches, and of
        // equally near events the later one wins.
        if (distance <= best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// The section of `events` (index of its first event) that holds positionKm, or -1.
int SectionHolding(std::span<const EventRecord> events, double positionKm) {
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        // Sections are half-open. A position before the first event, or at or after the last
        // event, gives -1.
        if (events[i].position <= positionKm && positionKm < events[i + 1].position) return static_cast<int>(i);
    }
    return -1;
}

bool MeasuredSection(std::span<const EventRecord> events, int first, double minSectionKm) {
    const double lengthKm = static_cast<double>(events[first + 1].position) - events[first].position;
    // A section's attenuation is read from its closing event; a value of kUnmeasuredDbPerKm or
    // more means it was not measured.
    return lengthKm >= minSectionKm && events[first + 1].attenuation < kUnmeasuredDbPerKm;
}

BendMarks EmptyMarks(size_t eventCount) {
    BendMarks marks;
    marks.events.assign(eventCount, false);
    marks.sections.assign(eventCount > 0 ? eventCount - 1 : 0, false);
    marks.extraLossDb.assign(eventCount, 0.0);
    return marks;
}

}  // namespace

int WavelengthNmOf(const TraceRecord& slot) {
    const int index = slot.wavelengthIndex;
    return index >= 0 && index < kWavelengthCount ? kWavelengthNm[static_cast<size_t>(index)] : 0;
}

double EventMatchToleranceKm(double spacingM, int pulseWidthNs) {
    // For example, a spacing of 2 m and a 1000 ns pulse give max(40, 500, 50) = 500 m, which is
    // 0.5 km.
    return std::max({20 * spacingM, pulseWidthNs * kMetresPerPulseNs, 50.0}) * 0.001;
}

std::array<BendMarks, kSlotCount> DetectBends(const TraceSet& set, const BendMargins& margins) {
    std::array<BendMarks, kSlotCount> marks;
    const int count = std::clamp<int>(set.traceCount, 0, kSlotCount);
    for (int s = 0; s < kSlotCount; ++s) marks[s] = EmptyMarks(s < count ? EventsOf(set.slots[s]).size() : 0);

    int reference = -1;
    // Only loaded slots with a known wavelength compete to be the reference, and a tie keeps the
    // earlier slot.
    for (int s = 0; s < count; ++s) {
        if (WavelengthNmOf(set.slots[s]) > 0 &&
            (reference < 0 || WavelengthNmOf(set.slots[s]) < WavelengthNmOf(set.slots[reference])))
            reference = s;
    }
    if (reference < 0) return marks;
    const TraceRecord& ref = set.slots[reference];
    const int refNm = WavelengthNmOf(ref);
    const auto refEvents = EventsOf(ref);

    for (int s = 0; s < count; ++s) {
        const TraceRecord& slot = set.slots[s];
        const int nm = WavelengthNmOf(slot);
        // The reference itself, and slots of the same, shorter or unknown (0) wavelength, are
        // skipped.
        if (nm <= refNm) continue;
        const auto events = EventsOf(slot);
        const double toleranceKm =
            EventMatchToleranceKm(std::max(slot.sampleSpacing, ref.sampleSpacing), set.condition.pulseWidthNs);
        // The front event and the fiber end lose no measurable event loss.
        for (size_t e = 1; e + 1 < events.size(); ++e) {
            const int match = NearestEvent(refEvents, events[e].position, toleranceKm);
            const bool matchInside = match > 0 && match + 1 < static_cast<int>(refEvents.size());
            // A match at the reference's first or last event is not compared. With no match at
            // all, the loss is compared against 0 dB.
            if (match >= 0 && !matchInside) continue;
            const double extraDb = events[e].loss - (match > 0 ? refEvents[match].loss : 0.0f);
            marks[s].extraLossDb[e] = extraDb;
            // For example, 0.8 dB here against 0.2 dB in the reference gives 0.6 dB, which is
            // above the default 0.5 dB margin.
            if (extraDb <= margins.eventDb) continue;
            marks[s].events[e] = true;
            if (match > 0) marks[reference].events[static_cast<size_t>(match)] = true;
        }
        if (nm < kLongWavelengthNm || refNm > kShortWavelengthNm) continue;
        for (size_t i = 0; i + 1 < events.size(); ++i) {
            const int first = static_cast<int>(i);
            if (!MeasuredSection(events, first, margins.minSectionKm)) continue;
            const double middleKm = 0.5 * (static_cast<double>(events[i].position) + events[i + 1].position);
            // The reference section is the one that holds this section's midpoint, so sections
            // whose end positions differ slightly still pair.
            const int refSection = SectionHolding(refEvents, middleKm);
            if (refSection < 0 || !MeasuredSection(refEvents, refSection, margins.minSectionKm)) continue;
            const double excess =
                static_cast<double>(events[i + 1].attenuation) - refEvents[refSection + 1].attenuation;
            if (excess <= margins.sectionDbPerKm) continue;
            marks[s].sections[i] = true;
            marks[reference].sections[static_cast<size_t>(refSection)] = true;
        }
    }
    return marks;
}

}  // namespace lumetra
