#include "files/temporaryfiles.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace lumetra {

namespace {

// A fixed table that a signal handler can walk without allocating or locking. An entry goes
// kFree -> kCreating (reserved; its thread holds the signals off while it creates the file and
// copies the path) -> kLive -> kFree. A handler closes every entry: it waits out kCreating, closes
// kLive and then removes its file, and leaves kClosed behind, so that no file is created once it
// has passed.
// More entries than lumetra-cli convert has jobs.
constexpr int kEntries = 512;
constexpr size_t kPathBytes = 4096;
enum EntryState : int { kFree = 0, kCreating = 1, kLive = 2, kClosed = 3 };

struct Entry {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
};
std::array<Entry, kEntries> entries;
std::atomic<bool> ending{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Closed before the file is removed: a closed entry is neither released nor reused, so its path
// stays the one of the file created under it.
void CloseEntry(Entry& entry) {
    for (;;) {
        int state = entry.state.load(std::memory_order_acquire);
        if (state == kClosed) return;
        if (state == kCreating) continue;  // another thread is creating the file: wait for it
        if (!entry.state.compare_exchange_strong(state, kClosed, std::memory_order_acq_rel)) continue;
        if (state == kLive) ::unlink(entry.path);
        return;
    }
}

extern "C" void RemoveAndReraise(int signalNumber) {
    ending.store(true, std::memory_order_release);
    for (Entry& entry : entries) CloseEntry(entry);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

int Reserve() {
    for (int k = 0; k < kEntries; ++k) {
        int expected = kFree;
        if (entries[k].state.compare_exchange_strong(expected, kCreating, std::memory_order_acquire)) return k;
    }
    return -1;
}

// Holds SIGINT, SIGTERM and SIGHUP off the calling thread while it lives.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signalNumber);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

int CreateTemporaryFile(const char* path, int flags, mode_t mode, int& entry) {
    const size_t length = std::strlen(path);
    const SignalsHeld held;
    entry = length < kPathBytes ? Reserve() : -1;
    if (entry < 0 && ending.load(std::memory_order_acquire)) {
        errno = EINTR;
        return -1;
    }
    const int fd = ::open(path, flags | O_CREAT | O_EXCL, mode);
    if (entry < 0) return fd;
    const int error = errno;
    if (fd >= 0) std::memcpy(entries[entry].path, path, length + 1);
    entries[entry].state.store(fd >= 0 ? kLive : kFree, std::memory_order_release);
    if (fd < 0) entry = -1;
    errno = error;
    return fd;
}

void ReleaseTemporaryFile(int entry) {
    if (entry < 0 || entry >= kEntries) return;
    int live = kLive;
    entries[entry].state.compare_exchange_strong(live, kFree, std::memory_order_release);
}

void RemoveTemporaryFilesOnSignals() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = RemoveAndReraise;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &handler, nullptr);
    }
}

}  // namespace lumetra
