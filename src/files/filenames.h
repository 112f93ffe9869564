// Names of trace files: the two rules for what counts as a trace file, side by side, and the
// split of a path into its folder and its file name.
#pragma once

#include <string>

namespace lumetra {

// Opening a file (the open command, the file list, LoadTraceFile): the name ends in "sor", "SOR"
// or "Sor", with or without a dot before it.
bool IsOpenedTraceFileName(const std::string& path);

// Dropping files on the main window: only names ending in ".sor", ".SOR" or ".Sor" count.
bool IsDroppedTraceFileName(const std::string& path);

// Everything after the last '/'; the whole path when it has none.
std::string FileNameOf(const std::string& path);

// Everything before the last '/' ("/" for a file in the root); empty when the path has no '/'.
std::string FolderOf(const std::string& path);

}  // namespace lumetra
