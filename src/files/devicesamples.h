// The 16,384 trace samples of a converted device file: the device points taken directly, doubled
// or halved by the point count and range, and the rest filled with synthetic noise.
#pragma once

#include <cstdint>
#include <span>

#include "files/devicerecord.h"
#include "model/traceset.h"

namespace lumetra {

// How the points of a device file become samples.
enum class DevicePath { kDirect, kDoubled, kHalved };

// A point count and range that convert, and how.
struct DeviceLayout {
    int32_t pointCount;
    int32_t rangeM;
    DevicePath path;
};

// Every layout that converts: 16,384 points at each range of the range table, 7,838 points at
// 1,000 m (doubled), and five long-range layouts (halved).
std::span<const DeviceLayout> DeviceLayouts();

// Sample spacing / point spacing of a path.
double SpacingFactorOf(DevicePath path);

struct DeviceSamples {
    DeviceResult result;
    int producedCount = 0;     // samples taken from the points; the rest up to 16,384 is noise
    double spacingFactor = 1;  // sample spacing / point spacing: 1, 1/2 (doubled) or 2 (halved)
    uint16_t noiseLevel = 0;   // 0.001 dB; 0 on the direct path, which needs no noise
};

// Fills samples from the record's points. Fails for a combination of point count and range that
// has no conversion.
DeviceSamples BuildDeviceSamples(const DeviceRecord& record, SampleArray& samples);

// The noise generator of the fill: SplitMix64, seeded from the record's contents, so that one
// device file always converts to the same bytes, on any machine.
class DeviceNoise {
public:
    explicit DeviceNoise(uint64_t seed) : state_(seed) {}
    uint64_t Next();

private:
    uint64_t state_;
};

// FNV-1a over the point count, the points and the acquisition settings of the record.
uint64_t DeviceNoiseSeed(const DeviceRecord& record);

}  // namespace lumetra
