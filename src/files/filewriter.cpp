#include "files/filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "files/descriptor.h"
#include "files/filebytes.h"
#include "files/filenames.h"
#include "files/temporaryfiles.h"
#include "text/escape.h"

namespace lumetra {

namespace {

constexpr int kMaxLinkHops = 40;

FileWriteResult Failed(int errorNumber) {
    return {errorNumber == 0 ? EIO : errorNumber};
}

FileWriteResult WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Failed(errno);
        if (written == 0) return Failed(ENOSPC);
        done += static_cast<size_t>(written);
    }
    return {};
}

// The path a write lands on: a symbolic link is followed to its target (which need not exist yet).
std::string WriteTarget(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return path;
        const std::string link(target, static_cast<size_t>(length));
        const std::string folder = FolderOf(path);
        path = link.starts_with('/') || folder.empty() ? link : folder + "/" + link;
    }
    return path;
}

// A new, empty file beside path with a name no other writer uses, recorded for removal on a signal
// (entry); the kernel applies the umask to its 0666, so no thread has to read or change the
// process's umask.
int CreateTemporaryBeside(const std::string& path, std::string& temporary, int& entry) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string folder = FolderOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = (folder.empty() ? std::string(".") : folder) + "/.lumetra-";
        for (int k = 0; k < 6; ++k) temporary += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = CreateTemporaryFile(temporary.c_str(), O_WRONLY | O_CLOEXEC, 0666, entry);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

FileWriteResult WriteAndClose(Descriptor& file, std::span<const uint8_t> bytes, bool sync) {
    FileWriteResult result = WriteAll(file.Get(), bytes);
    if (result && sync && ::fsync(file.Get()) != 0 && errno != EINVAL && errno != EROFS) result = Failed(errno);
    if (!file.Close() && result) result = Failed(errno);
    return result;
}

FileWriteResult WriteThroughTemporary(const std::string& target, const struct stat* replaced,
                                      std::span<const uint8_t> bytes) {
    std::string temporary;
    int entry = -1;
    Descriptor file(CreateTemporaryBeside(target, temporary, entry));
    if (file.Get() < 0) return Failed(errno);
    if (replaced) {
        // Owner first: a change of owner can clear the set-id bits that the mode then restores.
        [[maybe_unused]] const int ignored = ::fchown(file.Get(), replaced->st_uid, replaced->st_gid);
        ::fchmod(file.Get(), replaced->st_mode & 07777);
    }
    FileWriteResult result = WriteAndClose(file, bytes, true);
    if (result && std::rename(temporary.c_str(), target.c_str()) != 0) result = Failed(errno);
    if (!result) ::unlink(temporary.c_str());
    ReleaseTemporaryFile(entry);
    return result;
}

FileWriteResult WriteInPlace(const std::string& target, std::span<const uint8_t> bytes, bool truncate) {
    const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (truncate ? O_TRUNC : 0);
    Descriptor file(::open(target.c_str(), flags));
    if (file.Get() < 0) return Failed(errno);
    // Blocking again: a pipe with a slow reader must take the whole content.
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    return WriteAndClose(file, bytes, truncate);
}

}  // namespace

std::string FileWriteResult::Reason() const {
    return SystemErrorText(errorNumber);
}

FileWriteResult WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) return Failed(ENOENT);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return Failed(errno);
        return WriteThroughTemporary(WriteTarget(path), nullptr, bytes);
    }
    if (S_ISDIR(info.st_mode)) return Failed(EISDIR);
    // A device or a pipe (also behind a link such as /dev/stdout, whose target is no path) is
    // written through its name.
    if (!S_ISREG(info.st_mode)) return WriteInPlace(path, bytes, false);
    const std::string target = WriteTarget(path);
    FileWriteResult result = WriteThroughTemporary(target, &info, bytes);
    // A folder that refuses new files may still hold a file that may be rewritten.
    if (!result && (result.errorNumber == EACCES || result.errorNumber == EPERM) && ::access(target.c_str(), W_OK) == 0)
        result = WriteInPlace(target, bytes, true);
    return result;
}

FileWriteResult WriteFileReplacing(const std::string& path, std::string_view text) {
    return WriteFileReplacing(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string CannotWriteMessage(const std::string& path, const FileWriteResult& result) {
    return "cannot write " + EscapeControlBytes(path) + ": " + result.Reason();
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace lumetra
