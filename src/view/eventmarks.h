// The event marks of the trace view, numbered as the event table numbers the events.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/traceset.h"
#include "view/traceview.h"

namespace lumetra {

// One event of the current slot in view: its column, the height of its level above the zero line
// (0 .. H) and its number, when it has one.
struct EventMark {
    int32_t column = 0;
    int32_t height = 0;
    std::optional<int> number;
};
std::vector<EventMark> EventMarksOf(const TraceSet& set, const TraceView& view);

}  // namespace lumetra
