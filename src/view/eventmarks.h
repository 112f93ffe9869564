// Numbering of the events from the end of the launch fiber, and the event marks of the trace view.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/traceset.h"
#include "view/traceview.h"

namespace lumetra {

// Offset added to an event's row index to give its number: the event at the end of the launch
// fiber gets number 0 (the start event when there is no launch fiber); 1 when no event is near it.
int EventNumberOffset(std::span<const EventRecord> events, double launchFiberKm, double spacing);

// How many events, from the first, carry a number: those before the start of the receive fiber.
int NumberedEventCount(std::span<const EventRecord> events, double receiveFiberKm, double spacing);

// One event of the current slot in view: its column, the height of its level above the zero line
// (0 .. H) and its number, when it has one.
struct EventMark {
    int32_t column = 0;
    int32_t height = 0;
    std::optional<int> number;
};
std::vector<EventMark> EventMarksOf(const TraceSet& set, const TraceView& view);

}  // namespace lumetra
