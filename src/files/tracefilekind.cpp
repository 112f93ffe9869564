#include "files/tracefilekind.h"

#include "files/legacyfile.h"
#include "files/sormap.h"

namespace lumetra {

TraceFileKind DetectTraceFileKind(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 'M' && bytes[1] == 'a' && bytes[2] == 'p') return TraceFileKind::kSorIssue2;
    if (HasLegacyStamp(bytes)) return TraceFileKind::kLegacy;
    if (IsIssue1Map(bytes)) return TraceFileKind::kSorIssue1;
    return TraceFileKind::kUnknown;
}

bool IsSorTraceFile(std::span<const uint8_t> bytes) {
    const TraceFileKind kind = DetectTraceFileKind(bytes);
    return kind == TraceFileKind::kSorIssue2 || kind == TraceFileKind::kSorIssue1;
}

}  // namespace lumetra
