// Running the built lumetra-cli from a test: exit code and what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pdftext.h"
#include "sorfixture.h"

namespace lumetra::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The whole content of a file; empty when it cannot be read.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs program with the arguments (quoted for the shell) and collects its output.
inline CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& environment = "") {
    TempFolder folder;
    std::string command = environment + " '" + program + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + folder.Path("out") + "' 2>'" + folder.Path("err") + "'";
    CliRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    run.out = slurp(folder.Path("out"));
    run.err = slurp(folder.Path("err"));
    return run;
}

// Runs lumetra-cli with the arguments and collects its output.
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& environment = "") {
    return RunProgram(LUMETRA_CLI, args, environment);
}

}  // namespace lumetra::test
