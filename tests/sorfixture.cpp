/*
 * Builds byte images of trace files for the reader tests. Bytes is a little-endian writer whose
 * methods return the object, so fields chain. The block builders produce block bodies. SorFile and
 * Issue1File prepend a map listing each block's name, revision and size, then append the bodies in
 * the same order. The Issue1 variants drop the block names from the bodies along with some fields,
 * and Issue1File can finish with a checksum over everything before it. Other helpers fill an
 * in-memory TraceSet, write a legacy binary layout, and create a temporary folder that is removed
 * on destruction.
 */
#include "sorfixture.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace lumetra::test {

Bytes& Bytes::U8(uint8_t v) {
    data_.push_back(v);
    return *this;
}
Bytes& Bytes::U16(uint16_t v) {
    // Writes the low byte first: U16(0x1234) appends 34 then 12. U32 likewise writes its low half
    // first.
    return U8(v & 0xFF).U8(v >> 8);
}
Bytes& Bytes::U32(uint32_t v) {
    return U16(v & 0xFFFF).U16(v >> 16);
}
Bytes& Bytes::Text(std::string_view text) {
    // Appends the text followed by a zero terminator, so "Map" takes 4 bytes.
    return Raw(text).U8(0);
}
Bytes& Bytes::Fixed(std::string_view text, size_t width) {
    // Pads with zeros or cuts the text to exactly width bytes, so Fixed("ABC", 2) writes only A
    // and B.
    for (size_t i = 0; i < width; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    return *this;
}
Bytes& Bytes::Raw(std::string_view bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
}
Bytes& Bytes::Append(const Bytes& other) {
    data_.insert(data_.end(), other.data_.begin(), other.data_.end());
    return *this;
}

FixtureEvent MakeEvent(int32_t time, int16_t attenuation, int16_t loss, int32_t reflectance, std::string code) {
    FixtureEvent event;
    event.time = time;
    event.attenuation = attenuation;
    event.loss = loss;
    event.reflectance = reflectance;
    event.code = std::move(code);
    return event;
}

Bytes GenParamsBlock(uint16_t nominalNm, std::string_view cableId, std::string_view language) {
    Bytes b;
    b.Text("GenParams").Fixed(language, 2).Text(cableId).Text("F7").U16(652).U16(nominalNm);
    b.Text("Here").Text("There").Text("CC").Fixed("RC", 2).S32(1234).S32(2500).Text("Ann").Text("note");
    return b;
}

Bytes SupParamsBlock(std::string_view supplier) {
    Bytes b;
    b.Text("SupParams").Text(supplier).Text("OTDR-9").Text("S1").Text("M1").Text("MS1").Text("2.0").Text("x");
    return b;
}

Bytes FxdParamsBlock(const FxdFields& f) {
    Bytes b;
    b.Text("FxdParams").U32(f.stamp).Fixed(f.units, 2).U16(f.wavelength).S32(0).S32(0);
    // The pulse-width count comes first. The spacing and points-per-pulse vectors are written
    // whole and are never checked against that count.
    b.U16(static_cast<uint16_t>(f.pulseWidths.size()));
    for (uint16_t w : f.pulseWidths) b.U16(w);
    for (uint32_t s : f.dataSpacing) b.U32(s);
    for (uint32_t p : f.pointsPerPulse) b.U32(p);
    b.U32(f.groupIndex).U16(800).U32(f.averages).U16(300).U32(f.range).S32(f.rangeDistance).S32(0);
    b.U16(0).U16(1000).U16(0).U16(f.lossThreshold).U16(f.reflectanceThreshold).U16(f.endThreshold);
    b.Fixed("ST", 2).S32(0).S32(0).S32(0).S32(0);
    return b;
}

Bytes KeyEventsBlock(const std::vector<FixtureEvent>& events, int16_t storedCount) {
    Bytes b;
    // A negative storedCount writes the real number of events. A non-negative one lets a test
    // store a count that disagrees with the rows that follow.
    b.Text("KeyEvents").S16(storedCount >= 0 ? storedCount : static_cast<int16_t>(events.size()));
    uint16_t number = 1;
    for (const FixtureEvent& e : events) {
        // Events are numbered from 1 in the order given.
        b.U16(number++).S32(e.time).S16(e.attenuation).S16(e.loss).S32(e.reflectance).Fixed(e.code, 6).Fixed("LS", 2);
        for (int32_t m : e.markers) b.S32(m);
        b.Text(e.comment);
    }
    // The trailer repeats the last event's time, or 0 when there are no events.
    b.S32(1500).S32(0).S32(events.empty() ? 0 : events.back().time).U16(0).S32(0).S32(0);
    return b;
}

Bytes DataPtsBlock(const std::vector<FixtureGroup>& groups, int64_t pointCount) {
    uint32_t total = 0;
    for (const FixtureGroup& g : groups) total += static_cast<uint32_t>(g.points.size());
    Bytes b;
    // A negative pointCount writes the total of all group sizes. Any other value is written as
    // given, even if it does not match the groups.
    b.Text("DataPts").U32(pointCount >= 0 ? static_cast<uint32_t>(pointCount) : total);
    b.S16(static_cast<int16_t>(groups.size()));
    for (const FixtureGroup& g : groups) {
        b.U32(static_cast<uint32_t>(g.points.size())).S16(g.scale);
        for (uint16_t p : g.points) b.U16(p);
    }
    return b;
}

Bytes OwnProprietaryBlock(uint16_t testMode, uint16_t markerA, uint16_t markerB, int32_t receiveTime) {
    Bytes b;
    b.Text("SpclProprietary").U16(testMode).U16(1).U16(1).U32(0).U16(3).U16(markerA).U16(markerB);
    b.S32(receiveTime).S32(0).S32(77).S32(0).S16(-5).S16(9);
    for (int i = 0; i < 60; ++i) b.U8(0);
    return b;
}

Bytes CksumBlock() {
    Bytes b;
    b.Text("Cksum").U16(0xBEEF);
    return b;
}

std::vector<uint8_t> SorFile(const std::vector<FixtureBlock>& blocks) {
    // Map header size: "Map" with its terminator (4), revision (2), size (4) and block count (2),
    // which is 12. Each block adds its name plus terminator plus 6, so "Cksum" adds 12.
    uint32_t mapSize = 4 + 2 + 4 + 2;
    for (const FixtureBlock& block : blocks) mapSize += static_cast<uint32_t>(block.name.size() + 1 + 2 + 4);
    Bytes file;
    // The block count includes the map itself, hence the +1.
    file.Text("Map").U16(200).U32(mapSize).U16(static_cast<uint16_t>(blocks.size() + 1));
    for (const FixtureBlock& block : blocks) {
        // sizeOverride changes only the size declared in the map. The body is still appended in
        // full.
        const int64_t size = block.sizeOverride >= 0 ? block.sizeOverride : static_cast<int64_t>(block.body.Size());
        file.Text(block.name).U16(200).U32(static_cast<uint32_t>(size));
    }
    for (const FixtureBlock& block : blocks) file.Append(block.body);
    return file.Data();
}

std::vector<uint8_t> TypicalSorFile(const std::vector<uint16_t>& points, const std::vector<FixtureEvent>& events,
                                    std::string_view supplier, const FxdFields& fxd) {
    return SorFile({{"GenParams", GenParamsBlock(1310)},
                    {"SupParams", SupParamsBlock(supplier)},
                    {"FxdParams", FxdParamsBlock(fxd)},
                    {"KeyEvents", KeyEventsBlock(events)},
                    {"DataPts", DataPtsBlock({{points}})},
                    {"Cksum", CksumBlock()}});
}

// Values above 65535 wrap through the cast. For example, count 20000 with step 4 wraps after
// sample 16383.
std::vector<uint16_t> RampPoints(size_t count, uint16_t step) {
    std::vector<uint16_t> points(count);
    for (size_t i = 0; i < count; ++i) points[i] = static_cast<uint16_t>(i * step);
    return points;
}

std::unique_ptr<TraceSet> FilledTraceSet(int count) {
    auto set = std::make_unique<TraceSet>();
    set->traceCount = static_cast<uint16_t>(count);
    set->sorLoaded = true;
    set->ownSupplier = true;
    set->supplier = {"QUARLO", "OTDR-7", "SN1", "M", "MSN", "V3.12", ""};
    set->condition.wavelengthIndex = 1;
    set->condition.rangeIndex = 5;
    set->condition.pulseWidthNs = 100;
    set->condition.testMode = 0;
    set->condition.autoTestTime = 15;
    set->condition.abDisplayMode = 2;
    set->condition.auxMode = 1;
    set->thresholds = {0.05f, 55.0f, 4.0f};
    set->markerA = 1200;
    set->markerB = 9000;
    std::mt19937 random(7);
    for (int k = 0; k < count; ++k) {
        TraceRecord& slot = set->slots[k];
        // Slot k gets wavelength index 1 + 5k: 1, 6, 11 and so on.
        slot.wavelengthIndex = static_cast<int16_t>(1 + 5 * k);
        slot.sampleSpacing = 1.0211;
        slot.acquiredAt = 1700000000 + k;
        for (int i = 0; i < kSamplesPerTrace; ++i) {
            // A descending slope floored at 2000, plus 0..199 of noise from a fixed seed, so every
            // run fills identical samples.
            slot.samples[i] = static_cast<uint16_t>(std::max(2000, 45000 - i * 3) + random() % 200);
        }
        slot.fiber.cableId = "Cable-" + std::to_string(k);
        slot.fiber.fiberId = "F" + std::to_string(k);
        slot.fiber.operatorName = "Operator";
        slot.fiber.comment = "Route 9";
        slot.fiber.launchFiberTime = 4897;
        slot.fiber.launchFiberDistance = 1000;
        slot.fiber.receiveFiberTime = 9794;
        slot.reservedTime = 100;
        slot.reservedWord1 = 3;
        slot.hasKeyEvents = true;
        const std::array<uint16_t, 4> indices = {0, 3000, 6100, 11000};
        const std::array<uint16_t, 4> types = {kEventReflect, kEventDown, kEventUp, kEventReflect};
        const std::array<float, 4> losses = {0.25f, 0.1234f, -0.0005f, 0.0f};
        slot.eventCount = 4;
        for (int e = 0; e < 4; ++e) {
            EventRecord& row = slot.events[e];
            row.sampleIndex = indices[e];
            row.type = types[e];
            // Position in km is index times spacing over 1000. Index 3000 gives 3000 * 1.0211 /
            // 1000 = 3.0633.
            row.position = static_cast<float>(indices[e] * slot.sampleSpacing / 1000);
            row.attenuation = e == 0 ? 0.0f : 0.331f;
            row.loss = losses[e];
            row.reflectance = types[e] == kEventReflect ? -45.5f : 0.0f;
            // The low markers are clamped at 0, so the event at index 0 gets markers 0, 5, 0, 5,
            // 10.
            const int low = std::max(0, indices[e] - 10);
            row.markers = {low, low + 5, indices[e], indices[e] + 5, indices[e] + 10};
        }
    }
    return set;
}

std::vector<uint8_t> LegacyFixture::Build() const {
    Bytes b;
    // The header fields are written in a fixed order, with some values taken from the fixture's
    // members and others hard-coded.
    b.U32(stamp).U16(testMode).U16(1).U16(traceCount);
    for (int16_t w : wavelength) b.S16(w);
    b.U16(rangeIndex).U16(3).U16(averageTestTime).U16(autoTestTime).U16(0).U16(pulse).U16(7).U16(1);
    for (uint32_t gi : groupIndex) b.U32(gi);
    b.U16(markerA).U16(markerB).U16(0).U16(42).U32(1650000000).U32(pulseInNs);
    for (uint32_t flag : hasEvents) b.U32(flag);
    for (int i = 0; i < 4 * 8 + 32; ++i) b.U8(0);
    // Writes slotsWritten sample blocks of 16384 values each, regardless of traceCount.
    for (size_t k = 0; k < slotsWritten; ++k) {
        // Each slot's base differs by its index plus a 0..6 cycle, so slots can be told apart.
        for (int i = 0; i < 16384; ++i) b.U16(static_cast<uint16_t>(sampleBase * (k + 1) + i % 7));
    }
    for (size_t k = 0; k < slotsWritten; ++k) {
        // Event tables are written only for slots whose flag is exactly 1.
        if (hasEvents[k] != 1) continue;
        b.U16(eventCount);
        // Each table holds eventCount followed by fixed 200-entry rows, whatever eventCount says.
        for (int i = 0; i < 200; ++i) b.U16(static_cast<uint16_t>(i == 1 ? 60000 : 100 * i));
        for (int i = 0; i < 200; ++i) b.U16(i == 2 ? 2 : 0);
        for (int column = 0; column < 5; ++column) {
            for (int i = 0; i < 200; ++i) {
                const float value = 0.5f * static_cast<float>(column + 1) * static_cast<float>(i);
                // The float columns are stored as their raw 32-bit patterns, low byte first.
                b.U32(std::bit_cast<uint32_t>(value));
            }
        }
    }
    return b.Data();
}

Bytes Issue1GenParamsBlock(uint16_t nominalNm, std::string_view cableId) {
    Bytes b;
    b.Fixed("EN", 2).Text(cableId).Text("F7").U16(nominalNm).Text("Here").Text("There").Text("CC").Fixed("RC", 2);
    b.S32(1234).Text("Ann").Text("note");
    return b;
}

Bytes Issue1FxdParamsBlock(const FxdFields& f) {
    Bytes b;
    b.U32(f.stamp).Fixed(f.units, 2).U16(f.wavelength).S32(0);
    b.U16(static_cast<uint16_t>(f.pulseWidths.size()));
    for (uint16_t w : f.pulseWidths) b.U16(w);
    for (uint32_t s : f.dataSpacing) b.U32(s);
    for (uint32_t p : f.pointsPerPulse) b.U32(p);
    b.U32(f.groupIndex).U16(800).U32(f.averages).U32(f.range).S32(0);
    b.U16(0).U16(1000).U16(0).U16(f.lossThreshold).U16(f.reflectanceThreshold).U16(f.endThreshold);
    return b;
}

Bytes Issue1KeyEventsBlock(const std::vector<FixtureEvent>& events, int16_t storedCount) {
    Bytes b;
    b.S16(storedCount >= 0 ? storedCount : static_cast<int16_t>(events.size()));
    uint16_t number = 1;
    for (const FixtureEvent& e : events) {
        b.U16(number++).S32(e.time).S16(e.attenuation).S16(e.loss).S32(e.reflectance).Fixed(e.code, 6).Fixed("LS", 2);
        b.Text(e.comment);
    }
    b.S32(1500).S32(0).S32(events.empty() ? 0 : events.back().time).U16(0).S32(0).S32(0);
    return b;
}

// Drops everything up to and including the first zero byte, which is the block's leading name. If
// there is no zero byte the result is empty.
Bytes Unnamed(const Bytes& named) {
    const std::vector<uint8_t>& data = named.Data();
    const auto terminator = std::find(data.begin(), data.end(), uint8_t{0});
    Bytes b;
    if (terminator != data.end()) b.Raw(std::string(terminator + 1, data.end()));
    return b;
}

std::vector<uint8_t> Issue1File(const std::vector<FixtureBlock>& blocks, bool checksum, uint16_t revision) {
    std::vector<FixtureBlock> all = blocks;
    // The checksum block starts as a zero placeholder. It is patched after the whole file is
    // assembled.
    if (checksum) all.push_back({"Cksum", Bytes().U16(0)});
    // This layout's map has no name string, so its header is revision (2), size (4) and count (2).
    uint32_t mapSize = 2 + 4 + 2;
    for (const FixtureBlock& block : all) mapSize += static_cast<uint32_t>(block.name.size() + 1 + 2 + 4);
    Bytes file;
    file.U16(revision).U32(mapSize).U16(static_cast<uint16_t>(all.size() + 1));
    for (const FixtureBlock& block : all) {
        const int64_t size = block.sizeOverride >= 0 ? block.sizeOverride : static_cast<int64_t>(block.body.Size());
        file.Text(block.name).U16(revision).U32(static_cast<uint32_t>(size));
    }
    for (const FixtureBlock& block : all) file.Append(block.body);
    std::vector<uint8_t> bytes = file.Data();
    if (checksum) {
        // The CRC covers every byte except the last two, then replaces them, low byte first.
        const uint16_t crc = Crc16BitByBit(std::span(bytes).first(bytes.size() - 2));
        bytes[bytes.size() - 2] = static_cast<uint8_t>(crc);
        bytes[bytes.size() - 1] = static_cast<uint8_t>(crc >> 8);
    }
    return bytes;
}

std::vector<uint8_t> TypicalIssue1File(const std::vector<uint16_t>& points, const std::vector<FixtureEvent>& events,
                                       const FxdFields& fxd) {
    return Issue1File({{"GenParams", Issue1GenParamsBlock(1310)},
                       {"SupParams", Unnamed(SupParamsBlock("Acme"))},
                       {"FxdParams", Issue1FxdParamsBlock(fxd)},
                       {"KeyEvents", Issue1KeyEventsBlock(events)},
                       {"DataPts", Unnamed(DataPtsBlock({{points}}))}});
}

uint16_t Crc16BitByBit(std::span<const uint8_t> bytes) {
    // Processes each byte most significant bit first, starting from all ones, with no final
    // inversion.
    uint16_t crc = 0xFFFF;
    for (const uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = ((crc >> 15) ^ (byte >> bit)) & 1;
            crc = static_cast<uint16_t>(crc << 1);
            if (top) crc ^= 0x1021;
        }
    }
    return crc;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after the write, so a file that could not be opened also throws.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempFolder::TempFolder() {
    std::random_device random;
    // A random number in the name keeps parallel runs from sharing a folder.
    path_ = (std::filesystem::temp_directory_path() / ("lumetra-test-" + std::to_string(random()))).string();
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Uses the error_code overload so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lumetra::test
