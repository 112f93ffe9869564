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

#include "files/filenames.h"

namespace lumetra {

namespace {

std::atomic<uint64_t> filesOpened{0};

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

uint64_t FilesOpened() {
    return filesOpened.load(std::memory_order_relaxed);
}

FileReadStatus ReadFileInto(const std::string& path, std::vector<uint8_t>& buffer, size_t maxBytes) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return FileReadStatus::kCannotOpen;
    filesOpened.fetch_add(1, std::memory_order_relaxed);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return FileReadStatus::kCannotOpen;
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return FileReadStatus::kTooLarge;
    buffer.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // The size may change while the file is read: stop at its real end.
    while (done < buffer.size()) {
        const ssize_t got = ::read(file.Get(), buffer.data() + done, buffer.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileReadStatus::kCannotOpen;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    buffer.resize(done);
    return FileReadStatus::kOk;
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string folder = FolderOf(path);
    std::string temporary = (folder.empty() ? std::string(".") : folder) + "/.lumetra-XXXXXX";
    Descriptor file(::mkstemp(temporary.data()));
    if (file.Get() < 0) return false;
    // mkstemp creates the file readable by its owner only; give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(file.Get(), 0666 & ~mask) == 0;
    ok = ok && WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    ok = file.Close() && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

std::string FileTimeText(const std::string& path) {
    struct statx info {};
    time_t seconds = 0;
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return {};
    seconds = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    struct tm local {};
    if (::localtime_r(&seconds, &local) == nullptr) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%4d/%d/%d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::vector<std::string> FileNamesIn(const std::string& folder, bool (*matches)(std::string_view name)) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (name.starts_with('.') || !matches(name) || entry.is_directory(typeError)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lumetra
