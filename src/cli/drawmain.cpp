// lumetra-cli-draw: the commands of lumetra-cli that draw. lumetra-cli runs it with its own
// arguments once it has answered --help and the other texts about itself.
#include <iostream>
#include <string_view>

#include "cli/commands.h"
#include "cli/drawingprogram.h"
#include "cli/standardstreams.h"
#include "text/runsettings.h"

namespace lumetra::cli {
int RunRender(const Arguments& args, const TextSettings& text);  // rendercommand.cpp
int RunReport(const Arguments& args, const TextSettings& text);  // reportcommand.cpp
int RunBidir(const Arguments& args, const TextSettings& text);   // bidircommand.cpp

namespace {

int Run(int argc, char** argv) {
    const lumetra::RunSettingsResult settings = lumetra::ParseRunSettings(Arguments(argv + 1, argv + argc));
    if (!settings.ok) {
        std::cerr << "lumetra-cli: " << settings.error << '\n';
        return kExitUsage;
    }
    const Arguments& args = settings.rest;
    struct DrawingCommand {
        std::string_view name;
        int (*run)(const Arguments& args, const lumetra::TextSettings& text);
    };
    for (const DrawingCommand& command : {DrawingCommand{"render", RunRender}, DrawingCommand{"report", RunReport},
                                          DrawingCommand{"bidir", RunBidir}}) {
        if (!args.empty() && args[0] == command.name)
            return command.run(Arguments(args.begin() + 1, args.end()), settings.text);
    }
    std::cerr << kDrawingProgramName
              << ": runs the commands render, report and bidir of lumetra-cli (see lumetra-cli --help)\n";
    return kExitUsage;
}

}  // namespace
}  // namespace lumetra::cli

int main(int argc, char** argv) {
    return lumetra::cli::RunWithCheckedOutput(argc, argv, lumetra::cli::Run);
}
