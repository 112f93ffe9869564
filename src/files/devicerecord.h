// The instrument's own trace file (".otdr"): white-space separated decimal numbers, held in memory
// as a DeviceRecord. The record is large (its layout matches the instrument's, 264,632 bytes):
// owners allocate it once per conversion run and reuse it for every file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lumetra {

inline constexpr int kMaxDevicePoints = 32768;
inline constexpr int kMaxDeviceEvents = 100;

struct DeviceRecord {
    int32_t pointCount = 0;                         // N, 1..32,768
    std::array<double, kMaxDevicePoints> points{};  // dB per point, larger = more power; [0, N) valid
    int32_t rangeM = 0;                             // 400..500,000
    int32_t pulseWidthNs = 0;                       // 1..50,000
    int32_t wavelengthNm = 0;                       // 800..1700
    float groupIndex = 0;                           // 1.2..1.8 after reading
    float averagingTimeS = 0;                       // 1..1000 after reading
    int32_t automaticFlag = 0;                      // 1 = automatic test
    int32_t measurementMode = 0;                    // 1 = averaging, 2 = real time
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::array<float, 5> unusedValues{};                          // read and not used
    int32_t eventCount = 0;                                       // M, 0..100
    std::array<int32_t, kMaxDeviceEvents> eventPositions{};       // device point index
    std::array<int32_t, kMaxDeviceEvents> eventTypes{};           // 2 = non-reflective, else reflective
    std::array<float, kMaxDeviceEvents> eventReflectances{};      // dB
    std::array<float, kMaxDeviceEvents> eventLosses{};            // dB
    std::array<float, kMaxDeviceEvents> eventAttenuations{};      // dB/km
    std::array<float, kMaxDeviceEvents> eventCumulativeLosses{};  // dB
    float samplingFrequencyHz = 0;                                // points per second
};

// What a read or a conversion says: success, or the reason it failed (for a terminal or a log).
struct DeviceResult {
    bool ok = true;
    std::string reason;
    static DeviceResult Failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace lumetra
