// The command table of lumetra-cli; each command lives in its own file.
#include "cli/commands.h"

namespace lumetra::cli {

int RunInfo(const Arguments& args);  // infocommand.cpp
int RunSave(const Arguments& args);  // savecommand.cpp

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> commands = {
        {"info", "FILE [--json] [--samples OUT.csv]",
         "load FILE with its wavelength group and print the trace set (--json: as JSON; --samples: slot 0 as CSV)",
         RunInfo},
        {"save", "IN.sor OUT.sor",
         "load IN.sor with its wavelength group and save the set (one file per trace, \"-<nm>\" added for several)",
         RunSave},
    };
    return commands;
}

}  // namespace lumetra::cli
