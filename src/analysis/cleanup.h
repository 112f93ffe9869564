// The clean-up steps between the detection stages and the measurement. Each works on the analysis
// object's AnalysisEventList and fixedFlags and reads its trace and the inputs of the run.
#pragma once

#include "analysis/canalyse.h"

namespace lumetra {

// General path, after RefineEvents: merges the detection's reflective, weak and step candidates into
// the list, cuts it at an echo, removes events inside saturation tails and, for long pulses on the
// longest ranges, the events that do not stand out from the local noise.
void MergeDetectionLists(CAnalyse& a);

// Both paths: finds where the trace falls below the end-of-fiber threshold for good and removes the
// events beyond that point.
void TruncateAtFiberEnd(CAnalyse& a);

// General path, range index 8 or 9 with a pulse of 3000 ns or more: moves events out of the dead
// zone of the pulse and merges events the pulse smears together.
void CorrectLongPulseEvents(CAnalyse& a);

}  // namespace lumetra
