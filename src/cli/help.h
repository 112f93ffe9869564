// The texts of lumetra-cli about itself: --help, COMMAND --help, --version and the manual page,
// all written from the command table.
#pragma once

#include <ostream>
#include <string>

#include "cli/commands.h"

namespace lumetra::cli {

void PrintHelp(std::ostream& out);
void PrintCommandHelp(const Command& command, std::ostream& out);
void PrintVersion(std::ostream& out);
// lumetra-cli(1) in roff.
std::string CliManualPage();

}  // namespace lumetra::cli
