/*
 * Turns a record's device points into the 16,384 samples of a trace. The point count and range
 * must match one entry of kLayouts. The entry's path decides how points map to samples: copied one
 * to one, doubled by inserting the mean of each neighbouring pair, or halved by keeping every
 * second point. Doubled and halved layouts leave the samples past producedCount to noise around a
 * level measured near the end of the points. DeviceNoise, seeded by DeviceNoiseSeed from the
 * record, makes that fill repeatable.
 */
#include "files/devicesamples.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/numeric.h"
#include "model/tables.h"
#include "text/format.h"

namespace lumetra {

namespace {

constexpr int kNoiseLevelCap = 40000;

// A level in dB as a sample in 0.001 dB. Levels below 0 dB or above 65.535 dB are clipped to the
// sample scale instead of wrapping around it.
uint16_t SampleOf(double levelDb) {
    // 30.5 dB gives 30500.
    return TruncateTo<uint16_t>(levelDb * 1000);
}

// Searched by exact point count and range; a pair missing here fails the conversion.
constexpr DeviceLayout kLayouts[] = {
    {16384, 500, DevicePath::kDirect},    {16384, 1000, DevicePath::kDirect},   {16384, 2000, DevicePath::kDirect},
    {16384, 4000, DevicePath::kDirect},   {16384, 8000, DevicePath::kDirect},   {16384, 16000, DevicePath::kDirect},
    {16384, 32000, DevicePath::kDirect},  {16384, 64000, DevicePath::kDirect},  {16384, 128000, DevicePath::kDirect},
    {16384, 256000, DevicePath::kDirect}, {7838, 1000, DevicePath::kDoubled},   {19594, 5000, DevicePath::kHalved},
    {19594, 10000, DevicePath::kHalved},  {29392, 30000, DevicePath::kHalved},  {29392, 60000, DevicePath::kHalved},
    {31000, 100000, DevicePath::kHalved}, {22044, 180000, DevicePath::kHalved},
};

const DeviceLayout* LayoutOf(const DeviceRecord& record) {
    for (const DeviceLayout& layout : kLayouts) {
        // The first exact match wins; no pair appears twice in the table.
        if (layout.pointCount == record.pointCount && layout.rangeM == record.rangeM) return &layout;
    }
    return nullptr;
}

std::string FormatUnsupported(const DeviceRecord& record) {
    return FormatText("%d points at a range of %d m have no conversion", record.pointCount, record.rangeM);
}

// The smallest integer mean of three windows of N/16 points that end 10 points before the last,
// capped at 40,000.
int NoiseLevelOf(const DeviceRecord& record) {
    const int n = record.pointCount;
    // With 19,594 points the width is 1,224 and the windows end at 19,584, 18,360 and 17,136,
    // covering points 15,912..19,583. Only doubled and halved layouts call this, and their
    // smallest count of 7,838 keeps the width at 489 and every index positive.
    const int width = n / 16;
    int level = kNoiseLevelCap;
    int end = n - 10;
    for (int window = 0; window < 3; ++window, end -= width) {
        int64_t sum = 0;
        for (int i = end - width; i < end; ++i) sum += SampleOf(record.points[i]);
        // Integer division floors each mean, and the minimum keeps the quietest of the three
        // windows.
        level = std::min<int>(level, static_cast<int>(sum / width));
    }
    return level;
}

}  // namespace

uint64_t DeviceNoise::Next() {
    // Each call advances the state by a fixed step and then scrambles a copy, so equal seeds give
    // equal sequences.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t DeviceNoiseSeed(const DeviceRecord& record) {
    uint64_t hash = 0xCBF29CE484222325ull;
    auto mix = [&hash](uint64_t value) {
        // Bytes are taken by shifts, least significant first, so the hash does not depend on the
        // host's byte order.
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (value >> (8 * byte)) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    };
    mix(static_cast<uint64_t>(record.pointCount));
    // The doubles' bit patterns over the N valid points only, so 0.0 and -0.0 hash differently.
    for (int i = 0; i < record.pointCount; ++i) mix(std::bit_cast<uint64_t>(record.points[i]));
    mix(static_cast<uint64_t>(record.rangeM));
    mix(static_cast<uint64_t>(record.pulseWidthNs));
    mix(static_cast<uint64_t>(record.wavelengthNm));
    return hash;
}

std::span<const DeviceLayout> DeviceLayouts() {
    return kLayouts;
}

double SpacingFactorOf(DevicePath path) {
    switch (path) {
    case DevicePath::kDoubled:
        return 0.5;
    case DevicePath::kHalved:
        return 2;
    case DevicePath::kDirect:
        break;
    }
    return 1;
}

DeviceSamples BuildDeviceSamples(const DeviceRecord& record, SampleArray& samples) {
    DeviceSamples out;
    const DeviceLayout* layout = LayoutOf(record);
    if (layout == nullptr) {
        out.result = DeviceResult::Failure(FormatUnsupported(record));
        return out;
    }
    const int n = record.pointCount;
    const auto& points = record.points;
    out.spacingFactor = SpacingFactorOf(layout->path);
    switch (layout->path) {
    case DevicePath::kDirect:
        for (int i = 0; i < n; ++i) samples[i] = SampleOf(points[i]);
        out.producedCount = n;
        return out;  // all 16,384 samples: no noise
    case DevicePath::kDoubled:
        // For i up to n - 2 this writes samples 0..2n - 3: each point followed by the mean of it
        // and the next.
        for (int i = 0; i + 1 < n; ++i) {
            samples[2 * i] = SampleOf(points[i]);
            samples[2 * i + 1] = SampleOf((points[i] + points[i + 1]) / 2);
        }
        // The last point has no next neighbour, so it fills both final samples: 7,838 points give
        // 15,676 samples, leaving 708 for noise.
        samples[2 * n - 2] = samples[2 * n - 1] = SampleOf(points[n - 1]);
        out.producedCount = 2 * n;
        break;
    case DevicePath::kHalved:
        // Even-indexed points only, so an odd count drops its last point; 19,594 points give 9,797
        // samples.
        for (int i = 0; i < n / 2; ++i) samples[i] = SampleOf(points[2 * i]);
        out.producedCount = n / 2;
        break;
    }
    const int noise = NoiseLevelOf(record);
    DeviceNoise generator(DeviceNoiseSeed(record));
    for (int i = out.producedCount; i < kSamplesPerTrace; ++i) {
        // r runs 0..99, so a sample runs from 0 at r = 0 up to 1.98 times the level: for level
        // 20000, r = 99 gives 20000 + 49 × 20000 / 50 = 39600.
        const int r = static_cast<int>(generator.Next() % 100);
        // Up to twice the level: clipped to the sample scale for a level above 32.767 dB.
        samples[i] = static_cast<uint16_t>(std::min(noise + (r - 50) * noise / 50, 65535));
    }
    // Fits 16 bits, since the level is capped at 40,000.
    out.noiseLevel = static_cast<uint16_t>(noise);
    return out;
}

}  // namespace lumetra
