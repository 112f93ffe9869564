#include "analysis/canalyse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/samplewindows.h"

namespace lumetra {

CAnalyse::CAnalyse() = default;

CAnalyse::~CAnalyse() = default;

void CAnalyse::Reset(const AnalysisInputs& inputs, const SampleArray& traceSamples) {
    inputs_ = inputs;
    if (!(std::isfinite(inputs_.spacing) && inputs_.spacing > 0)) inputs_.spacing = 1.0;
    static_cast<DetectionResults&>(*this) = DetectionResults{};
    static_cast<EventListState&>(*this) = EventListState{};
    static_cast<RefinementResults&>(*this) = RefinementResults{};
    static_cast<MeasurementState&>(*this) = MeasurementState{};
    samples = traceSamples;
    FindSaturationLevel();
    automaticMode = 1;
    fit = LineFit{};
}

void CAnalyse::FindSaturationLevel() {
    saturationLevel = *std::max_element(samples.begin(), samples.begin() + 16000);
}

int CAnalyse::NoiseFloorDeviation(int& floor) const {
    struct Block {
        int first;  // first sample of the mean
        int start;  // first sample of the deviation
    };
    constexpr Block blocks[] = {{15381, 15380}, {14381, 14380}, {13381, 13380}};
    int start = blocks[0].start;
    floor = MeanFrom(samples, blocks[0].first, 1000);
    for (const Block& block : blocks) {
        const int mean = MeanFrom(samples, block.first, 1000);
        if (mean < floor) {
            floor = mean;
            start = block.start;
        }
    }
    int64_t deviation = 0;
    for (int i = 0; i < 1000; ++i) deviation += std::abs(samples[start + i] - floor);
    return static_cast<int>(deviation / 1000);
}

int CAnalyse::MedianOf(const int* values, int count) {
    count = std::min(count, 200);
    if (count <= 0) return 0;
    std::array<int, 200> copy{};
    std::copy(values, values + count, copy.begin());
    // The element a selection sort would put at count/2: the value of that rank in sorted order.
    std::nth_element(copy.begin(), copy.begin() + count / 2, copy.begin() + count);
    return copy[count / 2];
}

void CAnalyse::ComputeDerivative() {
    slopeClass.fill(0);
    // Samples 1..15999 are written below; the entries before and after them stay 0.
    derivative[0] = 0;
    std::fill(derivative.begin() + 16000, derivative.end(), 0);
    // The two 10-sample window sums slide along the trace one sample at a time. They are never
    // negative, so the unsigned division gives the same means with fewer instructions.
    auto near = static_cast<uint32_t>(WindowSum(samples, 1, 10));
    auto far = static_cast<uint32_t>(WindowSum(samples, 81, 10));
    for (int i = 1; i <= 15999; ++i) {
        derivative[i] = static_cast<int32_t>(near / 10) - static_cast<int32_t>(far / 10);
        near = near + samples[i + 10] - samples[i];
        far = far + samples[i + 90] - samples[i + 80];
    }
}

}  // namespace lumetra
