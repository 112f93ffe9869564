// Byte-built SR-4731 files for the reader tests, written field by field independently of the
// program's own writer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/traceset.h"

namespace lumetra::test {

// Little-endian field appender.
class Bytes {
public:
    Bytes& U8(uint8_t v);
    Bytes& U16(uint16_t v);
    Bytes& U32(uint32_t v);
    Bytes& S16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
    Bytes& S32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Bytes& Text(std::string_view zeroTerminated);  // with its terminator
    Bytes& Fixed(std::string_view text, size_t width);
    Bytes& Raw(std::string_view bytes);
    Bytes& Append(const Bytes& other);
    const std::vector<uint8_t>& Data() const { return data_; }
    size_t Size() const { return data_.size(); }

private:
    std::vector<uint8_t> data_;
};

struct FixtureEvent {
    int32_t time = 0;
    int16_t attenuation = 0;
    int16_t loss = 0;
    int32_t reflectance = 0;
    std::string code = "0F9999";
    std::array<int32_t, 5> markers{};
    std::string comment;
};

FixtureEvent MakeEvent(int32_t time, int16_t attenuation, int16_t loss, int32_t reflectance,
                       std::string code = "0F9999");

// Blocks with every field (name included), ready for SorFile.
Bytes GenParamsBlock(uint16_t nominalNm, std::string_view cableId = "C1", std::string_view language = "EN");
Bytes SupParamsBlock(std::string_view supplier);
struct FxdFields {
    uint32_t stamp = 1600000000;
    std::string units = "km";
    uint16_t wavelength = 13100;  // 0.1 nm
    std::vector<uint16_t> pulseWidths = {100};
    std::vector<uint32_t> dataSpacing = {100000};  // 100 ps per 10,000 points
    std::vector<uint32_t> pointsPerPulse = {16384};
    uint32_t groupIndex = 146800;
    uint32_t averages = 30;
    uint32_t range = 600000;
    int32_t rangeDistance = 0;
    uint16_t lossThreshold = 200, reflectanceThreshold = 40000, endThreshold = 3000;
};
Bytes FxdParamsBlock(const FxdFields& f);
Bytes KeyEventsBlock(const std::vector<FixtureEvent>& events, int16_t storedCount = -1);
struct FixtureGroup {
    std::vector<uint16_t> points;
    int16_t scale = 1000;
};
Bytes DataPtsBlock(const std::vector<FixtureGroup>& groups, int64_t pointCount = -1);
Bytes OwnProprietaryBlock(uint16_t testMode, uint16_t markerA, uint16_t markerB, int32_t receiveTime);
Bytes CksumBlock();

// A whole file: the Map (with the given entries in order) followed by the blocks. An entry's size
// is its block's length unless sizeOverride is set.
struct FixtureBlock {
    std::string name;
    Bytes body;
    int64_t sizeOverride = -1;
};
std::vector<uint8_t> SorFile(const std::vector<FixtureBlock>& blocks);

// A typical file: GenParams, SupParams, FxdParams, KeyEvents, DataPts, Cksum.
std::vector<uint8_t> TypicalSorFile(const std::vector<uint16_t>& points, const std::vector<FixtureEvent>& events,
                                    std::string_view supplier = "Acme", const FxdFields& fxd = {});

// A ramp of points: 0, 1, 2, ... scaled.
std::vector<uint16_t> RampPoints(size_t count, uint16_t step = 1);

// A set of count traces as the program would hold it after an analysis: slot k at wavelength
// index 1 + 5k (1310, 1550, ...), a falling trace with noise, events with markers, fiber texts,
// own-brand supplier and settings.
std::unique_ptr<TraceSet> FilledTraceSet(int count);

// A legacy container in bytes: stamp, the 142-byte header, samples, event blocks.
struct LegacyFixture {
    uint32_t stamp = 201605;
    uint16_t testMode = 5;
    uint16_t traceCount = 2;
    std::array<int16_t, 4> wavelength = {1, 12, -1, -1};
    uint16_t rangeIndex = 12;
    uint16_t averageTestTime = 0;
    uint16_t autoTestTime = 500;
    std::array<uint32_t, 4> groupIndex = {146500, 300000, 0, 0};
    std::array<uint32_t, 4> hasEvents = {0, 1, 0, 0};
    uint16_t eventCount = 3;
    uint16_t markerA = 1500;
    uint16_t markerB = 20000;
    uint16_t pulse = 9;  // an index: 800 ns
    uint32_t pulseInNs = 0;
    size_t slotsWritten = 2;
    uint16_t sampleBase = 1000;  // slot k's samples are sampleBase x (k + 1) + i % 7

    std::vector<uint8_t> Build() const;
};

// SR-4731 issue 1: blocks without their names behind a map that begins with its revision.
Bytes Issue1GenParamsBlock(uint16_t nominalNm, std::string_view cableId = "C1");
Bytes Issue1FxdParamsBlock(const FxdFields& f);
Bytes Issue1KeyEventsBlock(const std::vector<FixtureEvent>& events, int16_t storedCount = -1);
// An issue-2 block builder's bytes without the leading name (SupParams, DataPts read alike).
Bytes Unnamed(const Bytes& named);
// The map (revision 100 unless given) and the blocks; with checksum, a last "Cksum" block holding
// the CRC-16 of every byte before it.
std::vector<uint8_t> Issue1File(const std::vector<FixtureBlock>& blocks, bool checksum = true, uint16_t revision = 100);
// A typical issue-1 file: GenParams, SupParams, FxdParams, KeyEvents, DataPts, Cksum.
std::vector<uint8_t> TypicalIssue1File(const std::vector<uint16_t>& points, const std::vector<FixtureEvent>& events,
                                       const FxdFields& fxd = {});

// The CRC-16 (polynomial 0x1021, initial 0xFFFF), bit by bit: the tests' own computation.
uint16_t Crc16BitByBit(std::span<const uint8_t> bytes);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(std::string_view name) const { return path_ + "/" + std::string(name); }
    const std::string& Root() const { return path_; }

private:
    std::string path_;
};

}  // namespace lumetra::test
