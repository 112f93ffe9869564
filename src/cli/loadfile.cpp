#include "cli/loadfile.h"

#include <iostream>

namespace lumetra::cli {

bool LoadForCommand(const std::string& path, TraceSet& set, FileWorkspace& work) {
    const LoadResult result = LoadTraceFile(set, path, work);
    if (result.Replaced()) return true;
    PrintLoadFailure(result.messages, result.detail);
    return false;
}

void PrintLoadFailure(const std::vector<std::string>& messages, const std::string& detail) {
    for (const std::string& message : messages) std::cerr << message << '\n';
    if (!detail.empty()) std::cerr << "lumetra-cli: " << detail << '\n';
}

}  // namespace lumetra::cli
