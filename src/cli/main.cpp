// lumetra-cli: the file, analysis and report work of the desktop program, without a window.
#include <algorithm>
#include <iostream>

#include "cli/commands.h"
#include "cli/drawingprogram.h"
#include "cli/help.h"
#include "cli/standardstreams.h"
#include "text/runsettings.h"

namespace lumetra::cli {
namespace {

int Run(int argc, char** argv) {
    const Arguments all(argv + 1, argv + argc);
    // The text settings of the run, handed to the command as a value.
    const lumetra::RunSettingsResult settings = lumetra::ParseRunSettings(all);
    if (!settings.ok) {
        std::cerr << "lumetra-cli: " << settings.error << '\n';
        return kExitUsage;
    }
    const Arguments& args = settings.rest;
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
        PrintHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? kExitUsage : kExitOk;
    }
    if (args[0] == "--version") {
        PrintVersion(std::cout);
        return kExitOk;
    }
    if (args[0] == "--man") {
        std::cout << CliManualPage();
        return kExitOk;
    }
    // "help COMMAND" and "COMMAND ... --help" print the help of that command.
    const bool helpFirst = args[0] == "help";
    const std::string& name = helpFirst ? args[1] : args[0];
    const Arguments rest(args.begin() + (helpFirst ? 2 : 1), args.end());
    for (const Command& command : AllCommands()) {
        if (command.name != name) continue;
        if (helpFirst || std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
            PrintCommandHelp(command, std::cout);
            return kExitOk;
        }
        if (!command.run) return ExecDrawingProgram(argv);
        return command.run(rest, settings.text);
    }
    std::cerr << "lumetra-cli: unknown command \"" << name << "\" (see --help)\n";
    return kExitUsage;
}

}  // namespace
}  // namespace lumetra::cli

int main(int argc, char** argv) {
    return lumetra::cli::RunWithCheckedOutput(argc, argv, lumetra::cli::Run);
}
