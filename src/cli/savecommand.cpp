// lumetra-cli save IN.sor OUT.sor: loads a trace file as the open command does and saves the set
// as the save command does.
#include "cli/loadfile.h"
#include "cli/options.h"

namespace lumetra::cli {

int RunSave(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options = ParseOptions(args, {}, {});
    if (!options.ok) return UsageError("save", options.error);
    if (options.positional.size() != 2) return UsageError("save", "expects an input and an output file");
    Session session(text, SessionKind::kFiles);
    if (!LoadForCommand(session, options.positional[0])) return kExitFileError;
    return SaveForCommand(session, options.positional[1]);
}

}  // namespace lumetra::cli
