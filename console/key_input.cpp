/*
 * Queues pressed keys for the program's thread and puts that thread to sleep until there is
 * something to act on. A push offers the key to the traps first and queues it only if they
 * decline. The queue and the traps share one mutex and condition variable, so either can end a
 * wait.
 */
#include "console/key_input.h"

#include <algorithm>

namespace marvent {

KeyInput::KeyInput() : traps_(signal_) {}

void KeyInput::push(Key key) {
    if (traps_.take(key)) return;
    std::lock_guard lock(signal_.mutex);
    queue_.push_back(key);
    signal_.changed.notify_all();
}

std::optional<Key> KeyInput::tryPop() {
    std::lock_guard lock(signal_.mutex);
    if (queue_.empty()) return std::nullopt;
    Key k = queue_.front();
    queue_.pop_front();
    return k;
}

void KeyInput::discardAll() {
    std::lock_guard lock(signal_.mutex);
    queue_.clear();
}

void KeyInput::waitForKey(bool wakeOnTrap) {
    waitFor(WaitKind::Key, std::nullopt, wakeOnTrap);
}

void KeyInput::waitForKeyFor(double seconds, bool wakeOnTrap) {
    waitFor(WaitKind::Timed, std::max(seconds, 0.0), wakeOnTrap);
}

void KeyInput::waitForTrap(double seconds) {
    waitFor(WaitKind::Pause, seconds, true);
}

void KeyInput::waitFor(WaitKind kind, std::optional<double> seconds, bool wakeOnTrap) {
    std::unique_lock lock(signal_.mutex);
    auto ready = [&] {
        return (kind != WaitKind::Pause && (!queue_.empty() || traps_.forcedLocked())) ||
               (wakeOnTrap && traps_.firingLocked());
    };
    if (ready()) return;
    if (idleHook) {
        // Unlocked first, since a hook that pushes a key locks this same mutex. The condition is
        // not tested again afterwards, so the queue may still be empty on return.
        lock.unlock();
        idleHook(kind);
        return;
    }
    if (seconds)
        signal_.changed.wait_for(lock, std::chrono::duration<double>(*seconds), ready);
    else
        signal_.changed.wait(lock, ready);
}

}  // namespace marvent
