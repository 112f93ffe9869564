// The analysis driver: turns the samples of the current trace into its event rows. Detection, then
// on the short-range path (range index 0, pulse below 10 ns) the end-of-fiber truncation, on the
// general path the refinement and the clean-up steps; then the launch/receive insertion and the
// measurement of the path. The window, the event editing and the print job run the same stages
// through these functions and show the launch/receive message themselves.
#pragma once

#include "analysis/analysisinputs.h"
#include "analysis/canalyse.h"
#include "model/traceset.h"

namespace lumetra {

// What a run is for; the purposes differ only in which stages run.
enum class AnalysisPurpose {
    kAnalyse,       // the "Analyse" command: every stage
    kPrint,         // a slot without events before printing: no long-pulse correction
    kProposeEvent,  // the trial of the event-add command (RunEventTrial): detection without the
                    // general-path lists, end-of-fiber truncation before the list merging, no
                    // long-pulse correction
};

struct AnalysisOutcome {
    bool ran = false;             // false when no trace is loaded
    int launchReceiveStatus = 0;  // SetLaunchReceiveFibers: 0 nothing to place, 1 placed, negative failed
    bool LaunchReceiveFailed() const { return launchReceiveStatus < 0; }
};

// Stores the current spacing in the set and returns the inputs of a run on the current slot: the
// set's acquisition settings, the thresholds and the launch and receive fibers in samples.
AnalysisInputs PrepareAnalysisInputs(TraceSet& set);

// Starts a run of the analysis object on the current slot (Reset with the inputs and its samples),
// then detection, refinement and clean-up for the purpose: leaves the found events in AnalysisEventList.
void FindEvents(const TraceSet& set, CAnalyse& a, const AnalysisInputs& in, AnalysisPurpose purpose);

// Launch/receive insertion and the measurement of the path, which writes the current slot's event
// rows; returns the insertion status.
int MeasureFoundEvents(TraceSet& set, CAnalyse& a, const AnalysisInputs& in);

// The automatic analysis of the current slot: resets its event rows and the event list, runs every
// stage of the purpose in automatic mode and leaves the measured rows in the slot. A current slot
// beyond the trace count is replaced by slot 0 first.
AnalysisOutcome RunAnalysis(TraceSet& set, CAnalyse& a, AnalysisPurpose purpose = AnalysisPurpose::kAnalyse);

// The trial of the event-add command: the stages of kProposeEvent refresh the working state, then
// `entries` (an event list image: the kept rows' sample indices with the new one inserted) is
// measured with pruning off. Writes the current slot's rows; returns the launch/receive status.
int RunEventTrial(TraceSet& set, CAnalyse& a, const EventPositionList& entries);

}  // namespace lumetra
