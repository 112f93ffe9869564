// The subcommands of lumetra-cli. Each takes the arguments after its name (run settings already
// removed) and the text settings of the run, and returns the exit code: 0 success, 1 a file could
// not be loaded or written, 2 usage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/textsettings.h"

namespace lumetra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;

using Arguments = std::vector<std::string>;

struct Command {
    std::string_view name;
    std::string_view usage;    // one line: arguments and options
    std::string_view summary;  // one line: what it does
    // Null for the commands that draw (render, report): lumetra-cli hands them to lumetra-cli-draw.
    int (*run)(const Arguments& args, const TextSettings& text);
};

// Every command, in the order --help lists them.
const std::vector<Command>& AllCommands();

}  // namespace lumetra::cli
