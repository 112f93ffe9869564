#include "analysis/analysisdriver.h"

#include <cmath>

#include "analysis/cleanup.h"
#include "analysis/stagemath.h"
#include "model/conversions.h"
#include "model/slotselection.h"

namespace lumetra {

AnalysisInputs PrepareAnalysisInputs(TraceSet& set) {
    double spacing = CurrentSpacing(set);
    if (!(spacing > 0 && std::isfinite(spacing))) {
        // A file without a usable spacing: the spacing of its range, so that no window degenerates.
        spacing = SpacingForRange(set.groupIndexTable, set.condition.rangeIndex, set.condition.wavelengthIndex);
    }
    set.condition.sampleSpacing = spacing;
    AnalysisInputs in;
    in.spacing = spacing;
    in.rangeIndex = static_cast<int16_t>(set.condition.rangeIndex);
    in.pulseWidthNs = static_cast<int16_t>(set.condition.pulseWidthNs);
    in.wavelengthIndex = static_cast<int16_t>(set.condition.wavelengthIndex);
    in.helixFactor = set.condition.helixFactor;
    in.launchSamples = FiberLengthSamples(set, set.Current().fiber.launchFiberTime, spacing);
    in.receiveSamples = FiberLengthSamples(set, set.Current().fiber.receiveFiberTime, spacing);
    in.thresholds = set.thresholds;
    return in;
}

void FindEvents(const TraceSet& set, CAnalyse& a, const AnalysisInputs& in, AnalysisPurpose purpose) {
    const SampleArray& samples = set.Current().samples;
    a.thresholds = in.thresholds;
    a.helixFactor = in.helixFactor;
    const bool trial = purpose == AnalysisPurpose::kProposeEvent;
    if (in.ShortRange()) {
        a.DetectEvents(samples, in.spacing, in.rangeIndex, in.pulseWidthNs, in.wavelengthIndex, 0);
        TruncateAtFiberEnd(a, samples, in);
        return;
    }
    a.DetectEvents(samples, in.spacing, in.rangeIndex, in.pulseWidthNs, in.wavelengthIndex, trial ? 0 : 1);
    a.RefineEvents(samples, in.spacing, in.rangeIndex, in.pulseWidthNs);
    if (trial) {
        // The trial's detection writes no general-path candidate lists: the merge gets none rather
        // than what an earlier run (or nothing at all) left there. Its list is not used.
        a.reflectiveCount = a.weakCount = a.stepCount = 0;
        a.ghostFound = 0;
        TruncateAtFiberEnd(a, samples, in);
        MergeDetectionLists(a, samples, in);
        return;
    }
    MergeDetectionLists(a, samples, in);
    TruncateAtFiberEnd(a, samples, in);
    if (purpose == AnalysisPurpose::kAnalyse) CorrectLongPulseEvents(a, samples, in);
}

int MeasureFoundEvents(TraceSet& set, CAnalyse& a, const AnalysisInputs& in) {
    TraceRecord& slot = set.Current();
    const int status = a.SetLaunchReceiveFibers(in.launchSamples, in.receiveSamples);
    if (in.ShortRange()) {
        a.MeasureShortRangeEvents(slot.samples, in.spacing, 1.0f, a.AnalysisEventList, in.wavelengthIndex,
                                  in.rangeIndex, in.pulseWidthNs, slot);
    } else {
        a.MeasureEvents(slot.samples, in.spacing, 1.0f, a.AnalysisEventList, in.wavelengthIndex, in.rangeIndex,
                        in.pulseWidthNs, slot);
    }
    return status;
}

AnalysisOutcome RunAnalysis(TraceSet& set, CAnalyse& a, AnalysisPurpose purpose) {
    AnalysisOutcome outcome;
    if (set.traceCount == 0) return outcome;
    if (set.currentSlot >= set.traceCount) SelectSlot(set, 0);
    TraceRecord& slot = set.Current();
    slot.eventCount = 0;
    for (EventRecord& row : slot.events) {
        auto markers = row.markers;
        row = EventRecord{};
        row.markers = markers;
    }
    const AnalysisInputs in = PrepareAnalysisInputs(set);
    a.AnalysisEventList.fill(0);
    a.automaticMode = 1;
    FindEvents(set, a, in, purpose);
    outcome.ran = true;
    outcome.launchReceiveStatus = MeasureFoundEvents(set, a, in);
    return outcome;
}

int RunEventTrial(TraceSet& set, CAnalyse& a, const EventPositionList& entries) {
    const AnalysisInputs in = PrepareAnalysisInputs(set);
    FindEvents(set, a, in, AnalysisPurpose::kProposeEvent);
    a.AnalysisEventList = entries;
    a.automaticMode = 0;
    return MeasureFoundEvents(set, a, in);
}

}  // namespace lumetra
