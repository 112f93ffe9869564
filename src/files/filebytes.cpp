/*
 * Reads whole regular files into a buffer the caller reuses, counts successful opens in a
 * process-wide counter, and turns error numbers and file times into text. It also lists a folder's
 * regular files through a name filter. ReadFileInto opens without blocking, then checks the type
 * and size of the open descriptor before it reads. The file is read until its real end, so a file
 * that shrank in the meantime yields fewer bytes.
 */
#include "files/filebytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "files/descriptor.h"

namespace lumetra {

namespace {

// Relaxed ordering is enough because the value is only a tally and orders no other data.
std::atomic<uint64_t> filesOpened{0};

}  // namespace

uint64_t FilesOpened() {
    return filesOpened.load(std::memory_order_relaxed);
}

FileReadResult ReadFileInto(const std::string& path, std::vector<uint8_t>& buffer, size_t maxBytes) {
    const auto failed = [](FileReadStatus status, int errorNumber) { return FileReadResult{status, errorNumber, 0}; };
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0) return failed(FileReadStatus::kCannotOpen, errno);
    // A file is counted once it opens, even when it is then refused as a folder, a non-regular
    // file or too large.
    filesOpened.fetch_add(1, std::memory_order_relaxed);
    struct stat info {};
    // fstat on the descriptor examines the very file that was opened, not whatever the path names
    // by now.
    if (::fstat(file.Get(), &info) != 0) return failed(FileReadStatus::kCannotOpen, errno);
    if (S_ISDIR(info.st_mode)) return failed(FileReadStatus::kNotRegular, EISDIR);
    if (!S_ISREG(info.st_mode)) return failed(FileReadStatus::kNotRegular, 0);
    // The limit is inclusive: with maxBytes 10,485,760, a file of exactly that size is read and
    // one byte more fails, reporting the limit in limitBytes.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return {FileReadStatus::kTooLarge, 0, maxBytes};
    buffer.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // The size may change while the file is read: stop at its real end.
    while (done < buffer.size()) {
        const ssize_t got = ::read(file.Get(), buffer.data() + done, buffer.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(FileReadStatus::kCannotOpen, errno);
        // A zero read means the file ended early; the resize below trims the unread tail. A file
        // that grew is read only up to its fstat size.
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    buffer.resize(done);
    // A default FileReadResult has status kOk.
    return {};
}

std::string FileReadResult::Reason() const {
    switch (status) {
    case FileReadStatus::kOk:
        return {};
    case FileReadStatus::kCannotOpen:
        return SystemErrorText(errorNumber);
    case FileReadStatus::kNotRegular:
        return errorNumber == EISDIR ? "a folder, not a file" : "not a regular file";
    case FileReadStatus::kTooLarge:
        return "larger than " + std::to_string(limitBytes) + " bytes";
    }
    return {};
}

std::string SystemErrorText(int errorNumber) {
    return std::system_category().message(errorNumber);
}

std::string FileTimeText(const std::string& path) {
    struct statx info {};
    time_t seconds = 0;
    // The creation time is asked for; where the file system keeps none, its bit stays clear in
    // stx_mask and the modification time is used.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return {};
    seconds = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    struct tm local {};
    if (::localtime_r(&seconds, &local) == nullptr) return {};
    char text[64];
    // The year takes at least four digits, month and day are not padded, and the time fields are
    // padded to two digits.
    std::snprintf(text, sizeof text, "%4d/%d/%d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::vector<std::string> FileNamesIn(const std::string& folder, bool (*matches)(std::string_view name)) {
    int ignored = 0;
    // The error is dropped, so a folder that cannot be listed just gives an empty list.
    return FileNamesIn(folder, matches, ignored);
}

std::vector<std::string> FileNamesIn(const std::string& folder, bool (*matches)(std::string_view name),
                                     int& errorNumber) {
    std::vector<std::string> names;
    std::error_code error;
    // Stepped with increment(error): a folder that fails while it is read reports instead of throwing.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        // A separate error code means a failed type query skips only that entry; is_regular_file
        // returns false then, and the listing goes on.
        std::error_code typeError;
        // is_regular_file follows links; FIFOs, devices and folders are passed over.
        if (name.starts_with('.') || !matches(name) || !entry->is_regular_file(typeError)) continue;
        names.push_back(std::move(name));
    }
    // Names gathered before a failure partway through the listing are still returned along with
    // its error number.
    errorNumber = error.value();
    // Plain std::string ordering, so the sort is by byte value and capitals come before lower-case
    // letters.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lumetra
