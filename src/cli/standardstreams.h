// The standard streams of a command: kept from being taken by a file the command opens, and checked
// at the end, so that output lost to a full disk or a closed pipe is an error, not a success.
#pragma once

namespace lumetra::cli {

// Where the process was started with descriptor 0, 1 or 2 closed, puts /dev/null there opened
// the other way round: writes to a closed standard output then fail instead of landing in the
// next file the command opens. Gives std::cout a buffer that remembers why a write failed.
void PrepareStandardStreams();

// Flushes standard output and returns the exit code: the command's, or 1 with "cannot write
// standard output: REASON" on standard error when anything written to it was lost.
int FinishStandardOutput(int exitCode);

}  // namespace lumetra::cli
