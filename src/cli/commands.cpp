// The command table of lumetra-cli; each command lives in its own file.
#include "cli/commands.h"

namespace lumetra::cli {

int RunInfo(const Arguments& args, const TextSettings& text);      // infocommand.cpp
int RunSave(const Arguments& args, const TextSettings& text);      // savecommand.cpp
int RunRender(const Arguments& args, const TextSettings& text);    // rendercommand.cpp
int RunSimulate(const Arguments& args, const TextSettings& text);  // simulatecommand.cpp
int RunAnalyse(const Arguments& args, const TextSettings& text);   // analysecommand.cpp

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> commands = {
        {"info", "FILE [--json] [--samples OUT.csv]",
         "load FILE with its wavelength group and print the trace set (--json: as JSON; --samples: slot 0 as CSV)",
         RunInfo},
        {"save", "IN.sor OUT.sor",
         "load IN.sor with its wavelength group and save the set (one file per trace, \"-<nm>\" added for several)",
         RunSave},
        {"analyse", "FILE [--slot N] [--json|--csv]",
         "load FILE with its wavelength group, analyse slot N (default 0) and print its event table "
         "(--csv: as CSV; --json: the analysed set as JSON)",
         RunAnalyse},
        {"render", "FILE -o OUT.png [--size WxH] [--analyse] [--zoom N] [--marker-a S] [--marker-b S]",
         "load FILE with its wavelength group and write the trace view for a WxH client area (default 940x650) "
         "as a PNG; --analyse: analyse the first trace first, --zoom: magnification steps on marker A, "
         "--marker-a/-b: marker sample indices",
         RunRender},
        {"simulate", "--scenario NAME|FILE.json --out DIR [--seed N] | --list",
         "simulate an OTDR trace and write DIR/NAME.sor with DIR/NAME.truth.json, its events (--list: the "
         "bundled scenarios)",
         RunSimulate},
    };
    return commands;
}

}  // namespace lumetra::cli
