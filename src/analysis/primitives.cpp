// The numeric primitives the detection and measurement stages share: line fit, section tests,
// section noise, level cap and the reflective-peak test.
#include <algorithm>
#include <cmath>

#include "analysis/canalyse.h"
#include "analysis/linefit.h"
#include "analysis/samplewindows.h"

namespace lumetra {

void CAnalyse::FitLine(int start, int end) {
    fit = lumetra::FitLine(samples, start, end, inputs_.spacing);
}

bool CAnalyse::IsStraightSection(int at, int from, double& attenuation) const {
    attenuation = 0;
    if (from < 0 || at < 0 || at < from || at >= kSamplesPerTrace) return false;
    const int diff = at - from;
    if (diff >= 1 && diff <= 3) {
        attenuation = (samples[from] - samples[at]) / (diff * inputs_.spacing);
    } else if (diff > 3) {
        const int s = diff / 4;
        int m[4];
        for (int b = 0; b < 4; ++b) m[b] = MeanFrom(samples, from + b * s, s);
        attenuation = (m[0] + m[1] - m[2] - m[3]) / 4 / (s * inputs_.spacing);
    }
    if (at <= 50 || diff <= 50) return false;

    const int w0 = at - diff * 2 / 3;
    const int h = diff / 2;
    const int saturated = static_cast<int>(std::count_if(samples.begin() + w0, samples.begin() + w0 + h,
                                                         [&](uint16_t v) { return v >= saturationLevel; }));
    if (saturated >= 4) return false;

    const double typ = inputs_.Typical();
    const int seg = h / 8;
    int m[8];
    for (int b = 0; b < 8; ++b) m[b] = MeanFrom(samples, w0 + b * seg, seg);
    attenuation = (m[0] - m[7]) / (7 * seg * inputs_.spacing);
    if (!(-0.5 * typ < attenuation && attenuation <= 1.5 * typ)) return false;
    for (int b = 2; b < 8; ++b) {
        const double t = (m[b - 2] - m[b]) / (2 * seg * inputs_.spacing);
        if (t > 5 * typ || t < -3 * typ) return false;
    }
    return true;
}

bool CAnalyse::IsUniformSection(int at, int from, double& attenuation) const {
    attenuation = 0;
    if (at < 0 || from < 0 || at < from || at >= kSamplesPerTrace) return false;
    const int n = at - from;
    const int d = inputs_.PulseSamples();
    const int r = 4 * d < n ? from + 2 * d : from + d + 1;
    const int len = at - r;
    if (len < d || len <= 5) return false;
    const int s = len / 6;
    int m[7];
    for (int b = 1; b <= 6; ++b) m[b] = MeanFrom(samples, r + (b - 1) * s, s);
    const double att = (m[1] + m[2] + m[3] - m[4] - m[5] - m[6]) / (9 * s * inputs_.spacing);
    attenuation = att;
    for (int b = 1; b <= 5; ++b) {
        const double t = (m[b] - m[b + 1]) / (s * inputs_.spacing);
        if (t > 1.3 * att || t < 0.7 * att) return false;
    }
    return true;
}

double CAnalyse::SectionNoise(int start, int end) const {
    double noise = 0;
    SectionNoises({&start, 1}, end - start, {&noise, 1});
    return noise;
}

void CAnalyse::SectionNoises(std::span<const int> starts, int length, std::span<double> noise) const {
    // The spans inside the trace; the others have no noise.
    std::array<int, kNoiseBatch> first{};
    std::array<int, kNoiseBatch> slot{};
    int count = 0;
    for (size_t j = 0; j < starts.size() && j < kNoiseBatch; ++j) {
        noise[j] = 0;
        const int start = starts[j];
        if (start >= 0 && length > 0 && start + length < kSamplesPerTrace) {
            first[count] = start;
            slot[count++] = static_cast<int>(j);
        }
    }
    // The line of typical slope from the first sample of a span, d samples on.
    const double slope = inputs_.SlopePerSample();
    const auto expected = [&](int j, int d) { return samples[first[j]] - d * slope; };
    std::array<double, kNoiseBatch> sum{};
    for (int d = 1; d <= length; ++d) {
        for (int j = 0; j < count; ++j) sum[j] += samples[first[j] + d] - expected(j, d);
    }
    std::array<double, kNoiseBatch> mean{};
    for (int j = 0; j < count; ++j) mean[j] = sum[j] / length;
    std::array<double, kNoiseBatch> deviation{};
    for (int d = 0; d <= length; ++d) {
        for (int j = 0; j < count; ++j) deviation[j] += std::fabs(samples[first[j] + d] - (expected(j, d) + mean[j]));
    }
    for (int j = 0; j < count; ++j) noise[slot[j]] = 3 * deviation[j] / length;
}

int CAnalyse::CapLevelBefore(int position, int level) const {
    if (position <= 79 || position >= 16201) return level;
    const int m0 = MeanOver(samples, position - 19, position);
    const int m1 = MeanOver(samples, position - 39, position - 20);
    const int m2 = MeanOver(samples, position - 59, position - 40);
    if (m0 < level && m1 < level && m2 < level) return std::max({m0, m1, m2});
    return level;
}

bool CAnalyse::IsReflectiveAt(int position) const {
    const int p = position;
    if (p < 5 || p > 16379) return false;
    int w = 32;
    if (p < 64) w = p / 2;
    if (kSamplesPerTrace - p < 128) w = (kSamplesPerTrace - p) / 4;
    int m[6];
    for (int b = 0; b < 6; ++b) m[b] = MeanFrom(samples, p - 2 * w + b * w, w);
    const int f = static_cast<int>(inputs_.SlopePerSample() * 32);
    const int base = std::min(m[0], m[1]);
    for (int b = 2; b < 6; ++b) {
        if (m[b] > base + 2000) return true;
    }
    for (int b = 2; b <= 3; ++b) {
        if (m[b] - m[b + 1] > 3 * f / 2 || m[b + 1] - m[b] > f / 2) return true;
    }
    return false;
}

}  // namespace lumetra
