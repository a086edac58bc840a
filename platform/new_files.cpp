#include "platform/new_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>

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
std::array<Slot, kSlots> slots;
std::atomic<bool> ending{false};
std::atomic<int> creating{0};            // creations under way in all threads
thread_local bool creatingHere = false;  // one under way in this thread

void rememberNewFile(int dirFd, const std::string& name);

void onSignal(int signal) {
    const int saved = errno;
    // No creation begins from now on; one under way in another thread is let finish, so that its file
    // is known (one in this thread is remembered already: it was remembered before it was begun).
    ending.store(true);
    const int here = creatingHere ? 1 : 0;
    while (creating.load() > here) {
        timespec pause{0, 100'000};
        ::nanosleep(&pause, nullptr);
    }
    for (Slot& s : slots)
        if (s.state.load(std::memory_order_acquire) == kHeld) ::unlinkat(s.dirFd, s.name, 0);
    errno = saved;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void rememberNewFile(int dirFd, const std::string& name) {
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

}  // namespace

bool beginNewFile(int dirFd, const std::string& name) {
    creating.fetch_add(1);
    creatingHere = true;
    if (ending.load()) {
        madeNewFile();
        return false;
    }
    rememberNewFile(dirFd, name);
    return true;
}

void madeNewFile() {
    creatingHere = false;
    creating.fetch_sub(1);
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
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&action.sa_mask, s);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &action, nullptr);
}

}  // namespace marvent
