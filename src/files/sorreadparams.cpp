// GenParams, SupParams, FxdParams and Cksum.
#include <algorithm>
#include <cstring>

#include "files/sorreadblocks.h"
#include "text/codepage.h"

namespace lumetra {

void ReadZeroTerminatedText(ByteCursor& cursor, const TextSettings& text, std::string& out) {
    DecodeFileTextInto(cursor.ReadZeroTerminated(kMaxZeroTerminatedText), text, out);
}

void ReadFixedText(ByteCursor& cursor, size_t width, const TextSettings& text, std::string& out) {
    std::string_view bytes = cursor.ReadFixed(width, kMaxFixedText);
    // A few bytes: a loop is cheaper than a call to memchr.
    bytes = bytes.substr(0, static_cast<size_t>(std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin()));
    DecodeFileTextInto(bytes, text, out);
}

void ReadGenParams(ByteCursor& cursor, SorEdition edition, const TextSettings& text, SorGenParams& block) {
    const bool issue2 = edition == SorEdition::kIssue2;
    ReadFixedText(cursor, 2, text, block.languageCode);
    ReadZeroTerminatedText(cursor, text, block.cableId);
    ReadZeroTerminatedText(cursor, text, block.fiberId);
    if (issue2) block.fiberType = cursor.ReadU16le();
    block.nominalWavelength = cursor.ReadU16le();
    ReadZeroTerminatedText(cursor, text, block.originatingLocation);
    ReadZeroTerminatedText(cursor, text, block.terminatingLocation);
    ReadZeroTerminatedText(cursor, text, block.cableCode);
    ReadFixedText(cursor, 2, text, block.dataFlag);
    block.userOffset = cursor.ReadS32le();
    if (issue2) block.userOffsetDistance = cursor.ReadS32le();
    ReadZeroTerminatedText(cursor, text, block.operatorName);
    ReadZeroTerminatedText(cursor, text, block.comment);
}

void ReadSupParams(ByteCursor& cursor, const TextSettings& text, SorSupParams& block) {
    for (std::string* field : {&block.supplierName, &block.mainframeId, &block.mainframeSerial, &block.moduleId,
                               &block.moduleSerial, &block.softwareRevision, &block.other}) {
        ReadZeroTerminatedText(cursor, text, *field);
    }
}

void ReadFxdParams(ByteCursor& cursor, SorEdition edition, const TextSettings& text, SorFxdParams& block) {
    const bool issue2 = edition == SorEdition::kIssue2;
    block.dateTimeStamp = cursor.ReadU32le();
    ReadFixedText(cursor, 2, text, block.unitsOfDistance);
    block.actualWavelength = cursor.ReadU16le();
    block.acquisitionOffset = cursor.ReadS32le();
    if (issue2) block.acquisitionOffsetDistance = cursor.ReadS32le();
    block.pulseWidthCount = cursor.ReadU16le();
    // Each pulse width takes 10 bytes: its width, data spacing and point count.
    const size_t count = block.pulseWidthCount;
    if (!cursor.Require(count * 10, "the pulse widths it announced")) return;
    block.pulseWidths.resize(count);
    block.dataSpacing.resize(count);
    block.pointsPerPulse.resize(count);
    for (uint16_t& width : block.pulseWidths) width = cursor.ReadU16le();
    for (uint32_t& spacing : block.dataSpacing) spacing = cursor.ReadU32le();
    for (uint32_t& points : block.pointsPerPulse) points = cursor.ReadU32le();
    block.groupIndex = cursor.ReadU32le();
    block.backscatterCoefficient = cursor.ReadU16le();
    block.averageCount = cursor.ReadU32le();
    if (issue2) block.averagingTime = cursor.ReadU16le();
    block.acquisitionRange = cursor.ReadU32le();
    if (issue2) block.acquisitionRangeDistance = cursor.ReadS32le();
    block.frontPanelOffset = cursor.ReadS32le();
    block.noiseFloorLevel = cursor.ReadU16le();
    block.noiseFloorScaleFactor = cursor.ReadU16le();
    block.powerOffsetFirstPoint = cursor.ReadU16le();
    block.lossThreshold = cursor.ReadU16le();
    block.reflectanceThreshold = cursor.ReadU16le();
    block.endOfFiberThreshold = cursor.ReadU16le();
    if (!issue2) return;
    ReadFixedText(cursor, 2, text, block.traceType);
    for (int32_t& coordinate : block.windowCoordinates) coordinate = cursor.ReadS32le();
}

void ReadCksum(ByteCursor& cursor, SorCksum& block) {
    block.checksum = cursor.ReadU16le();
}

}  // namespace lumetra
