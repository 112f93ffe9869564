#include "devicefixture.h"

#include <tuple>

namespace lumetra::test {

uint16_t FixtureSampleAt(int i) {
    // Even values: the mean of two neighbours is never a whole sample, so its truncation is exact.
    return static_cast<uint16_t>(2 * (20000 - i / 2 + i % 7));
}

std::unique_ptr<DeviceRecord> DeviceFixture(int32_t pointCount, int32_t rangeM) {
    auto record = std::make_unique<DeviceRecord>();
    record->pointCount = pointCount;
    for (int i = 0; i < pointCount && i < kMaxDevicePoints; ++i) record->points[i] = (FixtureSampleAt(i) + 0.5) / 1000;
    record->rangeM = rangeM;
    record->pulseWidthNs = 100;
    record->wavelengthNm = 1550;
    record->groupIndex = 1.4685f;
    record->averagingTimeS = 60;
    record->measurementMode = 1;
    std::tie(record->year, record->month, record->day, record->hour, record->minute, record->second) =
        std::tuple(2024, 3, 5, 7, 8, 9);
    record->samplingFrequencyHz = kFixtureSamplingHz;
    return record;
}

void AddFixtureEvent(DeviceRecord& record, int32_t position, int32_t type, float lossDb, float cumulativeDb) {
    const int e = record.eventCount++;
    record.eventPositions[e] = position;
    record.eventTypes[e] = type;
    record.eventReflectances[e] = type == 2 ? 0.0f : -45.25f;
    record.eventLosses[e] = lossDb;
    record.eventAttenuations[e] = 0.1875f;
    record.eventCumulativeLosses[e] = cumulativeDb;
}

}  // namespace lumetra::test
