// Whole-file input and output for the trace formats.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

enum class FileReadStatus { kOk, kCannotOpen, kTooLarge };

// Reads the whole file into buffer, reusing its storage. Files above maxBytes are refused.
FileReadStatus ReadFileInto(const std::string& path, std::vector<uint8_t>& buffer, size_t maxBytes);

// How many files ReadFileInto has opened in this process: tests and benchmarks count the reads of a
// load with it.
uint64_t FilesOpened();

// Writes bytes to a new temporary file in the folder of path, flushes it and renames it over path.
// On failure the temporary file is removed and an existing file at path is left untouched.
bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);

// The file's creation time (its modification time where the file system keeps no creation time) in
// local time, "%4d/%d/%d %02d:%02d:%02d"; empty when the file cannot be examined.
std::string FileTimeText(const std::string& path);

// Names of the files in folder that `matches` accepts, leaving out names that begin with "." and
// sub-folders; sorted. Empty when the folder cannot be listed.
std::vector<std::string> FileNamesIn(const std::string& folder, bool (*matches)(std::string_view name));

}  // namespace lumetra
