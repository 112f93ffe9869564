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
    AnalysisInputs in =
        AcquisitionInputs(spacing, set.condition.rangeIndex, set.condition.pulseWidthNs, set.condition.wavelengthIndex);
    in.helixFactor = set.condition.helixFactor;
    in.launchSamples = FiberLengthSamples(set, set.Current().fiber.launchFiberTime, spacing);
    in.receiveSamples = FiberLengthSamples(set, set.Current().fiber.receiveFiberTime, spacing);
    in.thresholds = set.thresholds;
    // Another supplier's instrument states its fiber's backscatter coefficient; our own files carry
    // a fixed one.
    const uint16_t coefficient = set.Current().backscatterCoefficient;
    if (!set.ownSupplier && coefficient >= 600 && coefficient <= 900) in.backscatterDb = coefficient * 0.1;
    return in;
}

void FindEvents(const TraceSet& set, CAnalyse& a, const AnalysisInputs& in, AnalysisPurpose purpose) {
    a.Reset(in, set.Current().samples);
    const bool trial = purpose == AnalysisPurpose::kProposeEvent;
    if (in.ShortRange()) {
        a.DetectEvents(0);
        TruncateAtFiberEnd(a);
        return;
    }
    a.DetectEvents(trial ? 0 : 1);
    a.RefineEvents();
    if (trial) {
        // The trial's detection leaves no general-path candidate lists to merge. Its list is not used.
        TruncateAtFiberEnd(a);
        MergeDetectionLists(a);
        return;
    }
    MergeDetectionLists(a);
    TruncateAtFiberEnd(a);
    if (purpose == AnalysisPurpose::kAnalyse) CorrectLongPulseEvents(a);
}

int MeasureFoundEvents(TraceSet& set, CAnalyse& a, const AnalysisInputs& in) {
    TraceRecord& slot = set.Current();
    const int status = a.SetLaunchReceiveFibers(in.launchSamples, in.receiveSamples);
    if (in.ShortRange()) {
        a.MeasureShortRangeEvents(1.0f, a.AnalysisEventList, slot);
    } else {
        a.MeasureEvents(1.0f, a.AnalysisEventList, slot);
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
