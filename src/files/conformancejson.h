// A conformance report as JSON: the records of `check --json` and of the Python module's check.
#pragma once

#include <nlohmann/json.hpp>

#include "files/conformance.h"

namespace lumetra {

// "errors", "warnings" or "ok".
const char* VerdictName(const ConformanceReport& report);
// "error" or "warning".
const char* SeverityName(FindingSeverity severity);

// The record of one file: path (and pathBytesHex for a name that is not UTF-8), verdict, edition,
// blocks, missing, unknown, checksum and findings.
nlohmann::ordered_json ConformanceReportToJson(const ConformanceReport& report);

}  // namespace lumetra
