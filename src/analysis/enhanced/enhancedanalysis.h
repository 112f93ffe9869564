// The enhanced event analysis: noise floor, fiber end, multi-scale detection of reflections and
// level steps at a constant false-alarm rate, least-squares measurement of every event, ghost and
// threshold screening. It writes the same event rows as the standard analysis.
#pragma once

#include "analysis/analysisinputs.h"
#include "model/traceset.h"

namespace lumetra {

// Analyses the current slot's samples with the inputs and replaces its event rows (row 0 the front
// panel, the last row the fiber end). Returns the launch/receive status as the standard analysis
// does: 0 nothing to place, 1 placed, negative when a fiber length does not fit the trace.
int RunEnhancedAnalysis(TraceRecord& slot, const AnalysisInputs& in);

}  // namespace lumetra
