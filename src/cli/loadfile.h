// Loading the file a command names, as the open command does, with its messages on stderr.
#pragma once

#include <string>
#include <vector>

#include "files/fileflow.h"
#include "model/traceset.h"

namespace lumetra::cli {

// True when the set was replaced; otherwise prints the messages of the language and the facts of
// the failure to stderr.
bool LoadForCommand(const std::string& path, TraceSet& set, FileWorkspace& work);

// Prints the messages of a failed load and its facts to stderr.
void PrintLoadFailure(const std::vector<std::string>& messages, const std::string& detail);

}  // namespace lumetra::cli
