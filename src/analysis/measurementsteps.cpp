// Steps shared by both measurement stages: the event window, the saturation end, the reference level,
// the fits around an event, the two-line loss and the levels around reflections.
#include <algorithm>
#include <cmath>

#include "analysis/measurement.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra::measurement {

namespace {

// Factor of the pulse-width base per pulse bucket (rows) and range index 0-4, 5, 6, 7, 8, 9, 10+.
constexpr double kWindowFactors[9][7] = {
    {50, 200, 35, 25, 7, 4, 2},                  // below 21 ns
    {25, 100, 28, 12, 4, 2, 1},                  // 21-50 ns
    {14, 13, 13, 9, 7, 4, 1},                    // 51-200 ns
    {7, 7, 10, 8, 4, 2, 1},                      // 201-400 ns
    {4, 5, 5, 7, 7, 4, 1},                       // 401-800 ns
    {1.8, 4, 3, 4, 7, 4, 1.1},                   // 801-1600 ns
    {1.3, 1.3, 1.3, 2, 2, 2, 2},                 // 1601-3200 ns (range 11 and above: 1)
    {2.6, 2.6, 2.6, 2.6, 2.6, 3, 2},             // 3201-6400 ns (range 11 and above: 1)
    {1.15, 1.15, 1.15, 1.15, 1.15, 1.15, 1.15},  // above 6400 ns
};

int PulseBucket(int ns) {
    static constexpr int kUpper[] = {20, 50, 200, 400, 800, 1600, 3200, 6400};
    int bucket = 0;
    while (bucket < 8 && ns > kUpper[bucket]) ++bucket;
    return bucket;
}

}  // namespace

int16_t EventWindow(int pulseNs, double spacing, int rangeIndex) {
    const int ns = rangeIndex >= 9 && pulseNs >= 1280 ? 1280 : pulseNs;
    const int base = std::max(1, Trunc(ns / (10 * spacing)));
    const int bucket = PulseBucket(ns);
    const int column = rangeIndex <= 4 ? 0 : std::min(rangeIndex, 10) - 4;
    double factor = kWindowFactors[bucket][column];
    if (rangeIndex >= 11 && (bucket == 6 || bucket == 7)) factor = 1;
    return static_cast<int16_t>(Trunc(base * factor));
}

int SaturationEnd(const CAnalyse& a, int window) {
    int i = std::max(window, 0);
    while (i <= 10000 && a.samples[i] >= a.saturationLevel) ++i;
    return std::min(i + 100, 16000);
}

int ReferenceFromFlatFiber(const CAnalyse& a, int x) {
    const SampleArray& s = a.samples;
    const double st = a.Inputs().SlopePerSample();
    const AnalysisInputs& in = a.Inputs();
    const int flat = Trunc(in.spacing * 1.5 * 32 * in.Typical());
    while (x < 10000 && MeanOver(s, x - 16, x + 15) - MeanOver(s, x + 16, x + 47) > flat) x += 32;
    int level = MeanFrom(s, x, 20);
    x += 10;
    if (x > 100) {
        for (int p = 0; p <= 4; ++p) {
            const int m = MeanTo(s, x - 20 * p, 20);
            if (m < level) {
                level = m;
                x = x - 20 * p - 10;
            }
        }
    }
    return level + Trunc(x * st);
}

bool ExtrapolateBack(const CAnalyse& a, int p, int pp, double attenuation, int& level) {
    const int gap = p - pp;
    if (gap < 21) return false;
    const int width = std::max(1, gap < 41 ? gap / 2 : 40);
    level = MeanTo(a.samples, p, width) + Trunc(attenuation * a.Inputs().spacing * (p + width / 2));
    return true;
}

LineFit RefitSteepBefore(CAnalyse& a, int p, EventRecord& row) {
    LineFit fit = a.fit;
    if (std::fabs(a.fit.slope) > 2.5 && p >= 51) {
        a.FitLine(p - 50, p);
        if (std::fabs(a.fit.slope) < 2.5) {
            fit = a.fit;
            row.markers[0] = p - 50;
            row.markers[1] = p;
        }
    }
    return fit;
}

LineFit FitAfter(CAnalyse& a, int p, int q, int window, bool reflectiveRule, EventRecord& row) {
    const int g = q - p;
    const int clear = reflectiveRule ? 2 * window : window;
    const int last = q - g / 5;
    const int first = 3 * g / 5 < clear ? p + 3 * g / 5 : std::max(p + g / 5, p + clear);
    a.FitLine(first, last);
    row.markers[2] = first;
    row.markers[3] = last;
    if (std::fabs(a.fit.slope) > 2.5) {
        if (q >= 51) {
            a.FitLine(q - 50, q - 5);
            row.markers[2] = q - 50;
            row.markers[3] = q - 5;
        }
        if (std::fabs(a.fit.slope) > 2.5 && q >= 11 && first + 20 < q) {
            a.FitLine(first, q - 10);
            row.markers[2] = first;
            row.markers[3] = q - 10;
        }
    }
    row.markers[4] = p;
    return a.fit;
}

double TwoLineLoss(const CAnalyse& a, int p, int pp, LineFit before, LineFit after, bool bothStraight,
                   EventRecord& row) {
    const double sp = a.Inputs().spacing;
    const double typ = a.Inputs().Typical();
    // The fits hold floats; the loss is worked out in double.
    const double slopeBefore = before.slope;
    const double slopeAfter = after.slope;
    const double interceptBefore = before.intercept;
    const double interceptAfter = after.intercept;
    double loss = ((slopeBefore - slopeAfter) * p * sp + (interceptBefore - interceptAfter)) * 0.001;
    if (bothStraight || !(std::fabs(slopeBefore) > 2 * typ || std::fabs(slopeAfter) > 2 * typ ||
                          std::fabs(slopeBefore - slopeAfter) > 0.4 * typ))
        return loss;
    int m0 = row.markers[0];
    const int m1 = row.markers[1];
    const int m2 = row.markers[2];
    const int m3 = row.markers[3];
    if (m1 < m0 + 30 && pp + 30 < m1) {
        m0 = m1 - 30;
        row.markers[0] = m0;
    }
    if (m0 + 2 < m1 && m2 + 2 < m3 && m0 >= 1 && m1 < 16000 && m2 >= 1 && m3 < 16000) {
        const int first = std::max(m0, m1 - 300);
        const int last = std::min(m3, m2 + 300);
        const int levelBefore = MeanOver(a.samples, first, m1 - 1);
        const int levelAfter = MeanOver(a.samples, m2, last - 1);
        const int distance = (m2 + last) / 2 - (first + m1) / 2;
        loss = ((levelBefore - levelAfter) - distance * sp * typ) * 0.001;
    }
    return loss;
}

int RunningLevelAfterLoss(const CAnalyse& a, int k, int p, int pp, int q, double loss, double att1, double att2,
                          int reference) {
    const double sp = a.Inputs().spacing;
    const int after = MeanOver(a.samples, q - 9, q);
    const int running = Trunc(after + (q - p) * sp * att2);
    if (reference >= running) return running;
    if (k > 0) return running - Trunc(loss * 1000) - Trunc((p - pp) * sp * att1);
    return a.CapLevelBefore(p, reference - Trunc(loss * 1000) - Trunc(p * sp * att1));
}

int LevelBeforeReflection(const CAnalyse& a, const TraceRecord& slot, const EventListEditor& list, int k, int p, int pp,
                          bool ok1, double att1, int running, int reference) {
    const SampleArray& s = a.samples;
    const double sp = a.Inputs().spacing;
    const double typ = a.Inputs().Typical();
    const bool typicalSection = 0.5 * typ < att1 && att1 < 1.5 * typ;
    if (ok1) return MeanOver(s, p - 9, p);
    if (k == 0) {
        const int level = typicalSection ? reference - Trunc(p * sp * att1) : reference - Trunc(p * sp * typ);
        return a.CapLevelBefore(p, level);
    }
    if (typicalSection) return running - Trunc((p - pp) * sp * att1);
    // Back over the rows without loss to the last event that changed the level.
    int j = k;
    while (j > 0 && slot.events[j - 1].loss == 0) --j;
    const int e = list.Position(j + 1);
    if (MeanOver(s, e - 2, e) + 2000 < MeanOver(s, e - 9, e - 7)) return s[e];
    return MeanOver(s, e - 9, e);
}

void FinishRow(EventRecord& row, bool last, double loss, int p, int window) {
    if (!last) {
        row.loss = static_cast<float>(loss);
        return;
    }
    row.loss = 0;
    row.markers[2] = std::min(p + window, kSamplesPerTrace - 1);
    row.markers[3] = std::min(p + 2 * window, kSamplesPerTrace - 1);
    row.markers[4] = p;
}

double ReflectanceFromPeak(int peak, int base, int pulseNs, int wavelengthIndex, double minimumX) {
    return ReflectanceFromPeakWith(BackscatterConstant(wavelengthIndex), peak, base, pulseNs, minimumX);
}

double ReflectanceFromPeakWith(double backscatterDb, int peak, int base, int pulseNs, double minimumX) {
    const double x = std::pow(10.0, (peak - base) * 0.0002) - 1;
    const double peakTerm = x > minimumX ? 10 * std::log10(x) : 0;
    return backscatterDb - 10 * std::log10(std::max(pulseNs, 1)) - peakTerm;
}

void ShiftRowsDown(TraceRecord& slot, int k, int count) {
    const int end = std::min(count, kEventsPerTrace);
    if (k + 1 < end) std::copy(slot.events.begin() + k + 1, slot.events.begin() + end, slot.events.begin() + k);
}

}  // namespace lumetra::measurement
