// Event measurement of the short-range path (range index 0 with a 3 or 5 ns pulse): the plan of the
// general measurement without pruning, with the event kinds of the detection instead of reflective
// flags, fit windows scaled to the short pulse, and an attenuation kept near typical fiber.
#include <algorithm>
#include <cmath>

#include "analysis/canalyse.h"
#include "analysis/measurementrun.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra {
namespace {

using namespace measurement;

// Kinds 4 and 5 get their loss from the fit lines whatever the fits report, and they get no
// reflectance.
bool IsLossKind(int kind) {
    return kind == 4 || kind == 5;
}

// Rounds to 0.001 by adding 0.0005 and truncating toward zero, whatever the sign.
double RoundUp(double v) {
    // Example: 1.2345 gives 1234.5 + 0.5 = 1235, which is 1.235. The value -1.2345 gives -1234,
    // which is -1.234.
    return std::trunc(v * 1000 + 0.5) / 1000;
}

// Fills slot_'s event rows in list order from the measurement list stored on the analysis before
// construction. The previous row must already be complete when a row accumulates its loss.
class ShortRangeMeasurement : MeasurementRun {
public:
    ShortRangeMeasurement(CAnalyse& a, TraceRecord& slot, float scale) : MeasurementRun(a, slot, scale) {}

    // The reference level is set before any row is measured, because Accumulate measures each
    // row's level against it. An empty list gives zero events plus the start event.
    void Run() {
        saturationEnd_ = SaturationEnd(a_, window_);
        if (list_.Empty()) {
            slot_.eventCount = 0;
            a_.InsertStartEvent(window_, slot_);
            return;
        }
        reference_ = ReferenceLevel();
        running_ = reference_;
        slot_.eventCount = static_cast<uint16_t>(list_.Count());
        for (int k = 0; k < list_.Count(); ++k) MeasureRow(k);
        // Kinds 0, 1, 2, 3 and 9 are reflective and kind 5 is a rise. Every other kind is a fall,
        // including rows beyond the candidates.
        for (int k = 0; k < list_.Count(); ++k) {
            const int kind = Kind(k);
            const bool reflective = kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 9;
            slot_.events[k].type = reflective ? kEventReflect : kind == 5 ? kEventUp : kEventDown;
        }
        a_.InsertStartEvent(window_, slot_);
    }

private:
    // The detection's kind of row k; rows beyond the candidates count as loss events.
    int Kind(int k) const { return k < kCandidateCapacity ? a_.candidateKinds[k] : 4; }

    // Finds the last 5-sample window from 30 to 995 whose mean reaches 92% of saturation; x stays
    // 0 when none does. The flat fiber 150 samples past it gives the first reference. The first
    // event in list order (positions are 1-based, with pp = 0 for the first) whose section before
    // it is straight, or whose attenuation lies in (-0.5, 2) x typ at p >= 501, and that
    // extrapolates back, may lower that reference. It also marks the reference as set by an event.
    int ReferenceLevel() {
        const int high = Trunc(0.92 * a_.saturationLevel);
        int x = 0;
        for (int i = 30; i <= 995; i += 5) {
            if (MeanFrom(s_, i, 5) >= high) x = i;
        }
        int reference = ReferenceFromFlatFiber(a_, x + 150);
        for (int k = 1; k <= list_.Count(); ++k) {
            const int p = list_.Position(k);
            const int pp = k > 1 ? list_.Position(k - 1) : 0;
            double att = 0;
            const bool ok = a_.IsStraightSection(p, pp, att);
            int level = 0;
            if ((ok || (-0.5 * typ_ < att && att < 2 * typ_ && p >= 501)) && ExtrapolateBack(a_, p, pp, att, level)) {
                reference = std::min(reference, level);
                levelFromEvent_ = true;
                break;
            }
        }
        return reference;
    }

    // For the first row the fit runs from p / 3 to p. For later rows it starts past the previous
    // event by an amount that depends on the gap and ends 4 before p. Example: w = 10, pp = 100, p
    // = 125 gives 130 < 125 false and 120 < 125 true, so the fit runs from 110 to 121.
    void FitBefore(int k, int p, int pp, EventRecord& row) {
        const int w = window_;
        int first = 0;
        int last = p;
        if (k == 0) {
            first = p < 11 ? 0 : p / 3;
        } else {
            first = pp + 3 * w < p ? pp + 2 * w : pp + 2 * w < p ? pp + w : pp + w < p ? pp + w / 2 : pp + 4;
            if (first >= p - 4) first = p - 8;
            last = p - 4;
        }
        a_.FitLine(first, last);
        row.markers[0] = first;
        row.markers[1] = last;
    }

    // While no event has set the reference, the first attenuation within (0.5, 2) x typ gives the
    // loss as position x att, plus k - 0.5 for k > 0. It then moves the reference so that later
    // rows measure against it. Example of the fold: typ 0.35 gives typical 350, and att 0.8 gives
    // 800 % 350 = 100, so 0.02 + 0.3325 = 0.3525.
    void Accumulate(int k, int p, bool last, EventRecord& row) {
        const int level = (SampleAt(s_, p - 1) + s_[p]) / 2;
        double att = row.attenuation;
        if (0.5 * typ_ < att && att < 2 * typ_ && !levelFromEvent_) {
            row.cumulativeLoss = static_cast<float>(row.position * att + (k > 0 ? k - 0.5 : 0));
            reference_ = Trunc(row.cumulativeLoss * 1000) + level;
            levelFromEvent_ = true;
        } else {
            row.cumulativeLoss = static_cast<float>(scale_ * std::max(0.0, (reference_ - level) * 0.001));
        }
        const EventRecord* before = k > 0 ? &slot_.events[k - 1] : nullptr;
        const double sectionLoss = before ? row.cumulativeLoss - before->cumulativeLoss : row.cumulativeLoss;
        const double sectionKm = before ? static_cast<double>(row.position) - before->position : row.position;
        if (att < 0.5 * typ_ || att > 1.5 * typ_) {
            if (sectionKm > 0) att = sectionLoss / sectionKm;
            // Folds the value into typ x 0.95 +- typ / 5.
            const int milli = Trunc(att * 1000);
            const int typical = Trunc(typ_ * 1000);
            att = (typical != 0 ? milli % typical : 0) * 0.001 / 5 + 0.95 * typ_;
        }
        row.attenuation = static_cast<float>(att);
        row.cumulativeLoss = static_cast<float>(RoundedCumulative(slot_, k, last, sectionKm, RoundUp));
    }

    // Accumulate runs last: it reads the attenuation left in the row and the previous row's
    // cumulative loss.
    void MeasureRow(int k) {
        const RowPlace at = PlaceOf(k);
        const int p = at.p;
        const int kind = Kind(k);
        EventRecord& row = slot_.events[k];
        row.sampleIndex = static_cast<uint16_t>(p);
        row.position = static_cast<float>(p * sp_ * in_.helixFactor * 0.001);
        FitBefore(k, p, at.pp, row);
        const EventFits fits = FitAround(at, false, row);
        double loss = 0;
        // Without good fits, typical attenuation is used when the second fit failed and the next
        // point lies within 999 samples. Otherwise the second fit's attenuation is clamped to
        // [0.5, 2] x typ.
        if (IsLossKind(kind) || (fits.ok1 && fits.ok2)) {
            loss = LineLoss(at, fits, row);
        } else {
            const bool typical = !fits.ok2 && at.q - p <= 999;
            loss = LevelLoss(at, fits, typical ? typ_ : std::clamp(fits.att2, 0.5 * typ_, 2 * typ_));
        }
        FinishRow(row, at.last, loss, p, window_);

        row.reflectance = 0;
        if (!IsLossKind(kind)) {
            int peak = 0;
            int base = 65535;
            // Peak and base span p - 2 to half a window past p. Taking the smaller of base and
            // peak keeps base from exceeding peak.
            for (int j = p - 2; j <= p + window_ / 2 - 1; ++j) {
                peak = std::max(peak, SampleAt(s_, j));
                base = std::min(base, SampleAt(s_, j));
            }
            row.reflectance = static_cast<float>(
                ReflectanceFromPeak(peak, std::min(base, peak), in_.pulseWidthNs, in_.wavelengthIndex, 1));
        }
        Accumulate(k, p, at.last, row);
    }

    bool levelFromEvent_ = false;  // K: an event (or the first typical section) has set the reference
};

}  // namespace

// Only the position bits of entries 1 to kEventListCapacity are kept, and entry 0 is left as it
// is. The list is stored on the analysis before the run is built.
void CAnalyse::MeasureShortRangeEvents(float scale, const EventPositionList& list, TraceRecord& slot) {
    EventPositionList entries = list;
    for (int k = 1; k <= kEventListCapacity; ++k) entries[k] &= kPositionMask;
    measurement::StoreMeasurementList(*this, entries);
    ShortRangeMeasurement(*this, slot, scale).Run();
}

}  // namespace lumetra
