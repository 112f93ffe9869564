#include "cli/standardstreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <iostream>
#include <streambuf>

#include "cli/commands.h"
#include "files/filebytes.h"
#include "files/temporaryfiles.h"

namespace lumetra::cli {

namespace {

// Standard output's buffer: writes to descriptor 1 and keeps the error of the first write that
// failed, so that the message can say why (the C library's stream forgets it by the next call).
class CheckedOutputBuffer : public std::streambuf {
public:
    CheckedOutputBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    int FirstError() const { return firstError_; }

protected:
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        const char* next = pbase();
        while (next < pptr() && firstError_ == 0) {
            const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<size_t>(pptr() - next));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) firstError_ = written < 0 ? errno : EIO;
            if (written > 0) next += written;
        }
        // After a failure the rest is dropped: the command ends with an error anyway.
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return firstError_ == 0;
    }

    std::array<char, 1 << 16> buffer_{};
    int firstError_ = 0;
};

void ReserveStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open returns the lowest free descriptor, which is fd.
        const int placeholder = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (placeholder != fd && placeholder >= 0) ::close(placeholder);
    }
}

}  // namespace

int RunWithCheckedOutput(int argc, char** argv, int (*body)(int argc, char** argv)) {
    ReserveStandardDescriptors();
    RemoveTemporaryFilesOnSignals();
    // std::cout uses the buffer only while it lives: the stream is flushed once more when the
    // program ends, after every local object is gone.
    CheckedOutputBuffer buffer;
    std::streambuf* const previous = std::cout.rdbuf(&buffer);
    int exitCode = body(argc, argv);
    std::cout.flush();
    std::cout.rdbuf(previous);
    if (const int error = buffer.FirstError(); error != 0) {
        std::cerr << "lumetra-cli: cannot write standard output: " << SystemErrorText(error) << '\n';
        if (exitCode == kExitOk) exitCode = kExitFileError;
    }
    return exitCode;
}

}  // namespace lumetra::cli
