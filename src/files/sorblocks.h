// The blocks of an SR-4731 file as the program holds them: the fields of issue 2, of which an issue-1
// file leaves those it lacks at their defaults. Texts are UTF-8, converted from the file code page
// when read and back when written.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/pointwords.h"

namespace lumetra {

// Allocates without zeroing what resize() adds: arrays that are filled from the file right after.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// Longest texts kept from a file: zero-terminated and fixed-width strings.
inline constexpr size_t kMaxZeroTerminatedText = 1023;
inline constexpr size_t kMaxFixedText = 63;
// The map holds at most this many blocks, the Map itself included.
inline constexpr int kMaxMapBlocks = 20;

// Every block's bookkeeping: whether it is in the file (or shall be written) and its size in bytes,
// its own name included.
struct SorBlockState {
    bool present = false;
    uint32_t size = 0;
};

struct SorMapEntry {
    std::string name;
    uint16_t revision = 200;
    uint32_t size = 0;
};

struct SorMap : SorBlockState {
    uint16_t revision = 200;
    uint32_t mapSize = 0;
    uint16_t blockCount = 9;
    std::vector<SorMapEntry> entries;  // every entry read or to be written, unknown names included
};

struct SorGenParams : SorBlockState {
    std::string languageCode = "CH";
    std::string cableId;
    std::string fiberId;
    uint16_t fiberType = 652;
    uint16_t nominalWavelength = 1310;  // nm
    std::string originatingLocation;
    std::string terminatingLocation;
    std::string cableCode;
    std::string dataFlag = "BC";
    int32_t userOffset = 0;          // 100 ps
    int32_t userOffsetDistance = 0;  // 0.1 m
    std::string operatorName;
    std::string comment;
};

struct SorSupParams : SorBlockState {
    std::string supplierName = "QUARLO";
    std::string mainframeId;
    std::string mainframeSerial = "       ";
    std::string moduleId;
    std::string moduleSerial = "       ";
    std::string softwareRevision = "V3.12";
    std::string other;
};

struct SorFxdParams : SorBlockState {
    uint32_t dateTimeStamp = 0;  // seconds since 1970
    std::string unitsOfDistance = "km";
    uint16_t actualWavelength = 13100;  // 0.1 nm
    int32_t acquisitionOffset = 0;      // 100 ps
    int32_t acquisitionOffsetDistance = 0;
    uint16_t pulseWidthCount = 1;
    std::vector<uint16_t> pulseWidths;  // ns
    std::vector<uint32_t> dataSpacing;  // 100 ps per 10,000 points
    std::vector<uint32_t> pointsPerPulse;
    uint32_t groupIndex = 146800;  // index x 100,000
    uint16_t backscatterCoefficient = 800;
    uint32_t averageCount = 0;
    uint16_t averagingTime = 0;     // 0.1 s
    uint32_t acquisitionRange = 0;  // 100 ps
    int32_t acquisitionRangeDistance = 0;
    int32_t frontPanelOffset = 0;  // 100 ps
    uint16_t noiseFloorLevel = 65535;
    uint16_t noiseFloorScaleFactor = 1000;
    uint16_t powerOffsetFirstPoint = 0;
    uint16_t lossThreshold = 200;           // 0.001 dB
    uint16_t reflectanceThreshold = 40000;  // 0.001 dB
    uint16_t endOfFiberThreshold = 3000;    // 0.001 dB
    std::string traceType = "ST";
    std::array<int32_t, 4> windowCoordinates{};
};

struct SorEvent {
    uint16_t number = 0;          // 1-based
    int32_t propagationTime = 0;  // 100 ps
    int16_t attenuation = 0;      // 0.001 dB/km of the lead-in fiber
    int16_t loss = 0;             // 0.001 dB
    int32_t reflectance = 0;      // 0.001 dB
    std::string code;             // e.g. "0F9999"
    std::string technique = "LS";
    std::array<int32_t, 5> markers{};  // 100 ps
    std::string comment;
};

struct SorKeyEvents : SorBlockState {
    int16_t count = 0;  // as stored; events holds at most 200 of them
    std::vector<SorEvent> events;
    int32_t endToEndLoss = 0;  // 0.001 dB
    std::array<int32_t, 2> endToEndMarkers{};
    uint16_t opticalReturnLoss = 0;
    std::array<int32_t, 2> returnLossMarkers{};
};

struct SorLandmark {
    uint16_t number = 0;
    std::string code;
    int32_t location = 0;
    uint16_t relatedEvent = 0;
    std::array<uint8_t, 8> gps{};
    uint16_t fiberCorrectionFactor = 0;
    int32_t sheathMarkEntering = 0;
    int32_t sheathMarkLeaving = 0;
    std::string sheathUnits;
    uint16_t modeFieldDiameter = 0;
    std::string comment;
};

struct SorLnkParams : SorBlockState {
    int16_t count = 0;
    std::vector<SorLandmark> landmarks;
};

// One group of data points; its points are points[first .. first + count) of SorDataPts::points.
struct SorDataGroup {
    uint32_t count = 0;
    int16_t scaleFactor = 1000;  // 1000 means 1
    size_t first = 0;
};

struct SorDataPts : SorBlockState {
    uint32_t pointCount = 0;  // N, as stored: the total over all groups
    int16_t groupCount = 0;   // as stored
    std::vector<SorDataGroup> groups;
    // Loss in 0.001 dB x 1000 / scale factor, 0 = the top of the scale. After a read, a view of the
    // bytes the file was read from.
    PointWords points;
};

// Own-brand proprietary values.
struct SorOwnValues {
    uint16_t testMode = 2;
    uint16_t abDisplayMode = 0;
    uint16_t resolutionMode = 0;
    uint32_t unused = 1;
    uint16_t auxMode = 0;
    uint16_t markerA = 0;
    uint16_t markerB = 0;
    int32_t receiveFiberTime = 0;      // 100 ps
    int32_t receiveFiberDistance = 0;  // 0.1 m
    int32_t reservedTime = 0;
    int32_t reservedDistance = 0;
    int16_t reservedWord1 = 0;
    int16_t reservedWord2 = 0;
};

inline constexpr uint32_t kOwnProprietaryPadding = 60;

struct SorSpclProprietary : SorBlockState {
    SorOwnValues own;
    std::vector<uint8_t> opaque;  // another supplier's contents after the name, kept as they are
};

struct SorCksum : SorBlockState {
    uint16_t checksum = 0;  // as read; the writer stores the CRC-16 of the bytes it wrote
};

}  // namespace lumetra
