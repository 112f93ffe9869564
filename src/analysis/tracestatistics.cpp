// Trace statistics of a detection run: level, pulse window, noise floor, the scan end where the
// fiber's backscatter ends, the scan start past the launch dead zone and the minimum event distance.
#include <algorithm>

#include "analysis/detection.h"
#include "analysis/samplewindows.h"

namespace lumetra::detection {
namespace {

// Below 30 ns the window is a fixed 6 / spacing, rounded: spacing 0.5 gives 12.5, truncated to 12.
// Longer pulses scale the pulse length by 2, 1.2, 1.1 or 1.
int PulseWindow(const AnalysisInputs& in) {
    const int pulseNs = in.pulseWidthNs;
    const double spacing = in.spacing;
    const int w = in.PulseLengthSamples();
    if (pulseNs < 30) return Trunc(6 / spacing + 0.5);
    if (pulseNs < 200) return 2 * w;
    if (pulseNs < 1000) return Trunc(w * 1.2);
    if (pulseNs < 3000) return Trunc(w * 1.1);
    return w;
}

// A larger noise deviation means a larger margin above the noise floor before the trace counts as
// fiber.
int EndMargin(int noiseDeviation) {
    if (noiseDeviation < 200) return 2000;
    if (noiseDeviation < 500) return 2500;
    if (noiseDeviation < 1000) return 3000;
    if (noiseDeviation < 1500) return 3500;
    return 4000;
}

// Mean decline per 1000 samples of the trailing blocks that hardly decline (the noise tail).
int FarEndDeclineRate(const SampleArray& s, double sigma) {
    int block[16];
    for (int k = 0; k < 16; ++k) block[k] = MeanFrom(s, 1000 * k, 1000);
    const int limit = Trunc(1000 * sigma * 0.6);
    int k = 14;
    int sum = 0;
    for (; k >= 0; --k) {
        const int decline = block[k] - block[k + 1];
        if (decline > limit && decline > 600) break;
        sum += decline;
    }
    const int skipped = 14 - k;
    return skipped > 0 ? std::max(sum, 0) / skipped : 0;
}

// First estimate of the scan end: coarse, refined, medium and fine passes from the far end.
int FirstScanEndEstimate(const SampleArray& s, const TraceStatistics& st, int rate) {
    // The threshold is the noise floor plus the margin at sample 16200, and it grows by rate per
    // 1000 samples toward the start.
    const auto t = [&](int i) { return st.noiseFloor + st.endMargin + (16200 - i) * rate / 1000; };
    const int high = 3 * st.traceMax / 4;

    int i = 16200;
    for (; i > 1000; i -= 30) {
        const int a = MeanTo(s, i, 40);
        const int b = MeanTo(s, i - 20, 40);
        if (a > t(i) + 2000 || (a > t(i) && b > t(i)) || a > high) break;
    }
    // Means of 20 windows of 30 samples, centred from 15 samples ahead of i backwards, set a local
    // mean. The end moves back one window per round until a window rises 500 above that mean, or
    // the next two both stay within 1000 below it.
    if (i > 1000) {
        int c[20];
        int sum = 0;
        for (int m = 0; m < 20; ++m) sum += c[m] = MeanTo(s, i + 15 - 30 * m, 30);
        const int mean = sum / 20;
        int end = i;
        for (int m = 1; m <= 17; ++m) {
            if (c[m] > mean + 500) break;
            if (c[m + 1] > mean - 1000 && c[m + 2] > mean - 1000) break;
            end = i - 30 * m;
        }
        i = end;
    }
    // These passes refine the end with 20-sample windows and then single samples, stopping at the
    // first level above the threshold. Each pass stops at 1000.
    for (; i > 1000; i -= 20) {
        const int a = MeanTo(s, i, 20);
        if (a > t(i) + 2000 || a > high) break;
    }
    for (; i > 1000; --i) {
        const int a = SampleAt(s, i);
        const int b = SampleAt(s, i - 1);
        if (a > t(i) + 2000 || (a > t(i) && b > t(i)) || a > high) break;
    }
    return i;
}

double MinimumEventDistance(int range, int wavelength, int pulseNs) {
    switch (range) {
    case 0:
        return wavelength == 10 || wavelength == 11 ? 2.0 : 0.8;
    case 1:
        return 2.0;
    case 2:
    case 3:
        return 8.0;
    case 4:
        return 10.0;
    case 5:
        return 20.0;
    case 6:
    case 7:
        return pulseNs == 1000 ? 50.0 : pulseNs < 1000 ? 24.0 : 200.0;
    case 8:
        if (pulseNs == 1000) return 24.0;
        if (pulseNs == 5000) return 200.0;
        return pulseNs == 10000 || pulseNs == 20000 ? 400.0 : 30.0;
    case 9:
        if (pulseNs == 1000) return 36.0;
        if (pulseNs == 5000) return 360.0;
        return pulseNs == 10000 || pulseNs == 20000 ? 600.0 : 36.0;
    default:
        return 1.0;
    }
}

// First index past the launch peak and the dead zone behind it.
int ScanStart(const SampleArray& s, int range, int traceMax) {
    if (range < 2) return 30;
    const int limit = range <= 5 ? 150 : 50;
    const int peakAt = static_cast<int>(std::max_element(s.begin(), s.begin() + limit) - s.begin());
    const int peak = s[peakAt];
    int k = 0;
    while (k < peakAt && s[k] <= Trunc(0.95 * peak)) ++k;
    while (k < limit && s[k] >= Trunc(0.9 * peak)) ++k;
    if (k <= 32) return k;
    int i = 2;
    for (; i < k; i += 10) {
        const int m0 = MeanFrom(s, i, 10);
        const int m1 = MeanFrom(s, i + 10, 10);
        const int m2 = MeanFrom(s, i + 20, 10);
        if (m1 + 2000 <= m0) break;
        if (std::abs(m0 - m1) < 200 && std::abs(m1 - m2) < 200 && std::abs(m0 - m2) < 200) break;
    }
    while (i < limit && s[i] >= Trunc(0.95 * traceMax)) ++i;
    return i;
}

}  // namespace

TraceStatistics MeasureTraceStatistics(const CAnalyse& a) {
    const SampleArray& s = a.samples;
    const AnalysisInputs& in = a.Inputs();
    TraceStatistics st;
    st.sigma = in.SlopePerSample();
    st.traceMax = *std::max_element(s.begin(), s.begin() + 16300);
    st.pulseWindow = PulseWindow(in);
    // The noise floor comes first: the end margin and the scan end estimate both build on it.
    st.noiseDeviation = a.NoiseFloorDeviation(st.noiseFloor);
    st.endMargin = EndMargin(st.noiseDeviation);

    const int estimate = FirstScanEndEstimate(s, st, FarEndDeclineRate(s, st.sigma));
    if (in.rangeIndex < 2) {
        st.scanEnd = ShortRangeScanEnd(a, st, estimate);
        // On short ranges the slope end is the scan end itself.
        st.slopeEnd = st.scanEnd;
    } else {
        st.scanEnd = LongRangeScanEnd(a, st, estimate);
    }

    st.minEventDistanceM = MinimumEventDistance(in.rangeIndex, in.wavelengthIndex, in.pulseWidthNs);
    st.scanStart = std::max(ScanStart(s, in.rangeIndex, st.traceMax), kScanWindow);
    return st;
}

}  // namespace lumetra::detection
