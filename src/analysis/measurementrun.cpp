#include "analysis/measurementrun.h"

#include <cmath>

#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::measurement {

void StoreMeasurementList(CAnalyse& a, const EventPositionList& list) {
    const EventPositionList entries = list;
    a.AnalysisEventList = entries;
    const AnalysisInputs& in = a.Inputs();
    a.eventWindow = EventWindow(in.pulseWidthNs, in.spacing, in.rangeIndex);
}

MeasurementRun::MeasurementRun(CAnalyse& a, TraceRecord& slot, float scale)
    : a_(a),
      in_(a.Inputs()),
      s_(a.samples),
      slot_(slot),
      list_(a),
      scale_(scale),
      typ_(in_.Typical()),
      sp_(in_.spacing),
      window_(a.eventWindow) {}

RowPlace MeasurementRun::PlaceOf(int k) const {
    RowPlace at;
    at.k = k;
    at.last = k + 1 == list_.Count();
    at.p = list_.Position(k + 1);
    at.pp = k > 0 ? list_.Position(k) : 0;
    at.q = at.last ? (at.p >= 15884 ? 16379 : at.p + 500) : list_.Position(k + 2);
    return at;
}

EventFits MeasurementRun::FitAround(const RowPlace& at, bool reflectiveRule, EventRecord& row) {
    EventFits fits;
    row.attenuation = static_cast<float>(std::fabs(a_.fit.slope * scale_));
    fits.ok1 = a_.IsStraightSection(at.p, at.pp, fits.att1);
    fits.before = RefitSteepBefore(a_, at.p, row);
    fits.after = FitAfter(a_, at.p, at.q, window_, reflectiveRule, row);
    fits.ok2 = a_.IsStraightSection(at.q, at.p, fits.att2);
    return fits;
}

double MeasurementRun::LineLoss(const RowPlace& at, const EventFits& fits, EventRecord& row) {
    const double loss = TwoLineLoss(a_, at.p, at.pp, fits.before, fits.after, fits.ok1 && fits.ok2, row);
    running_ = RunningLevelAfterLoss(a_, at.k, at.p, at.pp, at.q, loss, fits.att1, fits.att2, reference_);
    return loss;
}

double MeasurementRun::LevelLoss(const RowPlace& at, const EventFits& fits, double attenuation) {
    running_ = LevelBeforeReflection(a_, slot_, list_, at.k, at.p, at.pp, fits.ok1, fits.att1, running_, reference_);
    const int after = MeanOver(s_, at.q - 9, at.q) + Trunc(attenuation * sp_ * (at.q - at.p));
    double loss = (running_ - after) * 0.001;
    if (fits.ok2 || loss >= 0) {
        running_ = after;
    } else {
        loss = 0;
    }
    return loss;
}

}  // namespace lumetra::measurement
