// Device records built in code for the device file tests: points whose sample values are known
// integers, so that expected samples follow without the converter's arithmetic.
#pragma once

#include <cstdint>
#include <memory>

#include "files/devicerecord.h"

namespace lumetra::test {

inline constexpr float kFixtureSamplingHz = 1e8f;

// The sample value of point i in DeviceFixture records: a falling trace with a ripple.
uint16_t FixtureSampleAt(int i);

// A record of pointCount points at rangeM metres: point i is (FixtureSampleAt(i) + 0.5) / 1000 dB,
// 1550 nm, 100 ns, group index 1.4685, 2024-03-05 07:08:09, averaging 60 s, no events.
std::unique_ptr<DeviceRecord> DeviceFixture(int32_t pointCount, int32_t rangeM);

// Appends an event.
void AddFixtureEvent(DeviceRecord& record, int32_t position, int32_t type, float lossDb, float cumulativeDb);

}  // namespace lumetra::test
