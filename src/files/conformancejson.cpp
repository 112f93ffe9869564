#include "files/conformancejson.h"

#include "model/tracesetjson.h"
#include "text/escape.h"

namespace lumetra {

namespace {

// The record of a file begins with its path. A name that is not UTF-8 is given as its Latin-1
// reading, each byte the character of the same number (JSON escapes the controls as \u00XX), with
// the bytes themselves in pathBytesHex.
nlohmann::ordered_json PathRecord(const std::string& path) {
    if (IsValidUtf8(path)) return {{"path", path}};
    return {{"path", Latin1AsUtf8(path)}, {"pathBytesHex", HexOfBytes(path)}};
}

}  // namespace

const char* VerdictName(const ConformanceReport& report) {
    if (report.HasErrors()) return "errors";
    return report.HasWarnings() ? "warnings" : "ok";
}

const char* SeverityName(FindingSeverity severity) {
    return severity == FindingSeverity::kError ? "error" : "warning";
}

nlohmann::ordered_json ConformanceReportToJson(const ConformanceReport& report) {
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const Finding& f : report.findings)
        findings.push_back({{"severity", SeverityName(f.severity)}, {"text", f.text}});
    nlohmann::ordered_json record = PathRecord(report.path);
    record.update({{"verdict", VerdictName(report)},
                   {"edition", EditionName(report.kind)},
                   {"blocks", report.present},
                   {"missing", report.missing},
                   {"unknown", report.unknown},
                   {"checksum", ChecksumStateName(report.checksum)},
                   {"findings", findings}});
    return record;
}

}  // namespace lumetra
