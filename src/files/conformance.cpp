/*
 * Checks a trace file's bytes against the SR-4731 layout and gathers every finding as an error or
 * a warning instead of stopping at the first one. CheckTraceFile reads the file into the
 * workspace's buffer, and CheckTraceBytes picks the kind from the bytes, sending SR-4731 files to
 * CheckSor and legacy containers to CheckLegacy. CheckSor reads the image once, then runs the
 * block, presence, checksum, fixed-parameter, data-point, event and text checks in turn, each
 * appending through a Checker. The workspace supplies the buffer, the image and the scratch trace
 * set that these reads fill.
 */
#include "files/conformance.h"

#include <algorithm>
#include <cinttypes>

#include "files/filebytes.h"
#include "files/legacyfile.h"
#include "files/sormap.h"
#include "files/sorslot.h"
#include "model/conversions.h"
#include "text/codepage.h"
#include "text/format.h"

namespace lumetra {

namespace {

constexpr uint32_t kLowestGroupIndex = 120000;  // 1.2 x 100,000
// The upper bound, 1.8 in the same five-decimal code; both bounds are accepted.
constexpr uint32_t kHighestGroupIndex = 180000;
constexpr double kLargestRangeKm = 300;  // the range table ends below it
// A text holding this byte sequence is reported as not valid in the file's code page.
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Appends findings to the report it refers to, which must outlive it.
struct Checker {
    ConformanceReport& report;

    void Warn(std::string text) { report.findings.push_back({FindingSeverity::kWarning, std::move(text)}); }
    void Fail(std::string text) { report.findings.push_back({FindingSeverity::kError, std::move(text)}); }
};

// Names read in every edition, plus two that only issue 2 knows; any other name is listed as
// unknown, not refused.
bool IsKnownBlock(std::string_view name, SorEdition edition) {
    static constexpr std::string_view kBoth[] = {"GenParams", "SupParams", "FxdParams",
                                                 "KeyEvents", "DataPts",   "Cksum"};
    if (std::find(std::begin(kBoth), std::end(kBoth), name) != std::end(kBoth)) return true;
    return edition == SorEdition::kIssue2 && (name == "LnkParams" || name == "SpclProprietary");
}

// Bytes the map's own fields and entries take, its name included.
uint64_t MapBytesUsed(const SorMap& map, SorEdition edition) {
    // Issue 2 counts 4 more bytes ahead of the 2+4+2 bytes of fixed fields; each entry adds its
    // name, a terminator, 2 and 4 bytes. Issue 1 with one entry "DataPts": 8 + 7+1+2+4 = 22.
    uint64_t used = (edition == SorEdition::kIssue2 ? 4 : 0) + 2 + 4 + 2;
    for (const SorMapEntry& entry : map.entries) used += entry.name.size() + 1 + 2 + 4;
    return used;
}

bool BeginsWithName(std::span<const uint8_t> bytes, const SorBlockPlace& place) {
    // A cursor bounded to the block, so a short block cannot be read past its end.
    ByteCursor cursor(bytes, place.begin, place.end, place.name);
    // Keeping one byte more than the name makes a longer name such as "DataPtsX" compare unequal;
    // the offset test needs the terminator right after the name, so a block holding exactly
    // "DataPts" and no zero fails.
    return cursor.ReadZeroTerminated(place.name.size() + 1) == place.name &&
           cursor.Offset() == place.begin + place.name.size() + 1;
}

void CheckBlocks(std::span<const uint8_t> bytes, const CSorFileRW& image, Checker& check) {
    const SorEdition edition = image.Edition();
    const std::vector<SorBlockPlace> places = PlaceBlocks(image.map);
    std::vector<std::string> seen;
    for (const SorBlockPlace& place : places) {
        if (!IsKnownBlock(place.name, edition)) {
            // Unknown blocks are listed, not checked, and not counted as seen, so a repeated
            // unknown name is listed each time.
            check.report.unknown.push_back(place.name);
            continue;
        }
        // Only the first entry of a repeated known name is checked and listed as present.
        if (std::find(seen.begin(), seen.end(), place.name) != seen.end()) {
            check.Warn("block " + place.name + " is listed twice; only the first is read");
            continue;
        }
        seen.push_back(place.name);
        if (place.end == place.begin) continue;  // listed empty: absent, as some instruments write it
        // Only issue 2 blocks begin with their name; a block ending past the file is not tested
        // here and is still listed as present.
        if (edition == SorEdition::kIssue2 && place.end <= bytes.size() && !BeginsWithName(bytes, place)) {
            check.Fail(FormatText("block %s at offset %" PRIu64 " does not begin with its name", place.name.c_str(),
                                  place.begin));
            continue;
        }
        check.report.present.push_back(place.name);
    }
    const uint64_t used = MapBytesUsed(image.map, edition);
    // Compares the stored map size with the bytes its decoded fields and entries take.
    if (image.map.mapSize < used) {
        check.Fail(FormatText("the map's size %u is smaller than its %" PRIu64 " bytes: blocks overlap the map",
                              image.map.mapSize, used));
    }
    // Entries beyond kMaxMapBlocks are not read, so only the announced count shows them.
    if (image.map.blockCount > kMaxMapBlocks) {
        check.Warn(
            FormatText("the map lists %u blocks; only the first %d are read", image.map.blockCount, kMaxMapBlocks));
    }
}

void CheckNeededBlocks(const CSorFileRW& image, Checker& check) {
    const std::pair<const SorBlockState*, const char*> needed[] = {{&image.fxdParams, "FxdParams"},
                                                                   {&image.dataPts, "DataPts"},
                                                                   {&image.genParams, "GenParams"},
                                                                   {&image.supParams, "SupParams"}};
    for (const auto& [block, name] : needed) {
        if (block->present) continue;
        check.report.missing.push_back(name);
        // Without FxdParams or DataPts there is no trace, which is an error; a missing GenParams
        // or SupParams is only a warning.
        const bool trace = block == &image.fxdParams || block == &image.dataPts;
        (trace ? check.Fail(std::string("no ") + name + " block: the file holds no trace")
               : check.Warn(std::string("no ") + name + " block"));
    }
}

void CheckChecksum(const CSorFileRW& image, Checker& check) {
    // The state is recorded even when valid, which adds no finding.
    check.report.checksum = image.Checksum();
    switch (image.Checksum()) {
    case ChecksumState::kValid:
        break;
    case ChecksumState::kInvalid:
        check.Warn(FormatText("checksum 0x%04X is not the CRC-16 of the file", image.cksum.checksum));
        break;
    case ChecksumState::kZero:
        check.Warn("checksum stored as 0");
        break;
    case ChecksumState::kAbsent:
        check.Warn("no Cksum block");
        break;
    }
}

void CheckFixedParams(const SorFxdParams& fxd, Checker& check) {
    if (!fxd.present) return;
    // Bounds are inclusive; the message shows the code as a five-decimal index.
    if (fxd.groupIndex < kLowestGroupIndex || fxd.groupIndex > kHighestGroupIndex) {
        check.Fail(FormatText("group index %.5f outside 1.2-1.8", fxd.groupIndex * 0.00001));
    }
    if (fxd.pulseWidths.empty()) check.Fail("no pulse width");
    // Spacings are numbered from 1 in the message; each zero spacing gives its own error.
    for (size_t i = 0; i < fxd.dataSpacing.size(); ++i) {
        if (fxd.dataSpacing[i] == 0) check.Fail(FormatText("data spacing %zu is 0", i + 1));
    }
    const double rangeKm = AcquisitionRangeKm(fxd);
    // The negated test also warns on a NaN; a range of 0 or of exactly the largest range is
    // outside.
    if (!(rangeKm > 0) || rangeKm >= kLargestRangeKm) {
        check.Warn(FormatText("acquisition range %.6g km outside the range table (0-%g km)", rangeKm, kLargestRangeKm));
    }
}

void CheckDataPoints(const SorDataPts& data, const SorFxdParams& fxd, Checker& check) {
    if (!data.present) return;
    uint64_t held = 0;
    // A non-positive scale factor is warned for each group it appears in.
    for (const SorDataGroup& group : data.groups) {
        held += group.count;
        if (group.scaleFactor <= 0) check.Warn(FormatText("scale factor %d is not positive", group.scaleFactor));
    }
    // A negative group count, or one that differs from the groups read, is an error.
    if (data.groupCount < 0 || static_cast<size_t>(data.groupCount) != data.groups.size()) {
        check.Fail(FormatText("DataPts announces %d groups", data.groupCount));
    }
    if (data.pointCount == 0) check.Fail("DataPts holds no points");
    // The groups' counts are summed in 64 bits, then compared with the announced point count.
    if (held != data.pointCount) {
        check.Fail(FormatText("DataPts announces %u points, its groups hold %" PRIu64, data.pointCount, held));
    }
    uint64_t acquired = 0;
    for (const uint32_t points : fxd.pointsPerPulse) acquired += points;
    // A mismatch with FxdParams's points per pulse is only a warning, and only when FxdParams was
    // read.
    if (fxd.present && acquired != data.pointCount) {
        check.Warn(FormatText("FxdParams counts %" PRIu64 " points, DataPts %u", acquired, data.pointCount));
    }
}

void CheckEvents(const CSorFileRW& image, Checker& check) {
    const SorKeyEvents& events = image.keyEvents;
    if (!events.present) return;
    if (events.count < 0) check.Fail(FormatText("KeyEvents announces %d events", events.count));
    // More events than a trace keeps is a warning; the rest would be dropped on load.
    if (events.count > kEventsPerTrace) {
        check.Warn(FormatText("%d events; a trace keeps the first %d", events.count, kEventsPerTrace));
    }
    const SorFxdParams& fxd = image.fxdParams;
    // The trace length needs a non-zero first spacing and DataPts; without them events are only
    // checked for negative times.
    const bool spaced = !fxd.dataSpacing.empty() && fxd.dataSpacing[0] != 0 && image.dataPts.present;
    // The trace length: the first spacing converted to km, divided by 10000, times the point
    // count.
    const double traceKm = spaced ? TravelTimeToKm(static_cast<int32_t>(fxd.dataSpacing[0]), fxd.groupIndex) / 10000 *
                                        image.dataPts.pointCount
                                  : 0;
    for (size_t i = 0; i < events.events.size(); ++i) {
        const int32_t time = events.events[i].propagationTime;
        if (time < 0) {
            check.Fail(FormatText("event %zu has the negative time %d", i + 1, time));
        } else if (spaced && TravelTimeToKm(time, fxd.groupIndex) > traceKm) {
            check.Warn(FormatText("event %zu at %.4f km lies beyond the trace (%.4f km)", i + 1,
                                  TravelTimeToKm(time, fxd.groupIndex), traceKm));
        }
    }
}

void CheckTexts(const CSorFileRW& image, Checker& check) {
    const SorGenParams& g = image.genParams;
    const SorSupParams& s = image.supParams;
    const std::pair<const std::string*, const char*> texts[] = {{&g.cableId, "cable ID"},
                                                                {&g.fiberId, "fiber ID"},
                                                                {&g.originatingLocation, "start location"},
                                                                {&g.terminatingLocation, "end"},
                                                                {&g.cableCode, "cable code"},
                                                                {&g.operatorName, "operator"},
                                                                {&g.comment, "comment"},
                                                                {&s.supplierName, "supplier"},
                                                                {&s.mainframeId, "mainframe ID"},
                                                                {&s.mainframeSerial, "serial"},
                                                                {&s.moduleId, "module ID"},
                                                                {&s.moduleSerial, "module serial"},
                                                                {&s.softwareRevision, "software"},
                                                                {&s.other, "other"}};
    for (const auto& [text, name] : texts) {
        // Each listed text is searched for the replacement bytes; the finding names the field and
        // the code page.
        if (text->find(kReplacementUtf8) != std::string::npos) {
            check.Warn(std::string("the ") + name + " is not valid text in the code page " + image.Text().CodePage());
        }
    }
}

void CheckSor(std::span<const uint8_t> bytes, CSorFileRW& image, Checker& check) {
    // Reading fills the image; its last error describes where reading first failed.
    const bool read = image.ReadBytes(bytes) == SorStatus::kOk;
    if (!read) check.Fail(image.LastError().Describe());
    // A failure in the map leaves no block places to check.
    if (image.LastError().block == "Map") return;  // no map: nothing more to say
    CheckBlocks(bytes, image, check);
    // After another read failure the block list is still checked, but not the block contents.
    if (!read) return;
    CheckNeededBlocks(image, check);
    CheckChecksum(image, check);
    CheckFixedParams(image.fxdParams, check);
    CheckDataPoints(image.dataPts, image.fxdParams, check);
    CheckEvents(image, check);
    CheckTexts(image, check);
}

void CheckLegacy(std::span<const uint8_t> bytes, TraceSet& scratch, Checker& check) {
    // The loader fills the scratch set; only its status is used here.
    switch (LoadLegacyContainer(bytes, scratch)) {
    case LegacyStatus::kTooShort:
        check.Fail(FormatText("legacy container of %zu bytes, shorter than its header announces", bytes.size()));
        break;
    case LegacyStatus::kInvalidFormat:
        check.Fail("legacy container with a trace count outside 1-4");
        break;
    case LegacyStatus::kOk:
        break;
    }
}

}  // namespace

bool ConformanceReport::HasErrors() const {
    // True when any finding is an error; an empty report has none.
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == FindingSeverity::kError; });
}

bool ConformanceReport::HasWarnings() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == FindingSeverity::kWarning; });
}

// kUnknown leaves the switch and takes the last return.
const char* EditionName(TraceFileKind kind) {
    switch (kind) {
    case TraceFileKind::kSorIssue1:
        return "issue 1";
    case TraceFileKind::kSorIssue2:
        return "issue 2";
    case TraceFileKind::kLegacy:
        return "legacy container";
    case TraceFileKind::kUnknown:
        break;
    }
    return "not a trace file";
}

ConformanceReport CheckTraceBytes(std::span<const uint8_t> bytes, ConformanceWorkspace& work) {
    ConformanceReport report;
    // Set for any bytes handed in, even ones that are not a trace file; the failed reads in
    // CheckTraceFile do not set it.
    report.readable = true;
    report.kind = DetectTraceFileKind(bytes);
    Checker check{report};
    switch (report.kind) {
    case TraceFileKind::kSorIssue1:
    case TraceFileKind::kSorIssue2:
        CheckSor(bytes, work.image, check);
        break;
    case TraceFileKind::kLegacy:
        // The scratch set is reached through a pointer, which must be set before a legacy
        // container is checked.
        CheckLegacy(bytes, *work.legacy, check);
        break;
    case TraceFileKind::kUnknown:
        check.Fail("neither an SR-4731 file nor a legacy container");
        break;
    }
    return report;
}

ConformanceReport CheckTraceFile(const std::string& path, ConformanceWorkspace& work) {
    ConformanceReport report;
    // The file goes into the workspace's buffer, limited to kMaxTraceFileBytes; a larger file
    // gives the error below.
    const FileReadResult read = ReadFileInto(path, work.bytes, kMaxTraceFileBytes);
    if (read.Ok()) {
        report = CheckTraceBytes(work.bytes, work);
    } else if (read.status == FileReadStatus::kTooLarge) {
        report.findings.push_back({FindingSeverity::kError, "larger than any trace file"});
    } else {
        report.findings.push_back({FindingSeverity::kError, "cannot be read: " + read.Reason()});
    }
    // Set after every outcome, since assigning the report from CheckTraceBytes would otherwise
    // replace it.
    report.path = path;
    return report;
}

}  // namespace lumetra
