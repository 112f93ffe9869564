// lumetra-cli save IN.sor OUT.sor: loads a trace file as the open command does and saves the set
// as the save command does.
#include <iostream>
#include <memory>

#include "cli/loadfile.h"
#include "cli/options.h"

namespace lumetra::cli {

int RunSave(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options = ParseOptions(args, {}, {});
    if (!options.ok) return UsageError("save", options.error);
    if (options.positional.size() != 2) return UsageError("save", "expects an input and an output file");
    auto set = std::make_unique<TraceSet>();
    FileWorkspace work(text);
    if (!LoadForCommand(options.positional[0], *set, work)) return kExitFileError;
    return SaveForCommand(*set, options.positional[1], work.image);
}

}  // namespace lumetra::cli
