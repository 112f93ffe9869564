#include "cli/loadfile.h"

#include <iostream>

#include "cli/commands.h"

namespace lumetra::cli {

bool LoadForCommand(const std::string& path, TraceSet& set, FileWorkspace& work) {
    const LoadResult result = LoadTraceFile(set, path, work);
    if (result.Replaced()) return true;
    for (const std::string& message : result.messages) std::cerr << message << '\n';
    if (!result.detail.empty()) std::cerr << "lumetra-cli: " << result.detail << '\n';
    return false;
}

int SaveForCommand(const TraceSet& set, const std::string& path, CSorFileRW& image) {
    const SaveResult result = SaveTraceSet(set, path, image);
    if (result.code != kSaveOk) {
        for (const std::string& message : result.messages) std::cerr << message << '\n';
        std::cerr << "lumetra-cli: " << result.detail << '\n';
        return kExitFileError;
    }
    for (const std::string& written : result.paths) std::cout << written << '\n';
    return kExitOk;
}

}  // namespace lumetra::cli
