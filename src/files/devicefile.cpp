/*
 * Parses the instrument's white-space separated number text into a DeviceRecord, or reads only as
 * far as the measurement date for file lists. A DeviceTokenReader yields one number at a time.
 * FieldReader wraps it so that each read names its field and keeps the reason of the first
 * failure, because every chain of reads stops at the first false. ReadHead and ReadDate are shared
 * by the full read and the date read, so both walk the same token sequence; the date read parses
 * the points and discards them. Bounds are checked as each field is read, and group index and
 * averaging time fall back to defaults instead of failing.
 */
#include "files/devicefile.h"

#include <type_traits>

#include "files/filebytes.h"
#include "text/format.h"

namespace lumetra {

namespace {

// Used by ReadRecord in place of a group index outside 1.2..1.8.
constexpr float kDefaultGroupIndex = 1.4685f;
// Used by ReadRecord in place of an averaging time outside 1..1000 s.
constexpr float kDefaultAveragingTimeS = 30;

// The years a measurement date may have: the date text has four digits, and the time stamp's
// calendar arithmetic (year - 1900 in an int) must not overflow.
constexpr int32_t kFirstYear = 0;
constexpr int32_t kLastYear = 9999;

// A view over bytes without a copy; it is valid only while bytes is not resized, and each parse
// finishes before the caller can reuse the buffer.
std::string_view TextOf(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads the fields in file order, remembering why the first failing one failed.
class FieldReader {
public:
    explicit FieldReader(DeviceTokenReader& tokens) : tokens_(tokens) {}

    template <typename T>
    bool Read(T& value, std::string_view field) {
        DeviceTokenReader::Status status;
        if constexpr (std::is_same_v<T, int32_t>) {
            status = tokens_.ReadInt(value);
        } else if constexpr (std::is_same_v<T, double>) {
            status = tokens_.ReadDouble(value);
        } else {
            status = tokens_.ReadFloat(value);
        }
        if (status == DeviceTokenReader::Status::kOk) return true;
        // Overwrites any earlier reason; callers stop at the first false, so the reason kept is
        // that of the first failure.
        reason_ = DescribeTokenFailure(tokens_, status, field);
        return false;
    }

    // Reads an integer that must lie within low..high.
    bool ReadBounded(int32_t& value, std::string_view field, int32_t low, int32_t high) {
        if (!Read(value, field)) return false;
        if (value >= low && value <= high) return true;
        // %.*s because a string_view need not end in a null byte; a range of 300 gives "range: 300
        // is outside 400..500000".
        reason_ =
            FormatText("%.*s: %d is outside %d..%d", static_cast<int>(field.size()), field.data(), value, low, high);
        return false;
    }

    bool Fail(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }
    // true gives a success with an empty reason, and false gives the reason stored by the failing
    // read.
    DeviceResult Result(bool ok) const { return ok ? DeviceResult{} : DeviceResult::Failure(reason_); }

private:
    DeviceTokenReader& tokens_;
    std::string reason_;
};

// The fields up to and including the wavelength, shared by the full read and the date read.
struct HeadFields {
    int32_t pointCount = 0;
    int32_t rangeM = 0;
    int32_t pulseWidthNs = 0;
    int32_t wavelengthNm = 0;
};

// Reads the head; the points go to points when it is given and are only checked otherwise.
bool ReadHead(FieldReader& in, HeadFields& head, double* points) {
    // Bounded before the loop, so points[i] below stays inside the 32,768-entry array.
    if (!in.ReadBounded(head.pointCount, "point count", 1, kMaxDevicePoints)) return false;
    double ignored = 0;
    for (int32_t i = 0; i < head.pointCount; ++i) {
        // Without a points array every point is still parsed into ignored, so a malformed point
        // also fails the date read and the tokens after it stay aligned.
        if (!in.Read(points ? points[i] : ignored, "point")) return false;
    }
    // && stops at the first failing field, so no later field is read after a failure.
    return in.ReadBounded(head.rangeM, "range", 400, 500000) &&
           in.ReadBounded(head.pulseWidthNs, "pulse width", 1, 50000) &&
           in.ReadBounded(head.wavelengthNm, "wavelength", 800, 1700);
}

// The fields from the automatic flag to the second.
struct DateFields {
    int32_t automaticFlag = 0, measurementMode = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool ReadDate(FieldReader& in, DateFields& date) {
    // Only the year is bounded; month, day and time are taken as read, and TimeStampOf turns an
    // impossible month into 0.
    return in.Read(date.automaticFlag, "automatic flag") && in.Read(date.measurementMode, "measurement mode") &&
           in.ReadBounded(date.year, "year", kFirstYear, kLastYear) && in.Read(date.month, "month") &&
           in.Read(date.day, "day") && in.Read(date.hour, "hour") && in.Read(date.minute, "minute") &&
           in.Read(date.second, "second");
}

bool ReadEvents(FieldReader& in, DeviceRecord& record) {
    // Bounded to 0..100 first, because each event writes index e of the 100-entry arrays.
    if (!in.ReadBounded(record.eventCount, "event count", 0, kMaxDeviceEvents)) return false;
    for (int32_t e = 0; e < record.eventCount; ++e) {
        if (!in.Read(record.eventPositions[e], "event position") || !in.Read(record.eventTypes[e], "event type") ||
            !in.Read(record.eventReflectances[e], "event reflectance") ||
            !in.Read(record.eventLosses[e], "event loss") ||
            !in.Read(record.eventAttenuations[e], "event attenuation") ||
            !in.Read(record.eventCumulativeLosses[e], "event cumulative loss")) {
            return false;
        }
    }
    return true;
}

bool ReadRecord(FieldReader& in, DeviceRecord& record) {
    HeadFields head;
    // The points go straight into the record; the other head fields are copied only after the
    // whole head reads.
    if (!ReadHead(in, head, record.points.data())) return false;
    record.pointCount = head.pointCount;
    record.rangeM = head.rangeM;
    record.pulseWidthNs = head.pulseWidthNs;
    record.wavelengthNm = head.wavelengthNm;
    if (!in.Read(record.groupIndex, "group index")) return false;
    // The negated test replaces every value not inside the range: 2.0 becomes 1.4685 and the read
    // goes on.
    if (!(record.groupIndex >= 1.2f && record.groupIndex <= 1.8f)) record.groupIndex = kDefaultGroupIndex;
    if (!in.Read(record.averagingTimeS, "averaging time")) return false;
    if (record.averagingTimeS < 1 || record.averagingTimeS > 1000) record.averagingTimeS = kDefaultAveragingTimeS;
    DateFields date;
    if (!ReadDate(in, date)) return false;
    record.automaticFlag = date.automaticFlag;
    record.measurementMode = date.measurementMode;
    record.year = date.year;
    record.month = date.month;
    record.day = date.day;
    record.hour = date.hour;
    record.minute = date.minute;
    record.second = date.second;
    // Five values that must be present and numeric, although the record does not use them.
    for (float& value : record.unusedValues) {
        if (!in.Read(value, "reserved value")) return false;
    }
    // Nothing after the sampling frequency is read.
    return ReadEvents(in, record) && in.Read(record.samplingFrequencyHz, "sampling frequency");
}

std::string ReadDateText(DeviceTokenReader& tokens) {
    FieldReader in(tokens);
    HeadFields head;
    float groupIndex = 0;
    float averagingTime = 0;
    DateFields date;
    // Out of range, the group index makes the date unreadable here, where the full read would use
    // the default.
    if (!ReadHead(in, head, nullptr) || !in.Read(groupIndex, "group index")) return {};
    if (!(groupIndex >= 1.2f && groupIndex <= 1.8f)) return {};
    if (!in.Read(averagingTime, "averaging time") || !ReadDate(in, date)) return {};
    return FormatText("%4d.%02d.%02d  %02d:%02d:%02d", date.year, date.month, date.day, date.hour, date.minute,
                      date.second);
}

}  // namespace

bool HasDeviceFileExtension(std::string_view name) {
    return name.ends_with(".otdr") || name.ends_with(".OTDR");
}

std::string DeviceOutputPath(const std::string& devicePath) {
    // "x.otdr" loses "otdr" and gains "sor", giving "x.sor"; the min keeps a name shorter than
    // four characters from underflowing, so "ab" gives "sor".
    return devicePath.substr(0, devicePath.size() - std::min<size_t>(4, devicePath.size())) + "sor";
}

DeviceResult ReadDeviceFile(DeviceRecord& record, const std::string& path, std::vector<uint8_t>& bytes) {
    // The extension is checked before anything is opened.
    if (!HasDeviceFileExtension(path)) return DeviceResult::Failure("the name does not end in .otdr or .OTDR");
    // ReadFileInto is given kMaxDeviceFileBytes as its limit, and the reason it returns is kept in
    // the failure text.
    if (const FileReadResult read = ReadFileInto(path, bytes, kMaxDeviceFileBytes); !read.Ok())
        return DeviceResult::Failure("cannot read the file: " + read.Reason());
    return ReadDeviceText(record, TextOf(bytes));
}

DeviceResult ReadDeviceText(DeviceRecord& record, std::string_view text) {
    DeviceTokenReader tokens(text);
    FieldReader in(tokens);
    return in.Result(ReadRecord(in, record));
}

std::string ReadDeviceFileDate(const std::string& folder, const std::string& name) {
    std::vector<uint8_t> bytes;
    // folder and name are joined with '/'; every read failure gives empty text, with no reason.
    if (!ReadFileInto(folder + "/" + name, bytes, kMaxDeviceFileBytes).Ok()) return {};
    return ReadDeviceTextDate(TextOf(bytes));
}

std::string ReadDeviceTextDate(std::string_view text) {
    DeviceTokenReader tokens(text);
    return ReadDateText(tokens);
}

}  // namespace lumetra
