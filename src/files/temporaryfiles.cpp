#include "files/temporaryfiles.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace lumetra {

namespace {

// A fixed table that a signal handler can walk without allocating or locking: an entry's path is
// complete before its state becomes kLive.
constexpr int kEntries = 128;
constexpr size_t kPathBytes = 4096;
enum EntryState : int { kFree = 0, kFilling = 1, kLive = 2 };

struct Entry {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
};
std::array<Entry, kEntries> entries;

extern "C" void RemoveAndReraise(int signalNumber) {
    for (Entry& entry : entries) {
        if (entry.state.load(std::memory_order_acquire) == kLive) ::unlink(entry.path);
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

}  // namespace

int RegisterTemporaryFile(const char* path) {
    const size_t length = std::strlen(path);
    if (length >= kPathBytes) return -1;
    for (int k = 0; k < kEntries; ++k) {
        int expected = kFree;
        if (!entries[k].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) continue;
        std::memcpy(entries[k].path, path, length + 1);
        entries[k].state.store(kLive, std::memory_order_release);
        return k;
    }
    return -1;
}

void ReleaseTemporaryFile(int entry) {
    if (entry >= 0 && entry < kEntries) entries[entry].state.store(kFree, std::memory_order_release);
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
