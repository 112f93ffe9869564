#include "cli/loadfile.h"

#include <iostream>

#include "cli/commands.h"

namespace lumetra::cli {

bool LoadForCommand(const std::string& path, TraceSet& set, FileWorkspace& work) {
    const LoadResult result = LoadTraceFile(set, path, work);
    if (result.Replaced()) return true;
    PrintLoadFailure(result.messages, result.detail);
    return false;
}

int SaveForCommand(const TraceSet& set, const std::string& path, CSorFileRW& image) {
    const SaveResult result = SaveTraceSet(set, path, image);
    if (!result.Saved()) {
        for (const std::string& message : result.messages) std::cerr << message << '\n';
        std::cerr << "lumetra-cli: " << result.detail << '\n';
        return kExitFileError;
    }
    for (const std::string& written : result.paths) std::cout << written << '\n';
    return kExitOk;
}

void PrintLoadFailure(const std::vector<std::string>& messages, const std::string& detail) {
    for (const std::string& message : messages) std::cerr << message << '\n';
    if (!detail.empty()) std::cerr << "lumetra-cli: " << detail << '\n';
}

}  // namespace lumetra::cli
