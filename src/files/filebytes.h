// Whole-file input for the trace and device formats, and folder listings. Every read opens without
// blocking and refuses what is not a regular file, so a FIFO or a device named like a trace file
// never stalls a reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

enum class FileReadStatus { kOk, kCannotOpen, kNotRegular, kTooLarge };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::kOk;
    int errorNumber = 0;    // the system's error of a failed open or read
    size_t limitBytes = 0;  // the size limit a kTooLarge file exceeded

    bool Ok() const { return status == FileReadStatus::kOk; }
    // Why the read failed, for a message: "No such file or directory", "a folder, not a file",
    // "not a regular file", "larger than 10485760 bytes".
    std::string Reason() const;
};

// Reads the whole regular file into buffer, reusing its storage. Files above maxBytes are refused.
FileReadResult ReadFileInto(const std::string& path, std::vector<uint8_t>& buffer, size_t maxBytes);

// How many files ReadFileInto has opened in this process: tests and benchmarks count the reads of a
// load with it.
uint64_t FilesOpened();

// The file's creation time (its modification time where the file system keeps no creation time) in
// local time, "%4d/%d/%d %02d:%02d:%02d"; empty when the file cannot be examined.
std::string FileTimeText(const std::string& path);

// Names of the regular files (or links to them) in folder that `matches` accepts, leaving out
// names that begin with "."; sorted. Empty when the folder cannot be listed.
std::vector<std::string> FileNamesIn(const std::string& folder, bool (*matches)(std::string_view name));
// The same, with the system's error when the folder cannot be listed (0 when it was listed).
std::vector<std::string> FileNamesIn(const std::string& folder, bool (*matches)(std::string_view name),
                                     int& errorNumber);

// The system's text for an error number ("No space left on device").
std::string SystemErrorText(int errorNumber);

}  // namespace lumetra
