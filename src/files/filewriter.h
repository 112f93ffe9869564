// Writing every output of the programs (trace files, device files, reports, pictures, tables): the
// new content goes to a temporary file beside the target, is flushed and renamed over it, so that a
// failed or interrupted write leaves the old file as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumetra {

struct FileWriteResult {
    int errorNumber = 0;  // the system's error of the failed step; 0 on success

    explicit operator bool() const { return errorNumber == 0; }
    std::string Reason() const;  // "No space left on device"
};

// Replaces the file at path with bytes. The rules, the same for every output:
// - A symbolic link is written through: its target is replaced, the link stays.
// - A replaced file keeps its permission bits (and its owner where the process may set it); a new
//   file gets 0666 less the umask.
// - Where the folder cannot take a temporary file but the file itself may be written, the file is
//   rewritten in place once the whole content is ready (not atomic: an interruption can cut it).
// - What is not a regular file (a device such as /dev/full, a FIFO with a reader) is written
//   directly, and every write and the close are checked.
// A hard link to the replaced file keeps the old content: the name gets a new file.
FileWriteResult WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);
FileWriteResult WriteFileReplacing(const std::string& path, std::string_view text);

// "cannot write PATH: REASON", with control characters of the path escaped.
std::string CannotWriteMessage(const std::string& path, const FileWriteResult& result);

// True when both paths name one existing file (the same device and inode, through links).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace lumetra
