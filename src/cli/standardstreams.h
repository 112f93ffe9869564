// The standard streams of a command: kept from being taken by a file the command opens, and checked
// at the end, so that output lost to a full disk or a closed pipe is an error, not a success.
#pragma once

namespace lumetra::cli {

// Runs a command-line program: its standard streams kept from being taken by a file it opens (a
// descriptor 0, 1 or 2 it was started without gets /dev/null the other way round, so writes to a
// closed standard output fail), the temporary files of its writes removed on SIGINT, SIGTERM and
// SIGHUP, then body. Returns body's exit code, or 1 with "cannot write standard output: REASON" on
// standard error when anything written to standard output was lost.
int RunWithCheckedOutput(int argc, char** argv, int (*body)(int argc, char** argv));

}  // namespace lumetra::cli
