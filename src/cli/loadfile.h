// Loading and saving the files a command names, as the open and save commands do, with the messages
// on stderr.
#pragma once

#include <string>
#include <vector>

#include "files/fileflow.h"
#include "model/traceset.h"

namespace lumetra::cli {

// True when the set was replaced; otherwise prints the messages of the language and the facts of
// the failure to stderr.
bool LoadForCommand(const std::string& path, TraceSet& set, FileWorkspace& work);

// Saves the set as the save command does and prints the files written; returns the exit code.
int SaveForCommand(const TraceSet& set, const std::string& path, CSorFileRW& image);

// Prints the messages of a failed load and its facts to stderr.
void PrintLoadFailure(const std::vector<std::string>& messages, const std::string& detail);

}  // namespace lumetra::cli
