// Correcting the analysis of one trace by hand: adding an event at a marker (with values proposed by
// a trial measurement), deleting the event of a table row and rewriting the event of a table row.
// The operations change only the slot's event rows; the event dialog's values come in and go out as
// EventDialogData. Messages are returned as texts of all languages; the caller shows them.
#pragma once

#include <optional>

#include "editing/eventdialogdata.h"
#include "model/traceset.h"
#include "text/language.h"

namespace lumetra {

class CAnalyse;

// An event closer than this many samples to an existing one is refused.
inline constexpr int kMinEventGapSamples = 10;

// Where an event at sample p goes among the slot's rows: the first row whose sample index lies
// above p, or the row count. Empty when p lies strictly within kMinEventGapSamples of a row.
std::optional<int> InsertPositionOf(const TraceRecord& slot, int p);

// The event of an event-table row (row 2e is event e, row 2e + 1 the section after it): a section
// row gives the event after it while marker B is active and the event before it while A is.
int EventOfRow(int row, int activeMarker);

// True when row is one of the 2n - 1 rows of n events.
bool IsTableRow(int row, int eventCount);

// The remembered table row after an edit: kept when it is still a row, otherwise 0.
int KeptTableRow(int row, int eventCount);

// Cumulative losses from the front panel, row by row: the previous row's cumulative loss plus the
// section's attenuation times its length plus the event's loss; the last row adds no event loss.
void RecomputeCumulativeLoss(TraceRecord& slot);

// What the add command proposes for an event at the active marker.
struct EventProposal {
    const TriText* refusal = nullptr;                 // set when nothing can be added: too many events or too close
    bool launchReceiveFailed = false;                 // the trial could not place the launch/receive fibers
    EventDialogData dialog;                           // add mode: insert position, distance, unit, type 2, trial values
    std::array<int32_t, kMarkersPerEvent> markers{};  // the trial's measurement markers of the new event
};

// The proposal for an event at markerSample (below 0 taken as 0, beyond the trace as 8192) on the
// current slot: the detection and measurement stages run once with pruning off on the slot's
// sample indices with the new one inserted, and the trial row of the new event gives the values.
// The slot's rows are left exactly as they were.
EventProposal ProposeEvent(TraceSet& set, CAnalyse& analyse, int32_t markerSample);

// Inserts the accepted event of an add-mode dialog into the slot at the insert position of its
// sample index (distance in km over spacingM). False, changing nothing, when the slot is full or
// the position is too close to an event (the dialog refuses both first).
bool InsertEvent(TraceRecord& slot, const EventDialogData& accepted, double spacingM,
                 const std::array<int32_t, kMarkersPerEvent>& markers);

// Deletes the event of table row `row`, recomputing the cumulative losses. Returns the message to
// show when there is no event, the row is not a row of the table or its event is the start event
// (the origin of the numbering and the link loss); nullptr when it deleted.
const TriText* DeleteEvent(TraceRecord& slot, int row, int activeMarker);

// The modify command's dialog data for table row `row`, or the message when there is no event or
// no row.
struct ModifyStart {
    const TriText* refusal = nullptr;
    EventDialogData dialog;
};
ModifyStart PrepareModify(const TraceRecord& slot, int row, int activeMarker, LengthUnit unit);

// Writes the accepted modify-mode dialog values into the slot's row; the rows are not re-sorted
// (the dialog keeps the distance between the neighbours).
void ApplyModify(TraceRecord& slot, const EventDialogData& accepted, double spacingM);

}  // namespace lumetra
