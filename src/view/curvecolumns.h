// What the curves of the trace view are drawn from: one value per pixel column and the columns
// where the launch fiber ends and the receive fiber starts.
#pragma once

#include <cstdint>
#include <span>

#include "model/traceset.h"
#include "view/traceview.h"

namespace lumetra {

// Fills columns 0 .. min(N, columns.size()) - 1: the truncated mean of the zoom samples each column
// covers. Samples outside the trace do not count; a column wholly outside it gets 0.
void ComputePixelColumns(const SampleArray& samples, const TraceView& view, std::span<int32_t> columns);

// Columns 0 .. launchEnd are launch fiber and receiveStart .. N - 1 receive fiber (drawn in grey);
// launchEnd 0 and receiveStart N - 1 when the current slot has no such fiber or no events.
struct CurveStretches {
    int32_t launchEnd = 0;
    int32_t receiveStart = 0;
};
CurveStretches CurveStretchesOf(const TraceSet& set, const TraceView& view);

}  // namespace lumetra
