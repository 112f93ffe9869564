/*
 * Edits a trace's event rows by hand and relies on the rows being in ascending sample order.
 * InsertPositionOf locates a new row and enforces the minimum gap, and EventOfRow maps table rows
 * to events. ProposeEvent runs a trial analysis on the slot to fill the add dialog, then restores
 * the rows. InsertEvent, DeleteEvent and ApplyModify change the rows, and each ends with
 * RecomputeCumulativeLoss so the link losses stay consistent.
 */
#include "editing/eventediting.h"

#include <algorithm>

#include "analysis/analysisdriver.h"
#include "analysis/canalyse.h"
#include "analysis/eventtable.h"
#include "model/conversions.h"
#include "text/editingtexts.h"
#include "view/traceview.h"

namespace lumetra {

namespace {

int CountOf(const TraceRecord& slot) {
    // The stored count is capped at the size of the row array, so a larger count never indexes
    // past the array.
    return std::min<int>(slot.eventCount, kEventsPerTrace);
}

// The values of an event row that the dialog shows and writes.
EventDialogData DialogDataOf(const EventRecord& row, int index, EventDialogMode mode, LengthUnit unit) {
    EventDialogData data;
    data.mode = mode;
    data.index = index;
    data.type = EventTypeItem(row.type);
    data.distanceKm = row.position;
    data.unit = unit;
    data.attenuation = row.attenuation;
    data.loss = row.loss;
    data.reflectance = row.reflectance;
    data.linkLoss = row.cumulativeLoss;
    return data;
}

// The row's sample index, type, position and values from accepted dialog data.
void WriteRow(EventRecord& row, const EventDialogData& accepted, int sampleIndex, double spacingM) {
    row.sampleIndex = static_cast<uint16_t>(sampleIndex);
    row.type = static_cast<uint16_t>(EventTypeItem(accepted.type));
    row.position = static_cast<float>(sampleIndex * spacingM * 0.001);
    row.attenuation = accepted.attenuation;
    row.loss = accepted.loss;
    row.reflectance = accepted.reflectance;
    row.cumulativeLoss = accepted.linkLoss;
}

// The sample index of a distance in km, rounded, within the trace.
int SampleOfKm(double km, double spacingM) {
    // Rounded to the nearest sample and clamped to the trace: at 2 m spacing, 1.0013 km gives
    // sample 501 and a negative distance gives 0.
    return std::clamp(static_cast<int>(km * 1000 / spacingM + 0.5), 0, kSamplesPerTrace - 1);
}

}  // namespace

std::optional<int> InsertPositionOf(const TraceRecord& slot, int p) {
    const int count = CountOf(slot);
    for (int e = 0; e < count; ++e) {
        const int s = slot.events[e].sampleIndex;
        // Rows are scanned in ascending order. Example with rows at samples 100 and 500 and a gap
        // of 10: p 105 is refused, p 110 is not strictly within the gap and goes to 1, and p 600
        // goes to 2, the count.
        if (p > s - kMinEventGapSamples && p < s + kMinEventGapSamples) return std::nullopt;
        if (p < s) return e;
    }
    return count;
}

int EventOfRow(int row, int activeMarker) {
    if (row % 2 == 0) return row / 2;
    // Row 3 gives event 2 with marker B active and event 1 with any other marker; the even row 4
    // is event 2 either way.
    return activeMarker == kMarkerB ? (row + 1) / 2 : (row - 1) / 2;
}

bool IsTableRow(int row, int eventCount) {
    // n events have 2n - 1 rows: 3 events give rows 0..4, and no events give no rows.
    return row >= 0 && row < 2 * eventCount - 1;
}

int KeptTableRow(int row, int eventCount) {
    return IsTableRow(row, eventCount) ? row : 0;
}

void RecomputeCumulativeLoss(TraceRecord& slot) {
    const int count = CountOf(slot);
    float previous = 0;
    float previousPosition = 0;
    for (int k = 0; k < count; ++k) {
        EventRecord& row = slot.events[k];
        const double length = static_cast<double>(row.position) - previousPosition;
        double sum = static_cast<double>(previous) + static_cast<double>(row.attenuation) * length;
        // Example: a row at 0 km with loss 0.3 and a row at 2 km with attenuation 0.2 dB/km give
        // 0.3 and 0.3 + 0.4 = 0.7; the last row's own loss is not added.
        if (k != count - 1) sum += row.loss;
        row.cumulativeLoss = static_cast<float>(sum);
        previous = row.cumulativeLoss;
        previousPosition = row.position;
    }
}

EventProposal ProposeEvent(TraceSet& set, CAnalyse& analyse, int32_t markerSample) {
    EventProposal proposal;
    TraceRecord& slot = set.Current();
    const int count = CountOf(slot);
    if (count >= kEventsPerTrace) {
        proposal.refusal = &texts::kTooManyEvents;
        return proposal;
    }
    int p = markerSample;
    if (p < 0) p = 0;
    // A marker beyond the last sample is moved to the middle of the trace.
    if (p > kSamplesPerTrace - 1) p = kSamplesPerTrace / 2;
    const std::optional<int> insertAt = InsertPositionOf(slot, p);
    if (!insertAt) {
        proposal.refusal = &texts::kEventTooClose;
        return proposal;
    }
    const int i = *insertAt;
    const double spacingM = CurrentSpacing(set);

    // The trial measures the kept sample indices with p inserted and writes the slot's rows; the
    // kept rows go back afterwards, so only the proposal comes out of it.
    const auto kept = slot.events;
    const uint16_t keptCount = slot.eventCount;
    EventPositionList entries{};
    entries[0] = static_cast<uint16_t>(count + 1);
    // entries[0] is the new count, followed by the sample indices in order with p at the insert
    // position: rows at s0 and s1 with i equal to 1 give {3, s0, p, s1}.
    for (int e = 0, k = 1; e <= count; ++e, ++k) {
        if (e == i) entries[k++] = static_cast<uint16_t>(p);
        if (e < count) entries[k] = kept[e].sampleIndex & kPositionMask;
    }
    proposal.launchReceiveFailed = RunEventTrial(set, analyse, entries) < 0;

    // The trial row is read before the kept rows are restored; afterwards slot.events[i] is the
    // old row again.
    const EventRecord& trial = slot.events[i];
    proposal.dialog = DialogDataOf(trial, i, EventDialogMode::kAdd, set.condition.lengthUnit);
    proposal.dialog.type = kEventReflect;
    // The proposed distance is the exact distance of sample p rather than the trial row's
    // position, and the type is always reflective.
    proposal.dialog.distanceKm = static_cast<float>(p * spacingM / 1000);
    proposal.markers = trial.markers;
    slot.events = kept;
    slot.eventCount = keptCount;
    return proposal;
}

bool InsertEvent(TraceRecord& slot, const EventDialogData& accepted, double spacingM,
                 const std::array<int32_t, kMarkersPerEvent>& markers) {
    const int count = CountOf(slot);
    if (count >= kEventsPerTrace) return false;
    const int p = SampleOfKm(accepted.distanceKm, spacingM);
    const std::optional<int> insertAt = InsertPositionOf(slot, p);
    if (!insertAt) return false;
    const int j = *insertAt;
    // Shifts rows j..count-1 up by one; there is room because count is below kEventsPerTrace.
    std::move_backward(slot.events.begin() + j, slot.events.begin() + count, slot.events.begin() + count + 1);
    EventRecord& row = slot.events[j];
    row = EventRecord{};
    // The position comes from the rounded sample, so the stored distance snaps to the sample grid.
    WriteRow(row, accepted, p, spacingM);
    row.markers = markers;
    slot.eventCount = static_cast<uint16_t>(count + 1);
    // The rows after it carry the new event's loss, as a save and a reload would show them.
    RecomputeCumulativeLoss(slot);
    return true;
}

const TriText* DeleteEvent(TraceRecord& slot, int row, int activeMarker) {
    const int count = CountOf(slot);
    if (count == 0) return &texts::kDeleteNoEvents;
    if (!IsTableRow(row, count)) return &texts::kDeleteNoRow;
    const int e = EventOfRow(row, activeMarker);
    if (IsStartEvent(slot, e)) return &texts::kDeleteStartEvent;
    // Rows after e move down by one and the freed last row is cleared, so no stale row lies beyond
    // the new count.
    std::move(slot.events.begin() + e + 1, slot.events.begin() + count, slot.events.begin() + e);
    slot.events[count - 1] = EventRecord{};
    slot.eventCount = static_cast<uint16_t>(count - 1);
    RecomputeCumulativeLoss(slot);
    return nullptr;
}

ModifyStart PrepareModify(const TraceRecord& slot, int row, int activeMarker, LengthUnit unit) {
    ModifyStart start;
    const int count = CountOf(slot);
    if (count == 0) {
        start.refusal = &texts::kModifyNoEvents;
    } else if (!IsTableRow(row, count)) {
        start.refusal = &texts::kModifyNoRow;
    } else {
        const int e = EventOfRow(row, activeMarker);
        start.dialog = DialogDataOf(slot.events[e], e, EventDialogMode::kModify, unit);
    }
    return start;
}

void ApplyModify(TraceRecord& slot, const EventDialogData& accepted, double spacingM) {
    // An index outside the rows is ignored. As in InsertEvent, the sample is recomputed from the
    // distance.
    if (accepted.index < 0 || accepted.index >= CountOf(slot)) return;
    WriteRow(slot.events[accepted.index], accepted, SampleOfKm(accepted.distanceKm, spacingM), spacingM);
    RecomputeCumulativeLoss(slot);
}

}  // namespace lumetra
