#include "cli/loadfile.h"

#include <iostream>

namespace lumetra::cli {

bool LoadForCommand(const std::string& path, TraceSet& set, FileWorkspace& work) {
    const LoadResult result = LoadTraceFile(set, path, work);
    if (result.Replaced()) return true;
    for (const std::string& message : result.messages) std::cerr << message << '\n';
    if (!result.detail.empty()) std::cerr << "lumetra-cli: " << result.detail << '\n';
    return false;
}

}  // namespace lumetra::cli
