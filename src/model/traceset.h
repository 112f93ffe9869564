// The one model of the loaded measurements: up to four traces of one fiber with
// their events, fiber identification and the shared acquisition parameters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lumetra {

inline constexpr int kSlotCount = 4;
inline constexpr int kSamplesPerTrace = 16384;
inline constexpr int kEventsPerTrace = 200;
inline constexpr int kMarkersPerEvent = 5;

// Sample levels are unsigned 16-bit in 0.001 dB; larger means more returned power.
using SampleArray = std::array<uint16_t, kSamplesPerTrace>;

// Values of EventRecord::type. Any other value is shown as reflective.
enum EventType : uint16_t {
    kEventDown = 0,      // non-reflective loss
    kEventUp = 1,        // gain (negative loss)
    kEventReflect = 2,   // reflective
    kEventSplitter = 3,  // splitter
};

struct EventRecord {
    uint16_t sampleIndex = 0;
    uint16_t type = kEventDown;
    float position = 0;        // km from the front panel
    float attenuation = 0;     // dB/km of the section that ends at this event
    float loss = 0;            // dB, negative for a gain
    float reflectance = 0;     // dB, 0 for a non-reflective event
    float cumulativeLoss = 0;  // dB from the front panel up to and including this event
    std::array<int32_t, kMarkersPerEvent> markers{};
};

enum class LengthUnit : uint16_t { km = 0, kft = 1, mi = 2 };

// Texts are UTF-8 in memory; they are converted to the file code page only in files.
struct FiberInformation {
    std::string cableId;
    std::string fiberId;
    uint16_t fiberType = 652;
    std::string startLocation;
    std::string endLocation;
    std::string cableCode;
    std::string dataFlag = "BC";
    int32_t launchFiberTime = 0;       // 100 ps, to the end of the launch fiber
    int32_t launchFiberDistance = 0;   // 0.1 m
    int32_t receiveFiberTime = 0;      // 100 ps, to the start of the receive fiber
    int32_t receiveFiberDistance = 0;  // 0.1 m
    std::string operatorName;
    std::string comment;
    std::string user;        // not stored in files
    std::string deviceName;  // not stored in files
    std::string taskId;      // not stored in files
};

struct SupplierInfo {
    std::string supplierName;
    std::string mainframeId;
    std::string mainframeSerial;
    std::string moduleId;
    std::string moduleSerial;
    std::string softwareRevision;
    std::string other;
};

struct TestCondition {
    uint16_t wavelengthIndex = 6;
    uint16_t rangeIndex = 3;
    uint16_t pulseWidthNs = 50;
    uint16_t testMode = 2;  // 0 auto, 1 real-time, 2 averaging
    uint16_t autoTestTime = 5;
    uint16_t averageTestTime = 10;
    uint16_t resolutionMode = 0;  // 0 standard, 1 high resolution, 2 fast
    LengthUnit lengthUnit = LengthUnit::km;
    double helixFactor = 1.0;
    double sampleSpacing = 0;    // metres per sample of the current trace
    uint16_t abDisplayMode = 0;  // 0 average loss, 1 event loss, 2 return loss
    uint16_t auxMode = 2;
};

struct AnalysisThresholds {
    float lossDb = 0.1f;
    float returnLossDb = 40.0f;
    float endLossDb = 10.0f;
};

// What the checksum stored in a slot's file said about its bytes: the CRC-16 of the file matched,
// did not match, was stored as 0, or the file has none (legacy containers, slots not from a file).
enum class ChecksumState : uint8_t { kAbsent, kValid, kInvalid, kZero };

struct TraceRecord {
    // On a cache line of its own: the vector loops that fill and read it then never split a store.
    alignas(64) SampleArray samples{};
    int16_t wavelengthIndex = 0;
    uint32_t groupIndex = 146800;         // index x 100,000
    double sampleSpacing = 0;             // metres per sample, meaningful when the set is sorLoaded
    uint16_t backscatterCoefficient = 0;  // 0.1 dB, for a 1 ns pulse, as the file stores it; 0 unknown
    bool hasKeyEvents = false;
    uint16_t eventCount = 0;
    std::array<EventRecord, kEventsPerTrace> events{};
    FiberInformation fiber;
    int64_t acquiredAt = 0;  // seconds since 1970-01-01 00:00 UTC
    std::string fileName;
    std::string folder;
    std::string fileTimeText;
    ChecksumState checksum = ChecksumState::kAbsent;
    int32_t reservedTime = 0;      // 100 ps
    int32_t reservedDistance = 0;  // 0.1 m
    int16_t reservedWord1 = 0;
    int16_t reservedWord2 = 0;
};

// Group index per wavelength index, initially 1.46 except 1.468 at 1550 nm.
using GroupIndexTable = std::array<float, 12>;
GroupIndexTable InitialGroupIndexTable();

// About 140 KB: owners keep it on the heap (std::make_unique<TraceSet>()).
struct TraceSet {
    uint16_t traceCount = 0;
    uint16_t currentSlot = 0;
    std::array<TraceRecord, kSlotCount> slots{};
    bool sorLoaded = false;
    bool ownSupplier = false;  // the file last loaded was written by this program's own brand
    SupplierInfo supplier;
    TestCondition condition;
    AnalysisThresholds thresholds;
    uint16_t markerA = 0;
    uint16_t markerB = 0;
    double launchFiberKm = 0;
    double receiveFiberKm = 0;
    GroupIndexTable groupIndexTable = InitialGroupIndexTable();

    TraceRecord& Current() { return slots[currentSlot]; }
    const TraceRecord& Current() const { return slots[currentSlot]; }
};

}  // namespace lumetra
