// Which trace container a file holds, decided from its first bytes.
#pragma once

#include <cstdint>
#include <span>

namespace lumetra {

enum class TraceFileKind {
    kSorIssue2,  // begins with "Map"
    kLegacy,     // begins with a legacy format stamp
    kSorIssue1,  // begins with an issue-1 map
    kUnknown,    // none of these: the loader treats it as a legacy container and refuses it
};

// Tried in the order of the enumeration.
TraceFileKind DetectTraceFileKind(std::span<const uint8_t> bytes);

// True for an SR-4731 file of either edition, which CSorFileRW reads.
bool IsSorTraceFile(std::span<const uint8_t> bytes);

}  // namespace lumetra
