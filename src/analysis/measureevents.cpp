// Event measurement of the general path: for each entry of AnalysisEventList, the loss from lines
// fitted before and after it (or from levels around reflections), the reflectance from the peak
// height, the section attenuation and the cumulative loss; in automatic mode, entries that do not
// stand up to measurement are removed. The result becomes the current slot's event rows.
#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/canalyse.h"
#include "analysis/measurementrun.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra {
namespace {

using namespace measurement;

class GeneralMeasurement : MeasurementRun {
public:
    GeneralMeasurement(CAnalyse& a, TraceRecord& slot, float scale) : MeasurementRun(a, slot, scale) {}

    void Run() {
        saturationEnd_ = SaturationEnd(a_, window_);
        if (!list_.Empty()) {
            reference_ = ReferenceLevel();
            running_ = reference_;
            for (int k = 0; k < list_.Count();) {
                const Outcome outcome = MeasureRow(k);
                if (outcome == Outcome::kEmptied) break;
                k = outcome == Outcome::kMeasured ? k + 1 : std::max(k - 1, 0);
            }
            for (int k = 0; k < list_.Count(); ++k) {
                EventRecord& row = slot_.events[k];
                row.type = list_.Reflective(k + 1) ? kEventReflect : row.loss < 0 ? kEventUp : kEventDown;
            }
        }
        slot_.eventCount = static_cast<uint16_t>(list_.Count());
        a_.InsertStartEvent(window_, slot_);
    }

private:
    enum class Outcome { kMeasured, kDeleted, kEmptied };

    double Distance(int p) const { return p * sp_ * in_.helixFactor; }

    // The level at index 0 of the backscatter, from the first clean fiber after the launch peak,
    // lowered by the first event before which the fiber is straight.
    int ReferenceLevel() const {
        const int sat = a_.saturationLevel;
        int i = 0;
        while (i < 500 && MeanFrom(s_, i, 3) < Trunc(0.95 * sat)) i += 3;
        int x = 0;
        for (; i < 1000; i += 5) {
            if (MeanFrom(s_, i, 5) <= Trunc(0.97 * sat)) {
                x = i;
                break;
            }
        }
        static constexpr int kOffsets[] = {40, 50};
        x += in_.rangeIndex >= 0 && in_.rangeIndex < 2 ? kOffsets[in_.rangeIndex] : 30;
        int reference = ReferenceFromFlatFiber(a_, x);

        for (int k = 1; k <= list_.Count(); ++k) {
            const int p = list_.Position(k);
            const int pp = k > 1 ? list_.Position(k - 1) : 0;
            double att = 0;
            const bool ok = a_.IsStraightSection(p, pp, att);
            if (ok || (-0.5 * typ_ < att && att < 2 * typ_ && p >= 501)) {
                int level = 0;
                if (!ExtrapolateBack(a_, p, pp, att, level)) continue;
                reference = std::min(reference, level);
                return reference;
            }
            const int q = in_.rangeIndex == 0 ? 8 : in_.rangeIndex == 1 ? 4 : in_.rangeIndex == 2 ? 2 : 1;
            if (20 * q >= p) continue;
            const int m0 = MeanTo(s_, p, q);
            bool steady = true;
            for (int j = 1; j <= 19 && steady; ++j) {
                steady = std::abs(MeanTo(s_, p - j * q, q) - m0) <= Trunc(j * 1.2 * q * sp_ * typ_) + 300;
            }
            if (steady) return m0 + Trunc(typ_ * sp_ * (p - q / 2));
        }
        return reference;
    }

    // Is the gap between the events one uniform slope (the later event is no event of its own).
    bool UniformGap(int pp, int p, double gapM) const {
        const auto gap = static_cast<float>(gapM);
        const auto times = [&](double n) { return static_cast<float>(n * sp_); };
        const int q = gap < times(10) ? 4 : gap < times(20) ? 6 : gap < times(30) ? 8 : gap < times(40) ? 10 : 12;
        int n = (p - pp) / q;
        if (n < 2) n = 3;
        std::array<int, 32> m{};
        n = std::min<int>(n, m.size());
        for (int b = 0; b < n; ++b) m[b] = MeanFrom(s_, pp + b * q, q);
        const int t = (m[n - 1] - m[0]) / (n - 1);
        for (int b = 1; b <= n - 2; ++b) {
            const int delta = m[b] - m[b - 1];
            if (t >= 1 && (delta < 0.5 * t || delta > 2 * t)) return false;
            if (t < 0 && (delta > 0.5 * t || delta < 2 * t)) return false;
        }
        return true;
    }

    bool PrunedBeforeMeasurement(int k, int p, int pp, bool reflective) const {
        const double d = Distance(p);
        const double end = Distance(a_.endEstimate);
        const bool shortSettings = in_.rangeIndex == 0 || (in_.rangeIndex < 4 && in_.pulseWidthNs <= 10);
        if (d > end + (shortSettings ? 10 : 200)) return true;
        if (k == 0) return false;
        const double gap = d - Distance(pp);
        return gap < 8 * sp_ || (gap < 100 * sp_ && UniformGap(pp, p, gap)) ||
               (list_.Reflective(k) && !reflective && gap < 0.18 * in_.pulseWidthNs);
    }

    // Fit range before the event: after the saturation for the first event, otherwise from the end
    // of the previous event's slope (or reflection) to 10 samples before the event.
    void FitBefore(int k, int p, int pp, EventRecord& row) {
        const int s = saturationEnd_;
        int first = 0;
        int last = p < 11 ? p : p - 10;
        if (k == 0) {
            if (p < 11) {
                first = p;
                last = s + 20;
            } else if (s < p && p - s >= 3501) {
                first = p - 3500;
            } else if (s + 250 < p - 10) {
                first = s + 250;
            } else {
                first = s + 100;
                if (first == last) {
                    last = p - 5;
                } else if (last < first) {
                    if (last < 11) {
                        std::swap(first, last);
                    } else {
                        first = p - 20;
                    }
                }
            }
        } else {
            const int end = p < 21 ? p : p - 20;
            if (!list_.Reflective(k)) {
                first = pp;
                while (first < end && a_.slopeClass[first] != 0) ++first;
                first += 10;
            } else {
                first = std::clamp(pp + 2 * window_, 0, kSamplesPerTrace - 1);
                while (first < end && a_.derivative[first] >= 500) ++first;
                if (end < pp + 2 * window_ && p > 10) first = p - 10;
            }
            if (first >= p - 15 && p >= 16) first = p - 15;
            if (first > p) first = p < 16 ? 0 : p - 15;
        }
        a_.FitLine(first, last);
        row.markers[0] = first;
        row.markers[1] = last;
    }

    // The attenuation that extrapolates the level after a reflective event back to it.
    double ExtrapolationAfter(const RowPlace& at, const EventFits& fits) const {
        if (fits.ok2 && !at.last) return fits.att2;
        if (!fits.ok2 && at.q - at.p < 1000) return typ_;
        if (fits.att2 > 2 * typ_) return 2 * typ_;
        if (fits.att2 < 0.5 * typ_) return 0.5 * typ_;
        return fits.att2;
    }

    // The stepped-drop test of a noisy non-reflective event: the fall over it is no more than the
    // fiber's decline plus the loss threshold somewhere around it.
    bool SteppedDrop(int p) const {
        const int w = in_.PulseSamples();
        int e = Trunc(w * sp_ * typ_ + 0.5);
        if (!(4 * w < p && p + 4 * w < kSamplesPerTrace)) return false;
        int m[8];
        for (int b = 0; b < 8; ++b) m[b] = MeanFrom(s_, p + (b - 4) * w, w);
        if (e / 2 < m[0] - m[1] && m[0] - m[1] < 6 * e / 5) e = (m[0] - m[2]) / 2;
        const int threshold = Trunc(in_.thresholds.lossDb * 1000);
        for (int b = 0; b <= 2; ++b) {
            for (int c = 5; c <= 7; ++c) {
                if (m[b] - m[c] - e * (c - b) < threshold) return true;
            }
        }
        return false;
    }

    bool PrunedAfterMeasurement(int p, bool reflective, double loss) const {
        double noise = p >= 101 ? a_.SectionNoise(p - 100, p) : 0;
        if (noise > 100 && p >= 301) {
            noise = std::min({noise, a_.SectionNoise(p - 200, p - 100), a_.SectionNoise(p - 300, p - 200)});
        }
        if (noise > typ_ * 60 / 0.3 && !reflective && SteppedDrop(p)) return true;
        if (!reflective && std::fabs(loss) <= in_.thresholds.lossDb) return true;
        return (std::fabs(loss) > 2 || p < 180) && Distance(p) < 20 && in_.pulseWidthNs >= 11;
    }

    // Cumulative loss and section attenuation of row k.
    void Accumulate(int k, int p, bool last, EventRecord& row) {
        const double d = Distance(p);
        double c = 0;
        if (k == 0) {
            c = row.attenuation * d * 0.001;
            firstCumulative_ = c;
        } else {
            const int level = (SampleAt(s_, p - 1) + s_[p]) / 2;
            const int p0 = list_.Position(1);
            const int reference = saturationEnd_ >= p0 ? MeanOver(s_, saturationEnd_ + 40, saturationEnd_ + 44)
                                                       : MeanOver(s_, p0 - 1, p0 + 1);
            c = firstCumulative_ + std::abs(reference - level) * 0.001;
        }
        const bool unmeasured = (in_.rangeIndex < 4 && in_.pulseWidthNs < 81 && p < saturationEnd_) || d < 50 || c == 0;
        row.cumulativeLoss = unmeasured ? 0.0f : static_cast<float>(scale_ * c);

        const EventRecord* before = k > 0 ? &slot_.events[k - 1] : nullptr;
        const double sectionLoss =
            before ? row.cumulativeLoss - before->cumulativeLoss - row.loss : static_cast<double>(row.cumulativeLoss);
        const double sectionKm = before ? static_cast<double>(row.position) - before->position : row.position;
        double att = row.attenuation;
        if (((att < 0.7 * typ_ || att > 1.3 * typ_) && sectionKm < in_.pulseWidthNs / 10.0 / 1000 + 0.1) ||
            att > 20 * typ_) {
            if (sectionKm > 0 && -1 < sectionLoss / sectionKm && sectionLoss / sectionKm < 5) {
                att = sectionLoss / sectionKm;
            }
            if (att > 3 * typ_ || att < 0.6 * typ_ || att < 0 || (in_.rangeIndex < 2 && att > 1.5 * typ_)) {
                att = typ_ + 0.3 * std::fabs(att - Trunc(att / typ_) * typ_);
            }
        }
        row.attenuation = static_cast<float>(att);
        row.cumulativeLoss = static_cast<float>(RoundedCumulative(slot_, k, last, sectionKm, RoundToThousandth));
    }

    Outcome Delete(int k) {
        ShiftRowsDown(slot_, k, list_.Count());
        list_.Remove(k + 1);
        return Outcome::kDeleted;
    }

    Outcome MeasureRow(int k) {
        const RowPlace at = PlaceOf(k);
        const int p = at.p;
        const bool reflective = list_.Reflective(k + 1);
        const bool prunable = a_.automaticMode == 1 && !list_.Fixed(k + 1);
        if (prunable && PrunedBeforeMeasurement(k, p, at.pp, reflective)) return Delete(k);

        EventRecord& row = slot_.events[k];
        row.sampleIndex = static_cast<uint16_t>(p);
        row.position = static_cast<float>(Distance(p) * 0.001);
        FitBefore(k, p, at.pp, row);
        if (k == 0 && std::fabs(a_.fit.slope) > 5 && Distance(p) > 800 && a_.automaticMode == 1 && !list_.Fixed(1) &&
            s_[p] < 8000) {
            list_.SetCount(0);
            return Outcome::kEmptied;
        }
        EventFits fits = FitAround(at, reflective, row);
        if (double uniform = 0; !fits.ok2 && a_.IsUniformSection(at.q, p, uniform)) {
            fits.ok2 = true;
            fits.att2 = uniform;
        }
        const double loss = !reflective || (fits.ok1 && fits.ok2) ? LineLoss(at, fits, row)
                                                                  : LevelLoss(at, fits, ExtrapolationAfter(at, fits));
        if (prunable && PrunedAfterMeasurement(p, reflective, loss)) return Delete(k);

        FinishRow(row, at.last, loss, p, window_);
        row.reflectance = 0;
        if (reflective) {
            int peak = s_[p];
            for (int j = std::max(p - 2, 0); j <= p + window_ / 2 - 1 && j < kSamplesPerTrace; ++j) {
                peak = std::max<int>(peak, s_[j]);
            }
            row.reflectance =
                static_cast<float>(ReflectanceFromPeak(peak, s_[p], in_.pulseWidthNs, in_.wavelengthIndex, 0));
        }
        Accumulate(k, p, at.last, row);
        return Outcome::kMeasured;
    }

    double firstCumulative_ = 0;  // C0: level-based cumulative loss of the first row
};

}  // namespace

void CAnalyse::MeasureEvents(float scale, const EventPositionList& list, TraceRecord& slot) {
    measurement::StoreMeasurementList(*this, list);
    // The general measurement reads a wavelength index outside 0..11 as 1310 nm, its typical
    // attenuation included; the next Reset restores the run's inputs.
    if (inputs_.wavelengthIndex < 0 || inputs_.wavelengthIndex > 11) inputs_.wavelengthIndex = 1;
    GeneralMeasurement(*this, slot, scale).Run();
}

}  // namespace lumetra
