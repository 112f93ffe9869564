// lumetra-cli-draw: the program that runs the commands of lumetra-cli that draw (render, report),
// so that lumetra-cli itself loads no Qt. lumetra-cli finds it beside itself (a build tree) or in
// the libexec folder of its installation, and replaces itself with it, as git runs its commands.
#pragma once

namespace lumetra::cli {

inline constexpr const char* kDrawingProgramName = "lumetra-cli-draw";

// Replaces this process with the drawing program, handing it argv[1...] unchanged: it reads the
// run settings and the command from them as lumetra-cli does, and its exit code is the user's.
// Returns (with a message on stderr) only when the program cannot be run: kExitFileError.
int ExecDrawingProgram(char** argv);

}  // namespace lumetra::cli
