/*
 * Keeps the names of unfinished files in a fixed table that a signal handler can walk. A slot goes
 * from free through filling to held, and back through filling when forgotten; the handler unlinks
 * the held ones, restores the default action and raises the signal again.
 */
#include "platform/new_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

namespace marvent {

namespace {

// A fixed table, so that the signal handler reads it without locks or allocation.
enum SlotState : int { kFree, kFilling, kHeld };
struct Slot {
    std::atomic<int> state{kFree};
    int dirFd = -1;
    char name[PATH_MAX] = {};
};
constexpr std::size_t kSlots = 64;
// Shared by the writers and the handler without a lock: a compare-exchange claims a slot, and the
// release store of kHeld publishes its descriptor and name.
std::array<Slot, kSlots> slots;

void onSignal(int signal) {
    const int saved = errno;
    for (Slot& s : slots)
        if (s.state.load(std::memory_order_acquire) == kHeld) ::unlinkat(s.dirFd, s.name, 0);
    errno = saved;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void rememberNewFile(int dirFd, const std::string& name) {
    // A name that does not fit with its closing zero is not remembered.
    if (name.size() >= PATH_MAX) return;
    for (Slot& s : slots) {
        int expected = kFree;
        if (!s.state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel)) continue;
        s.dirFd = dirFd;
        std::memcpy(s.name, name.c_str(), name.size() + 1);
        s.state.store(kHeld, std::memory_order_release);
        return;
    }
    // More new files at once than the table holds: the rest are left to the next writer's sweep.
}

void forgetNewFile(int dirFd, const std::string& name) {
    for (Slot& s : slots) {
        if (s.state.load(std::memory_order_acquire) != kHeld || s.dirFd != dirFd || name != s.name) continue;
        int expected = kHeld;
        if (s.state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel))
            s.state.store(kFree, std::memory_order_release);
        return;
    }
}

void removeNewFilesOnSignal() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // The mask holds back the other two signals while the handler runs.
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&action.sa_mask, s);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &action, nullptr);
}

}  // namespace marvent
