#include "cli/standardstreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "files/filebytes.h"

namespace lumetra::cli {

void ReserveStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open returns the lowest free descriptor, which is fd.
        const int placeholder = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (placeholder != fd && placeholder >= 0) ::close(placeholder);
    }
}

int FinishStandardOutput(int exitCode) {
    errno = 0;
    std::cout.flush();  // flushes stdout too: the streams are synchronised
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout) && !std::cout.fail()) return exitCode;
    const int error = errno;
    std::cerr << "lumetra-cli: cannot write standard output: " << (error ? SystemErrorText(error) : "write error")
              << '\n';
    return exitCode == kExitOk ? kExitFileError : exitCode;
}

}  // namespace lumetra::cli
