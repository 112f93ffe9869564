// Running a command-line program from a test and collecting its exit code and output.
#pragma once

#include <string>
#include <vector>

namespace lumetra::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments (quoted for the shell), with `environment` (assignments
// such as "NAME=value") before it.
CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& environment = "");

}  // namespace lumetra::test
