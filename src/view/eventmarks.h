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
// (0 .. H) and its number, when it has one. The number is written in numberBox (surface
// coordinates), against its bottom edge when it stands above the mark, against its top below it.
// Numbers keep clear of each other and of the marker letters: one that collides goes a row further
// from the curve, then to the other side of the mark, and is left out where neither is free.
struct EventMark {
    int32_t column = 0;
    int32_t height = 0;
    std::optional<int> number;
    PlotRect numberBox;
    bool numberAtBottom = false;
};
std::vector<EventMark> EventMarksOf(const TraceSet& set, const TraceView& view);

}  // namespace lumetra
