// lumetra-cli about itself: the command list, the help of each command, the version and the
// manual page, which are all written from the one command table.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_run.h"

namespace lumetra {
namespace {

using test::CliRun;
using test::RunCli;

// The command names --help lists: the first word of each line indented by two spaces under
// "Commands:".
std::vector<std::string> ListedCommands() {
    std::istringstream lines(RunCli({"--help"}).out);
    std::vector<std::string> names;
    bool inList = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Commands:") {
            inList = true;
        } else if (line.empty()) {
            inList = false;
        } else if (inList && line.rfind("  ", 0) == 0 && line[2] != ' ') {
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return names;
}

TEST(CliHelp, EveryCommandHasItsHelpAndItsManualEntry) {
    const std::vector<std::string> names = ListedCommands();
    ASSERT_GE(names.size(), 5u);
    const std::string manual = RunCli({"--man"}).out;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const CliRun help = RunCli({name, "--help"});
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_EQ(help.out.rfind("Usage: lumetra-cli " + name + ' ', 0), 0u) << help.out;
        EXPECT_EQ(RunCli({"help", name}).out, help.out);
        EXPECT_NE(manual.find(".TP\n\\fB" + name + "\\fR"), std::string::npos);
    }
}

TEST(CliHelp, VersionManualAndUnknownCommands) {
    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("lumetra-cli " LUMETRA_VERSION, 0), 0u) << version.out;
    EXPECT_EQ(version.out.back(), '\n');

    const CliRun manual = RunCli({"--man"});
    EXPECT_EQ(manual.exitCode, 0);
    EXPECT_EQ(manual.out.rfind(".TH LUMETRA\\-CLI 1 ", 0), 0u);
    for (const char* section : {"SYNOPSIS", "COMMANDS", "OPTIONS", "EXIT STATUS", "ENVIRONMENT"}) {
        EXPECT_NE(manual.out.find(std::string(".SH ") + section + "\n"), std::string::npos) << section;
    }

    EXPECT_EQ(RunCli({"help", "nosuch"}).exitCode, 2);
    EXPECT_EQ(RunCli({"nosuch", "--help"}).exitCode, 2);
    EXPECT_EQ(RunCli({}).exitCode, 2);
}

}  // namespace
}  // namespace lumetra
