#include "cli/drawingprogram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "cli/commands.h"

namespace lumetra::cli {

namespace {

namespace fs = std::filesystem;

// Beside the running lumetra-cli in a build tree; otherwise in <prefix>/libexec/lumetra, reached
// from the installed lumetra-cli's folder by the relative path the build recorded.
fs::path DrawingProgramPath() {
    std::error_code error;
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path beside = folder / kDrawingProgramName;
    if (fs::is_regular_file(beside, error)) return beside;
    return (folder / LUMETRA_LIBEXEC_FROM_BIN / kDrawingProgramName).lexically_normal();
}

}  // namespace

int ExecDrawingProgram(char** argv) {
    const std::string program = DrawingProgramPath().string();
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    for (char** argument = argv + 1; *argument; ++argument) arguments.push_back(*argument);
    arguments.push_back(nullptr);
    std::cout.flush();
    execv(program.c_str(), arguments.data());
    std::cerr << "lumetra-cli: cannot run " << program << ": " << std::strerror(errno) << '\n';
    return kExitFileError;
}

}  // namespace lumetra::cli
