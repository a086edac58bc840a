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
    std::unique_lock lock(signal_.mutex);
    auto ready = [&] {
        return !queue_.empty() || traps_.forcedLocked() || (wakeOnTrap && traps_.firingLocked());
    };
    if (ready()) return;
    if (idleHook) {
        lock.unlock();
        idleHook(WaitKind::Key);
        return;
    }
    signal_.changed.wait(lock, ready);
}

void KeyInput::waitForKeyFor(double seconds, bool wakeOnTrap) {
    std::unique_lock lock(signal_.mutex);
    auto ready = [&] {
        return !queue_.empty() || traps_.forcedLocked() || (wakeOnTrap && traps_.firingLocked());
    };
    if (ready()) return;
    if (idleHook) {
        lock.unlock();
        idleHook(WaitKind::Timed);
        return;
    }
    signal_.changed.wait_for(lock, std::chrono::duration<double>(std::max(seconds, 0.0)), ready);
}

void KeyInput::waitForTrap(double seconds) {
    std::unique_lock lock(signal_.mutex);
    auto ready = [&] { return traps_.firingLocked(); };
    if (ready()) return;
    if (idleHook) {
        lock.unlock();
        idleHook(WaitKind::Pause);
        return;
    }
    signal_.changed.wait_for(lock, std::chrono::duration<double>(seconds), ready);
}

}  // namespace marvent
