/*
 * Builds the text of a device trace file by appending one number per line with std::to_chars in a
 * fixed field order, then hands the whole text to WriteFileReplacing.
 */
#include "files/devicewriter.h"

#include <charconv>
#include <cstdint>
#include <span>

#include "files/filewriter.h"

namespace lumetra {

namespace {

template <typename T>
void AppendLine(std::string& text, T value) {
    // 64 bytes is more than the shortest form of any int32_t, float or double needs, so to_chars
    // never runs out of room and result.ptr marks the end of the digits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
    text += '\n';
}

}  // namespace

std::string DeviceFileText(const DeviceRecord& record) {
    std::string text;
    // About ten bytes per point plus room for the header and events: 16,000 points reserve 164,096
    // bytes, so most files are built without a reallocation.
    text.reserve(static_cast<size_t>(record.pointCount) * 10 + 4096);
    AppendLine(text, record.pointCount);
    // The count line holds record.pointCount as it stands, but the point lines stop at
    // kMaxDevicePoints as well as at the count.
    for (int32_t i = 0; i < record.pointCount && i < kMaxDevicePoints; ++i) AppendLine(text, record.points[i]);
    for (int32_t value : {record.rangeM, record.pulseWidthNs, record.wavelengthNm}) AppendLine(text, value);
    AppendLine(text, record.groupIndex);
    AppendLine(text, record.averagingTimeS);
    for (int32_t value : {record.automaticFlag, record.measurementMode, record.year, record.month, record.day,
                          record.hour, record.minute, record.second}) {
        AppendLine(text, value);
    }
    for (float value : record.unusedValues) AppendLine(text, value);
    AppendLine(text, record.eventCount);
    // Each event writes its six fields as six consecutive lines before the next event begins,
    // rather than one field for every event.
    for (int32_t e = 0; e < record.eventCount && e < kMaxDeviceEvents; ++e) {
        AppendLine(text, record.eventPositions[e]);
        AppendLine(text, record.eventTypes[e]);
        AppendLine(text, record.eventReflectances[e]);
        AppendLine(text, record.eventLosses[e]);
        AppendLine(text, record.eventAttenuations[e]);
        AppendLine(text, record.eventCumulativeLosses[e]);
    }
    AppendLine(text, record.samplingFrequencyHz);
    return text;
}

FileWriteResult WriteDeviceFile(const DeviceRecord& record, const std::string& path) {
    return WriteFileReplacing(path, DeviceFileText(record));
}

}  // namespace lumetra
