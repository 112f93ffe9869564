// Event measurement of the short-range path (range index 0 with a 3 or 5 ns pulse): the plan of the
// general measurement without pruning, with the event kinds of the detection instead of reflective
// flags, fit windows scaled to the short pulse, and an attenuation kept near typical fiber.
#include <algorithm>
#include <cmath>

#include "analysis/canalyse.h"
#include "analysis/measurement.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra {
namespace {

using namespace measurement;

bool IsLossKind(int kind) {
    return kind == 4 || kind == 5;
}

// Rounds to 0.001 by adding 0.0005 and truncating toward zero, whatever the sign.
double RoundUp(double v) {
    return std::trunc(v * 1000 + 0.5) / 1000;
}

class ShortRangeMeasurement {
public:
    ShortRangeMeasurement(CAnalyse& a, TraceRecord& slot, float scale)
        : a_(a), s_(a.samples), slot_(slot), list_(a), scale_(scale), typ_(a.Typical()), sp_(a.sampleSpacing) {}

    void Run() {
        window_ = a_.eventWindow;
        a_.FindSaturationLevel();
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

    double LevelLoss(int k, int p, int pp, int q, bool ok1, bool ok2, double att1, double att2) {
        running_ = LevelBeforeReflection(a_, slot_, list_, k, p, pp, ok1, att1, running_, reference_);
        const double att = !ok2 && q - p <= 999 ? typ_ : std::clamp(att2, 0.5 * typ_, 2 * typ_);
        const int after = MeanOver(s_, q - 9, q) + Trunc(att * sp_ * (q - p));
        double loss = (running_ - after) * 0.001;
        if (ok2 || loss >= 0) {
            running_ = after;
        } else {
            loss = 0;
        }
        return loss;
    }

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

    void MeasureRow(int k) {
        const int entry = k + 1;
        const bool last = entry == list_.Count();
        const int p = list_.Position(entry);
        const int pp = k > 0 ? list_.Position(k) : 0;
        const int q = last ? (p >= 15884 ? 16379 : p + 500) : list_.Position(entry + 1);
        const int kind = Kind(k);

        EventRecord& row = slot_.events[k];
        row.sampleIndex = static_cast<uint16_t>(p);
        row.position = static_cast<float>(p * sp_ * a_.helixFactor * 0.001);
        FitBefore(k, p, pp, row);
        row.attenuation = static_cast<float>(std::fabs(a_.fitSlope * scale_));
        double att1 = 0;
        const bool ok1 = a_.IsStraightSection(p, pp, att1);
        const LineFit before = RefitSteepBefore(a_, p, row);
        const LineFit after = FitAfter(a_, p, q, window_, false, row);
        double att2 = 0;
        const bool ok2 = a_.IsStraightSection(q, p, att2);

        double loss = 0;
        if (IsLossKind(kind) || (ok1 && ok2)) {
            loss = TwoLineLoss(a_, p, pp, before, after, ok1 && ok2, row);
            running_ = RunningLevelAfterLoss(a_, k, p, pp, q, loss, att1, att2, reference_);
        } else {
            loss = LevelLoss(k, p, pp, q, ok1, ok2, att1, att2);
        }
        FinishRow(row, last, loss, p, window_);

        row.reflectance = 0;
        if (!IsLossKind(kind)) {
            int peak = 0;
            int base = 65535;
            for (int j = p - 2; j <= p + window_ / 2 - 1; ++j) {
                peak = std::max(peak, SampleAt(s_, j));
                base = std::min(base, SampleAt(s_, j));
            }
            row.reflectance = static_cast<float>(
                ReflectanceFromPeak(peak, std::min(base, peak), a_.pulseWidthNs, a_.wavelengthIndex, 1));
        }
        Accumulate(k, p, last, row);
    }

    CAnalyse& a_;
    const SampleArray& s_;
    TraceRecord& slot_;
    EventListEditor list_;
    const float scale_;
    const double typ_;
    const double sp_;
    int window_ = 0;
    int saturationEnd_ = 0;
    int reference_ = 0;
    int running_ = 0;
    bool levelFromEvent_ = false;  // K: an event (or the first typical section) has set the reference
};

}  // namespace

void CAnalyse::MeasureShortRangeEvents(const SampleArray& traceSamples, double spacing, float scale,
                                       const EventPositionList& list, int16_t wavelength, int16_t range,
                                       int16_t pulseNs, TraceRecord& slot) {
    EventPositionList entries = list;  // callers pass the object's own list
    for (int k = 1; k <= kEventListCapacity; ++k) entries[k] &= kPositionMask;
    samples = traceSamples;
    sampleSpacing = spacing;
    AnalysisEventList = entries;
    wavelengthIndex = wavelength;
    rangeIndex = range;
    pulseWidthNs = pulseNs;
    eventWindow = measurement::EventWindow(pulseNs, spacing, range);
    ShortRangeMeasurement(*this, slot, scale).Run();
}

}  // namespace lumetra
