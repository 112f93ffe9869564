// The refinement stage of the general path: prepares the working state the later stages read
// (long-baseline derivative and its classes, tail markers, end estimate) and builds
// AnalysisEventList from steep falling edges, small and strong reflections.
#include <algorithm>
#include <array>

#include "analysis/canalyse.h"
#include "analysis/refinement.h"
#include "analysis/samplewindows.h"
#include "analysis/stagemath.h"

namespace lumetra {

void CAnalyse::RefineEvents() {
    AnalysisEventList.fill(0);
    EndCandidateList.fill(0);

    refinement::PrepareWorkingState(*this);
    refinement::CollectCandidates(*this);
    refinement::TrimCandidates(*this);
    int floor = 0;
    NoiseFloorDeviation(floor);
    refinement::RefinePositions(*this);
    refinement::TrimFinalList(*this, floor);
}

namespace refinement {
namespace {

// The last sample, counted from index 16000 down, that lies more than h above the tail: the mean of
// the 9-point moving average over 15301..16000.
void EstimateFiberEnd(CAnalyse& a) {
    const SampleArray& s = a.samples;
    double sum = 0;
    for (int i = 15301; i <= 16000; ++i) sum += static_cast<uint16_t>(WindowSum(s, i - 4, 9) / 9);
    const auto tail = static_cast<uint16_t>(Trunc(sum / 700));
    const int h = a.Inputs().rangeIndex < 8 ? 6500 : 3000;
    a.endEstimate = 20;
    for (int d = 16000; d >= 21; --d) {
        if (s[d] - tail > h) {
            a.endEstimate = static_cast<uint16_t>(d);
            return;
        }
    }
}

int LargestFivePointMean(const SampleArray& s, int first, int last) {
    int largest = 0;
    for (int i = first; i <= last; i += 5) largest = std::max(largest, MeanOver(s, i - 2, i + 2));
    return largest;
}

int TailMaximum(const SampleArray& s) {
    return *std::max_element(s.begin() + 15600, s.begin() + 16300);
}

// noiseMax, scanLimit (where the smoothed trace first reaches the tail noise) and lastAboveNoise.
void MarkTailNoise(CAnalyse& a) {
    const SampleArray& s = a.samples;
    a.noiseMax = TailMaximum(s);
    const int before = LargestFivePointMean(s, 13000, 14295);
    const int after = LargestFivePointMean(s, 14300, 15595);
    if (static_cast<uint32_t>(before) < a.noiseMax || static_cast<uint32_t>(after) < a.noiseMax) {
        a.noiseMax = static_cast<uint32_t>(std::min(before, after));
    }

    a.scanLimit = 15500;
    int sum = static_cast<int>(WindowSum(s, 96, 9));  // the 9-point window around i, slid along
    for (int i = 100; i <= 15499; ++i) {
        if (static_cast<uint32_t>(sum / 9) <= a.noiseMax) {
            a.scanLimit = static_cast<uint16_t>(i);
            break;
        }
        sum += s[i + 5] - s[i - 4];
    }

    a.noiseMax = TailMaximum(s);
    a.lastAboveNoise = 105;
    // A sample lies above 1.3 x noiseMax exactly when it lies above that product's integer part.
    const auto above = static_cast<int>(1.3 * a.noiseMax);
    int found = 0;
    for (int i = 15700; i > 100; --i) {
        if (s[i] > above && ++found == 5) {
            a.lastAboveNoise = static_cast<uint16_t>(i + 5);
            break;
        }
    }
}

// Short settings (range index 2 or less, pulse 10 ns or less): reflections near the start show as
// runs of sharp single-sample rises; their feet go to EndCandidateList.
void FindStartReflections(CAnalyse& a) {
    const AnalysisInputs& in = a.Inputs();
    if (in.rangeIndex > 2 || in.pulseWidthNs > 10) return;
    const SampleArray& s = a.samples;
    EventListEditor candidates(a.EndCandidateList);
    const int end = std::min<int>(150, a.scanLimit);
    int rises = 0;
    for (int i = 20; i < end; ++i) {
        const int step = s[i + 1] - s[i];
        if (s[i] >= s[i + 1]) {
            rises = 0;
        } else if ((step > 200 && s[i + 1] < 6000) || (step > 100 && s[i + 1] >= 6000)) {
            ++rises;
        }
        if (rises > 4) {
            if (i > 15 && (s[i] > 6000 || s[i + 1] > 6000)) {
                AppendCapped(candidates, static_cast<uint16_t>(i - 3), kEventListCapacity);
                rises = 0;
            }
            i += 20;
        }
    }
}

// Value at place `rank` (0-based) of the sorted values.
template <size_t N>
int RankedValue(std::array<int, N> values, int rank) {
    std::nth_element(values.begin(), values.begin() + rank, values.end());
    return values[rank];
}

// Removes the derivative's baseline (the typical fiber decline over 80 samples) and scales it by 20.
void RemoveDerivativeBaseline(CAnalyse& a) {
    std::array<int, 10> blockValues{};
    for (int b = 0; b < 10; ++b) {
        std::array<int, 300> block{};
        std::copy_n(a.derivative.begin() + 1001 + 300 * b, 300, block.begin());
        blockValues[b] = RankedValue(block, 149);
    }
    a.derivativeBaseline = RankedValue(blockValues, 3);
    for (int i = 0; i <= 16000; ++i) a.derivative[i] = (a.derivative[i] - a.derivativeBaseline) * 20;
}

}  // namespace

// Classes of the scaled derivative: steep fall above t, steep rise below -t.
void ClassifySlopes(CAnalyse& a, int threshold) {
    a.slopeClass[0] = 0;
    for (int i = 1; i <= 16000; ++i) {
        const int d = a.derivative[i];
        a.slopeClass[i] = d > threshold ? kSteepFall : d + threshold < 0 ? kSteepRise : 0;
    }
}

void PrepareWorkingState(CAnalyse& a) {
    EstimateFiberEnd(a);
    MarkTailNoise(a);
    FindStartReflections(a);
    a.ComputeDerivative();
    RemoveDerivativeBaseline(a);
    const AnalysisInputs& in = a.Inputs();
    ClassifySlopes(a, Trunc(3200 * in.spacing * in.Typical()));
}

}  // namespace refinement
}  // namespace lumetra
