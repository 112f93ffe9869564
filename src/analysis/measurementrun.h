// The state of one run of a measurement stage and the steps both paths take for each event.
#pragma once

#include "analysis/canalyse.h"
#include "analysis/eventlist.h"
#include "analysis/measurement.h"
#include "model/traceset.h"

namespace lumetra::measurement {

// Where row k lies: its event P, the previous event Pp (0 for the first row) and the next event Q
// (P + 500 after the last row, 16379 near the trace end).
struct RowPlace {
    int k = 0;
    int p = 0;
    int pp = 0;
    int q = 0;
    bool last = false;
};

// The lines fitted around an event and the section tests before (1) and after (2) it.
struct EventFits {
    LineFit before;
    LineFit after;
    bool ok1 = false;
    bool ok2 = false;
    double att1 = 0;
    double att2 = 0;
};

// Stores the list a measurement stage measures in the analysis object (copied first, as callers pass
// the object's own list) and the event window W of the run.
void StoreMeasurementList(CAnalyse& a, const EventPositionList& list);

class MeasurementRun {
protected:
    MeasurementRun(CAnalyse& a, TraceRecord& slot, float scale);

    RowPlace PlaceOf(int k) const;
    // After the fit before the event: its attenuation into the row, the straight test before, the
    // refit, the fit after (reflectiveRule: 2W clear of the event) and the straight test after.
    EventFits FitAround(const RowPlace& at, bool reflectiveRule, EventRecord& row);
    // The two-line loss; the running level follows the level after the event.
    double LineLoss(const RowPlace& at, const EventFits& fits, EventRecord& row);
    // The level method: the level before the event against the level after it, extrapolated back with
    // `attenuation`; a negative loss counts as 0 unless the section after is straight.
    double LevelLoss(const RowPlace& at, const EventFits& fits, double attenuation);

    CAnalyse& a_;
    const AnalysisInputs& in_;
    const SampleArray& s_;
    TraceRecord& slot_;
    EventListEditor list_;
    const float scale_;
    const double typ_;
    const double sp_;
    int window_ = 0;         // W
    int saturationEnd_ = 0;  // S
    int reference_ = 0;      // L0: level of the backscatter at index 0
    int running_ = 0;        // R: expected level just after the event last measured
};

}  // namespace lumetra::measurement
