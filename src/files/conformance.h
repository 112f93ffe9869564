// The conformance check of one trace file: its container, the blocks its map lists, its checksum
// and the values that lie outside their valid ranges, each finding a warning or an error.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "files/sorfilerw.h"
#include "files/tracefilekind.h"
#include "model/traceset.h"

namespace lumetra {

enum class FindingSeverity { kWarning, kError };

struct Finding {
    FindingSeverity severity = FindingSeverity::kWarning;
    std::string text;
};

struct ConformanceReport {
    std::string path;
    TraceFileKind kind = TraceFileKind::kUnknown;
    bool readable = false;             // the file could be read from disk
    std::vector<std::string> present;  // known blocks read, in map order
    std::vector<std::string> missing;  // known blocks a trace needs that are not present
    std::vector<std::string> unknown;  // names the map lists that the reader does not know
    ChecksumState checksum = ChecksumState::kAbsent;
    std::vector<Finding> findings;

    bool HasErrors() const;
    bool HasWarnings() const;
};

// Everything one checking thread reuses between files.
struct ConformanceWorkspace {
    explicit ConformanceWorkspace(TextSettings text) : image(std::move(text)) {}
    CSorFileRW image;
    std::vector<uint8_t> bytes;
    std::unique_ptr<TraceSet> legacy = std::make_unique<TraceSet>();
};

// Checks the bytes of one file (the report's path is the caller's).
ConformanceReport CheckTraceBytes(std::span<const uint8_t> bytes, ConformanceWorkspace& work);
// Reads the file at path and checks it; a file that cannot be read is an error.
ConformanceReport CheckTraceFile(const std::string& path, ConformanceWorkspace& work);

// "issue 1", "issue 2", "legacy container" or "not a trace file".
const char* EditionName(TraceFileKind kind);

}  // namespace lumetra
