// Block sizes, the map and the bytes of a written SR-4731 file.
#include <algorithm>

#include "files/bytewriter.h"
#include "files/crc16.h"
#include "files/filewriter.h"
#include "files/sorfilerw.h"
#include "text/codepage.h"

namespace lumetra {

namespace {

uint32_t TextSize(std::string_view utf8, const TextSettings& text) {
    return static_cast<uint32_t>(EncodeZeroTerminated(utf8, text).size() + 1);
}

uint32_t NameSize(std::string_view name) {
    return static_cast<uint32_t>(name.size() + 1);
}

// Bytes of one stored event after its comment's text.
constexpr uint32_t kEventFixedBytes = 42;
constexpr uint32_t kKeyEventsSummaryBytes = 22;
constexpr uint32_t kOwnProprietaryValueBytes = 36;

uint32_t GenParamsSize(const SorGenParams& b, const TextSettings& text) {
    auto size = [&text](std::string_view utf8) { return TextSize(utf8, text); };
    return NameSize("GenParams") + 2 + size(b.cableId) + size(b.fiberId) + 2 + 2 + size(b.originatingLocation) +
           size(b.terminatingLocation) + size(b.cableCode) + 2 + 4 + 4 + size(b.operatorName) + size(b.comment);
}

uint32_t SupParamsSize(const SorSupParams& b, const TextSettings& text) {
    auto size = [&text](std::string_view utf8) { return TextSize(utf8, text); };
    return NameSize("SupParams") + size(b.supplierName) + size(b.mainframeId) + size(b.mainframeSerial) +
           size(b.moduleId) + size(b.moduleSerial) + size(b.softwareRevision) + size(b.other);
}

uint32_t FxdParamsSize(const SorFxdParams& b) {
    return NameSize("FxdParams") + 4 + 2 + 2 + 4 + 4 + 2 + static_cast<uint32_t>(b.pulseWidths.size()) * 10 + 4 + 2 +
           4 + 2 + 4 + 4 + 4 + 2 + 2 + 2 + 2 + 2 + 2 + 2 + 16;
}

uint32_t KeyEventsSize(const SorKeyEvents& b, const TextSettings& text) {
    uint32_t size = NameSize("KeyEvents") + 2 + kKeyEventsSummaryBytes;
    for (const SorEvent& event : b.events) size += kEventFixedBytes + TextSize(event.comment, text);
    return size;
}

uint32_t DataPtsSize(const SorDataPts& b) {
    uint32_t size = NameSize("DataPts") + 4 + 2;
    for (const SorDataGroup& group : b.groups) size += 6 + 2 * group.count;
    return size;
}

uint32_t SpclProprietarySize(const SorSpclProprietary& b, bool own) {
    return NameSize("SpclProprietary") +
           (own ? kOwnProprietaryValueBytes + kOwnProprietaryPadding : static_cast<uint32_t>(b.opaque.size()));
}

void WriteGenParams(ByteWriter& w, const SorGenParams& b) {
    w.WriteName("GenParams");
    w.WriteFixed(b.languageCode, 2);
    w.WriteZeroTerminated(b.cableId);
    w.WriteZeroTerminated(b.fiberId);
    w.WriteU16le(b.fiberType);
    w.WriteU16le(b.nominalWavelength);
    w.WriteZeroTerminated(b.originatingLocation);
    w.WriteZeroTerminated(b.terminatingLocation);
    w.WriteZeroTerminated(b.cableCode);
    w.WriteFixed(b.dataFlag, 2);
    w.WriteS32le(b.userOffset);
    w.WriteS32le(b.userOffsetDistance);
    w.WriteZeroTerminated(b.operatorName);
    w.WriteZeroTerminated(b.comment);
}

void WriteSupParams(ByteWriter& w, const SorSupParams& b) {
    w.WriteName("SupParams");
    for (const std::string* text : {&b.supplierName, &b.mainframeId, &b.mainframeSerial, &b.moduleId, &b.moduleSerial,
                                    &b.softwareRevision, &b.other}) {
        w.WriteZeroTerminated(*text);
    }
}

void WriteFxdParams(ByteWriter& w, const SorFxdParams& b) {
    w.WriteName("FxdParams");
    w.WriteU32le(b.dateTimeStamp);
    w.WriteFixed(b.unitsOfDistance, 2);
    w.WriteU16le(b.actualWavelength);
    w.WriteS32le(b.acquisitionOffset);
    w.WriteS32le(b.acquisitionOffsetDistance);
    w.WriteU16le(static_cast<uint16_t>(b.pulseWidths.size()));
    for (size_t i = 0; i < b.pulseWidths.size(); ++i) w.WriteU16le(b.pulseWidths[i]);
    for (size_t i = 0; i < b.pulseWidths.size(); ++i) w.WriteU32le(i < b.dataSpacing.size() ? b.dataSpacing[i] : 0);
    for (size_t i = 0; i < b.pulseWidths.size(); ++i) {
        w.WriteU32le(i < b.pointsPerPulse.size() ? b.pointsPerPulse[i] : 0);
    }
    w.WriteU32le(b.groupIndex);
    w.WriteU16le(b.backscatterCoefficient);
    w.WriteU32le(b.averageCount);
    w.WriteU16le(b.averagingTime);
    w.WriteU32le(b.acquisitionRange);
    w.WriteS32le(b.acquisitionRangeDistance);
    w.WriteS32le(b.frontPanelOffset);
    w.WriteU16le(b.noiseFloorLevel);
    w.WriteU16le(b.noiseFloorScaleFactor);
    w.WriteU16le(b.powerOffsetFirstPoint);
    w.WriteU16le(b.lossThreshold);
    w.WriteU16le(b.reflectanceThreshold);
    w.WriteU16le(b.endOfFiberThreshold);
    w.WriteFixed(b.traceType, 2);
    for (const int32_t coordinate : b.windowCoordinates) w.WriteS32le(coordinate);
}

void WriteKeyEvents(ByteWriter& w, const SorKeyEvents& b) {
    w.WriteName("KeyEvents");
    w.WriteS16le(static_cast<int16_t>(b.events.size()));
    for (const SorEvent& event : b.events) {
        w.WriteU16le(event.number);
        w.WriteS32le(event.propagationTime);
        w.WriteS16le(event.attenuation);
        w.WriteS16le(event.loss);
        w.WriteS32le(event.reflectance);
        w.WriteFixed(event.code, 6);
        w.WriteFixed(event.technique, 2);
        for (const int32_t marker : event.markers) w.WriteS32le(marker);
        w.WriteZeroTerminated(event.comment);
    }
    w.WriteS32le(b.endToEndLoss);
    for (const int32_t marker : b.endToEndMarkers) w.WriteS32le(marker);
    w.WriteU16le(b.opticalReturnLoss);
    for (const int32_t marker : b.returnLossMarkers) w.WriteS32le(marker);
}

void WriteDataPts(ByteWriter& w, const SorDataPts& b) {
    w.WriteName("DataPts");
    w.WriteU32le(b.pointCount);
    w.WriteS16le(static_cast<int16_t>(b.groups.size()));
    for (const SorDataGroup& group : b.groups) {
        w.WriteU32le(group.count);
        w.WriteS16le(group.scaleFactor);
        w.WriteBytes(b.points.Bytes().data() + 2 * group.first, 2 * size_t{group.count});
    }
}

void WriteSpclProprietary(ByteWriter& w, const SorSpclProprietary& b, bool own) {
    w.WriteName("SpclProprietary");
    if (!own) {
        w.WriteBytes(b.opaque.data(), b.opaque.size());
        return;
    }
    const SorOwnValues& v = b.own;
    w.WriteU16le(v.testMode);
    w.WriteU16le(v.abDisplayMode);
    w.WriteU16le(v.resolutionMode);
    w.WriteU32le(v.unused);
    w.WriteU16le(v.auxMode);
    w.WriteU16le(v.markerA);
    w.WriteU16le(v.markerB);
    w.WriteS32le(v.receiveFiberTime);
    w.WriteS32le(v.receiveFiberDistance);
    w.WriteS32le(v.reservedTime);
    w.WriteS32le(v.reservedDistance);
    w.WriteS16le(v.reservedWord1);
    w.WriteS16le(v.reservedWord2);
    w.WriteZeros(kOwnProprietaryPadding);
}

}  // namespace

std::string EncodeZeroTerminated(std::string_view utf8, const TextSettings& text) {
    std::string bytes = EncodeFileText(utf8.substr(0, utf8.find('\0')), text, kMaxZeroTerminatedText);
    return bytes.substr(0, bytes.find('\0'));
}

void ByteWriter::WriteFixed(std::string_view utf8, size_t width) {
    const std::string bytes = EncodeFileText(utf8, text_, width);
    WriteBytes(bytes.data(), bytes.size());
    WriteZeros(width - bytes.size());
}

void CSorFileRW::SetSamples(const uint16_t* samples, size_t count) {
    dataPts.pointCount = static_cast<uint32_t>(count);
    dataPts.groupCount = 1;
    dataPts.groups.assign(1, SorDataGroup{static_cast<uint32_t>(count), 1000, 0});
    dataPts.points.AssignBy(count, [&](size_t i) { return static_cast<uint16_t>(65535 - samples[i]); });
}

bool CSorFileRW::AllocateEvents() {
    if (keyEvents.count < 0) return false;
    keyEvents.events.resize(static_cast<size_t>(keyEvents.count));
    return true;
}

void CSorFileRW::PrepareBlocks(int eventCount) {
    map.present = genParams.present = supParams.present = fxdParams.present = dataPts.present = cksum.present = true;
    lnkParams.present = false;
    keyEvents.present = eventCount > 0;
    spclProprietary.present = IsOwnSupplier();
    map.blockCount = static_cast<uint16_t>(1 + 5 + (keyEvents.present ? 1 : 0) + (spclProprietary.present ? 1 : 0));
}

void CSorFileRW::ComputeSizes() {
    const bool own = IsOwnSupplier();
    genParams.size = genParams.present ? GenParamsSize(genParams, text_) : 0;
    supParams.size = supParams.present ? SupParamsSize(supParams, text_) : 0;
    fxdParams.size = fxdParams.present ? FxdParamsSize(fxdParams) : 0;
    keyEvents.size = keyEvents.present ? KeyEventsSize(keyEvents, text_) : 0;
    lnkParams.size = 0;  // never written
    dataPts.size = dataPts.present ? DataPtsSize(dataPts) : 0;
    spclProprietary.size = spclProprietary.present ? SpclProprietarySize(spclProprietary, own) : 0;
    cksum.size = cksum.present ? NameSize("Cksum") + 2 : 0;

    const std::pair<const char*, const SorBlockState*> order[] = {
        {"GenParams", &genParams}, {"SupParams", &supParams}, {"FxdParams", &fxdParams},
        {"KeyEvents", &keyEvents}, {"DataPts", &dataPts},     {"SpclProprietary", &spclProprietary},
        {"Cksum", &cksum}};
    map.entries.clear();
    uint32_t mapSize = NameSize("Map") + 2 + 4 + 2;
    for (const auto& [name, block] : order) {
        if (!block->present) continue;
        map.entries.push_back({name, 200, block->size});
        mapSize += NameSize(name) + 2 + 4;
    }
    map.mapSize = map.size = mapSize;
    map.blockCount = static_cast<uint16_t>(map.entries.size() + 1);
}

void CSorFileRW::Serialize(std::vector<uint8_t>& out) const {
    out.clear();
    ByteWriter w(out, text_);
    w.WriteName("Map");
    w.WriteU16le(200);
    w.WriteU32le(map.mapSize);
    w.WriteU16le(map.blockCount);
    for (const SorMapEntry& entry : map.entries) {
        w.WriteName(entry.name);
        w.WriteU16le(200);
        w.WriteU32le(entry.size);
    }
    const bool own = IsOwnSupplier();
    if (genParams.present) WriteGenParams(w, genParams);
    if (supParams.present) WriteSupParams(w, supParams);
    if (fxdParams.present) WriteFxdParams(w, fxdParams);
    if (keyEvents.present) WriteKeyEvents(w, keyEvents);
    if (dataPts.present) WriteDataPts(w, dataPts);
    if (spclProprietary.present) WriteSpclProprietary(w, spclProprietary, own);
    if (cksum.present) {
        // Cksum is the last block: out holds every byte the checksum covers.
        w.WriteName("Cksum");
        w.WriteU16le(Crc16Ccitt(out));
    }
}

FileWriteResult CSorFileRW::Write(const std::string& path) {
    Serialize(writeBytes_);
    return WriteFileReplacing(path, writeBytes_);
}

}  // namespace lumetra
