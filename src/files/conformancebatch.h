// Checking an archive of trace files: collecting the files and checking them in parallel.
#pragma once

#include <string>
#include <vector>

#include "files/conformance.h"

namespace lumetra {

// The files named by paths: a file as given, a folder walked recursively for files whose name ends
// in ".sor" in any case, sorted within the folder. A path that does not exist is kept, so that its
// check reports it.
std::vector<std::string> CollectTraceFiles(const std::vector<std::string>& paths);

// Checks every file with jobs threads (at least one); the reports are in the order of files.
std::vector<ConformanceReport> CheckTraceFiles(const std::vector<std::string>& files, int jobs,
                                               const TextSettings& text);

}  // namespace lumetra
