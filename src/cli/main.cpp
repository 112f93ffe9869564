// lumetra-cli: the file, analysis and report work of the desktop program, without a window.
#include <iostream>

#include "cli/commands.h"
#include "text/runsettings.h"

namespace {

void PrintHelp(std::ostream& out) {
    out << "Usage: lumetra-cli COMMAND [ARGS...] [--language en|zh-CN|zh-TW|CODE] [--codepage NAME]\n\n"
           "Commands:\n";
    for (const lumetra::cli::Command& command : lumetra::cli::AllCommands()) {
        out << "  " << command.name << ' ' << command.usage << "\n      " << command.summary << '\n';
    }
    out << "\nOptions for every command:\n"
           "  --language L   language of messages (default en, or LUMETRA_LANGUAGE)\n"
           "  --codepage C   code page of texts inside files (default by language, or LUMETRA_CODEPAGE)\n"
           "  --help         this text\n\n"
           "Exit codes: 0 success, 1 a file could not be loaded or written, 2 usage error.\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lumetra::cli;
    const Arguments all(argv + 1, argv + argc);
    // The text settings of the run, handed to the command as a value.
    const lumetra::RunSettingsResult settings = lumetra::ParseRunSettings(all);
    if (!settings.ok) {
        std::cerr << "lumetra-cli: " << settings.error << '\n';
        return kExitUsage;
    }
    const Arguments& args = settings.rest;
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? kExitUsage : kExitOk;
    }
    for (const Command& command : AllCommands()) {
        if (command.name == args[0]) return command.run(Arguments(args.begin() + 1, args.end()), settings.text);
    }
    std::cerr << "lumetra-cli: unknown command \"" << args[0] << "\" (see --help)\n";
    return kExitUsage;
}
