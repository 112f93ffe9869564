/*
 * Builds the rows of a trace's event table: one row per event with its number, type, distance from
 * the launch point, loss, reflectance and link loss, and between each pair of events a section row
 * with length, attenuation, section loss and link loss. EventNumberOffset shifts numbering so the
 * event at the launch fiber's end is number 0, and NumberedEventCount stops numbering at the
 * receive fiber's start; link loss is counted from the event numbered 0. Values outside set ranges
 * show as dashes. Column titles follow the unit and language.
 */
#include "analysis/eventtable.h"

#include <cmath>

#include "model/conversions.h"
#include "model/tables.h"
#include "text/eventtabletexts.h"
#include "text/format.h"

namespace lumetra {
namespace {

std::string Text(const TriText& text, UiLanguage language) {
    return std::string(SelectText(text, language).value_or(""));
}

int UnitIndex(LengthUnit unit) {
    const auto index = static_cast<int>(unit);
    // An index outside the three units falls back to 0, so kColumnDistance and the other per-unit
    // texts are never read past their end.
    return index >= 0 && index < 3 ? index : 0;
}

// dB/km in dB per length unit: the loss over the kilometres one unit spans, which scales exactly as
// a length given in that unit converts to km.
double PerUnit(double dbPerKm, LengthUnit unit) {
    return UnitToKm(dbPerKm, unit);
}

// Rounds half away from zero to 4 decimals.
double RoundTo4(double v) {
    // 0.12347 becomes 1234.7 + 0.5, floored to 1235, so 0.1235; a negative value gets the same
    // magnitude with its sign.
    return std::copysign(std::floor(std::fabs(v) * 10000 + 0.5) / 10000, v);
}

// Adds 0.5 and truncates toward zero.
double AddHalfTruncate(double v) {
    // 1.7 becomes 2, but -1.7 becomes trunc(-1.2) = -1, so negative values are not rounded
    // symmetrically.
    return std::trunc(v + 0.5);
}

}  // namespace

bool IsStartEvent(const TraceRecord& slot, int e) {
    const EventRecord& event = slot.events[e];
    // Only entry 0 can be the start, when either its position or its sample index is 0.
    return e == 0 && (event.position == 0 || event.sampleIndex == 0);
}

const TriText& EventTypeText(const TraceRecord& slot, int e) {
    const EventRecord& event = slot.events[e];
    if (IsStartEvent(slot, e)) return texts::kEventStart;
    // Start is tested first, so with one event it is the start; otherwise the last event is End
    // whatever its type.
    if (e == slot.eventCount - 1) return texts::kEventEnd;
    switch (event.type) {
    case kEventDown:
        return texts::kEventDown;
    case kEventUp:
        return texts::kEventUp;
    case kEventSplitter:
        return texts::kEventSplitter;
    default:
        return texts::kEventReflect;
    }
}

// Returns the amount added to an event's index to give its number: 1 numbers from the first event,
// -i makes event i number 0.
int EventNumberOffset(std::span<const EventRecord> events, double launchFiberKm, double spacing) {
    const double oneSampleKm = spacing * 0.001;
    for (size_t i = 0; i < events.size(); ++i) {
        const double position = events[i].position;
        const int index = static_cast<int>(i);
        if (position >= launchFiberKm + oneSampleKm) {
            if (i == 0) return 1;
            // The first event beyond the launch point counts as its end when it lies closer to it
            // than half the distance from the event before.
            const double before = events[i - 1].position;
            // Launch 1.0 km, events at 0, 0.9 and 1.02: 0.02 < (1.0 - 0.9)/2, so event 2 is number
            // 0; at 1.08 event 1 would be number 0.
            return (position - launchFiberKm) < (launchFiberKm - before) / 2 ? -index : 1 - index;
        }
        // An event within one sample of the launch point is itself number 0; with no launch fiber
        // an event at 0 gets number 0.
        if (std::abs(position - launchFiberKm) < oneSampleKm) return -index;
    }
    // No event reaches the launch point, so numbering starts at 1.
    return 1;
}

int NumberedEventCount(std::span<const EventRecord> events, double receiveFiberKm, double spacing) {
    const int count = static_cast<int>(events.size());
    // No events or no receive fiber numbers them all.
    if (count == 0 || receiveFiberKm <= 0) return count;
    const double receiveStartKm = events.back().position - receiveFiberKm;
    for (int i = count - 1; i >= 0; --i) {
        // Last event at 10 km with 1 km receive fiber: the first event from the end at or before 9
        // km plus one sample is the last numbered.
        if (events[i].position <= receiveStartKm + spacing * 0.001) return i + 1;
    }
    return count;
}

std::array<EventTableColumn, kEventTableColumns> EventTableColumns(LengthUnit unit, UiLanguage language) {
    const bool chinese = IsChineseLanguage(language);
    const int u = UnitIndex(unit);
    return {{
        {Text(texts::kColumnNumber, language), chinese ? 60 : 52},
        {Text(texts::kColumnType, language), 100},
        {Text(texts::kColumnDistance[u], language), 120},
        {Text(texts::kColumnAverageAttenuation[u], language), chinese ? 156 : 178},
        {Text(texts::kColumnLoss, language), 152},
        {Text(texts::kColumnReflectance, language), 152},
        {Text(texts::kColumnLinkLoss, language), 152},
    }};
}

std::vector<EventTableRow> EventTableRows(const TraceRecord& slot, double launchFiberKm, double receiveFiberKm,
                                          double spacingM, LengthUnit unit, UiLanguage language) {
    // Never more rows than a trace record holds events.
    const int n = std::min<int>(slot.eventCount, kEventsPerTrace);
    const auto& ev = slot.events;
    const std::span<const EventRecord> events(ev.data(), n);
    const int r = EventNumberOffset(events, launchFiberKm, spacingM);
    // When event -r is number 0, link loss starts from the cumulative loss before it, so its own
    // loss is included.
    const double c0 = r < 0 ? static_cast<double>(ev[-r].cumulativeLoss) - ev[-r].loss : 0;
    const int m = NumberedEventCount(events, receiveFiberKm, spacingM);
    const auto numbered = [&](int e) { return e + r >= 0 && e < m; };

    std::vector<EventTableRow> rows;
    // n event rows and n - 1 section rows.
    rows.reserve(n > 1 ? 2 * n - 1 : n);
    for (int e = 0; e < n; ++e) {
        EventTableRow row;
        row.event = e;
        EventTableCells& c = row.cells;
        if (numbered(e)) {
            c[0] = " " + std::to_string(e + r) + " ";
            c[6] = FormatText("%.3f", ev[e].cumulativeLoss - c0);
        }
        c[1] = Text(EventTypeText(slot, e), language);
        c[2] = FormatText("%.4f", RoundTo4(KmToUnit(ev[e].position - launchFiberKm, unit)));
        const double loss = ev[e].loss;
        // The last event's loss is never shown.
        c[4] = e == n - 1 || loss > 50 || loss <= -20 ? "------" : FormatText("%.3f", loss);
        const double reflectance = ev[e].reflectance;
        c[5] =
            reflectance > 100 || reflectance <= -100 || reflectance == 0 ? "------" : FormatText("%.3f", reflectance);
        rows.push_back(std::move(row));
        // No section follows the last event.
        if (e == n - 1) break;

        EventTableRow section;
        section.section = true;
        section.event = e;
        EventTableCells& s = section.cells;
        const double lengthKm = static_cast<double>(ev[e + 1].position) - ev[e].position;
        const double attenuation = ev[e + 1].attenuation;
        // Length rounded to 4 decimals times attenuation rounded to 3: 1.23456 km at 0.2004 dB/km
        // gives 1.2346 · 0.200 = 0.24692.
        const double sectionLoss =
            AddHalfTruncate(lengthKm * 10000) * 0.0001 * AddHalfTruncate(attenuation * 1000) * 0.001;
        s[1] = Text(texts::kSection, language);
        s[2] = FormatText("%.4f", KmToUnit(lengthKm, unit));
        // The section's attenuation is taken from the event that ends it.
        s[3] = attenuation >= 100 ? "------" : FormatText("%.3f", PerUnit(attenuation, unit));
        s[4] = FormatText("%.3f", sectionLoss);
        // Link loss at the section's end is shown only when the event that ends it is numbered
        // too.
        if (numbered(e) && e + 1 < m) s[6] = FormatText("%.3f", ev[e].cumulativeLoss - c0 + sectionLoss);
        rows.push_back(std::move(section));
    }
    return rows;
}

std::vector<EventTableRow> EventTableRows(const TraceSet& set, UiLanguage language) {
    // Shows the set's current trace with its fiber lengths and the set's spacing and unit.
    return EventTableRows(set.Current(), set.launchFiberKm, set.receiveFiberKm, set.condition.sampleSpacing,
                          set.condition.lengthUnit, language);
}

}  // namespace lumetra
