// The rows of the event table as texts: event rows interleaved with section rows, distances relative
// to the end of the launch fiber in the chosen length unit, events numbered from that point and the
// link loss counted from it. The window's table and lumetra-cli show exactly these cells.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "model/traceset.h"
#include "text/language.h"

namespace lumetra {

inline constexpr int kEventTableColumns = 7;
using EventTableCells = std::array<std::string, kEventTableColumns>;

struct EventTableColumn {
    std::string header;
    int width = 0;  // pixels
};

struct EventTableRow {
    bool section = false;  // the fiber section between events `event` and `event` + 1
    int event = 0;         // the event of an event row, the first event of a section row
    EventTableCells cells;
    // Filled when the link is judged against criteria: the cells whose values failed their limit,
    // whether the row is a bend, the row's result ("pass", "FAIL", empty when not judged) and the
    // limits it was held against.
    std::array<bool, kEventTableColumns> failing{};
    bool bend = false;
    std::string result;
    std::string limits;
};

// Offset added to an event's row index to give its number: the event at the end of the launch
// fiber gets number 0 (the start event when there is no launch fiber); 1 when no event is near it.
// spacing in metres per sample.
int EventNumberOffset(std::span<const EventRecord> events, double launchFiberKm, double spacing);
// How many events, from the first, carry a number: those before the start of the receive fiber.
int NumberedEventCount(std::span<const EventRecord> events, double receiveFiberKm, double spacing);

// The type text of event e of a slot (Start, End, Down, Up, Reflect, Splitter).
const TriText& EventTypeText(const TraceRecord& slot, int e);
// Whether event e of the slot is the start event: the first row, at distance 0 or sample 0.
bool IsStartEvent(const TraceRecord& slot, int e);

// The column headers (distance and attenuation headers follow the unit) and their widths; empty
// headers for the language that sets no texts.
std::array<EventTableColumn, kEventTableColumns> EventTableColumns(LengthUnit unit, UiLanguage language);

// The rows of a slot's events: 2n - 1 rows for n > 1 events, otherwise n.
std::vector<EventTableRow> EventTableRows(const TraceRecord& slot, double launchFiberKm, double receiveFiberKm,
                                          double spacingM, LengthUnit unit, UiLanguage language);
// The rows of the set's current slot with its fiber lengths, current spacing and length unit.
std::vector<EventTableRow> EventTableRows(const TraceSet& set, UiLanguage language);

}  // namespace lumetra
