/*
 * Turns presses of F5 and F10 into jumps to another action. A press on any thread marks its entry
 * pending and raises attention_; the next checkpoint on the program's thread clears the mark and
 * throws ContinueIn. Firing leaves the trap Held, where a further press is only remembered until
 * enable() makes it pending. A forced action goes ahead of both keys.
 */
#include "console/key_trap.h"

#include <utility>

namespace marvent {

namespace {
// Shift, Ctrl and Alt forms count as well: scan code 98 is 98 - 94 + 1 = 5, so Ctrl+F5 acts as F5.
// The result is null when no trap matches, and `out` is then unset.
TrapKey* trapFor(Key key, TrapKey& out) {
    if (!key.extended()) return nullptr;
    switch (scan::functionKeyNumber(key.scan)) {
        case 5: out = TrapKey::F5; return &out;
        case 10: out = TrapKey::F10; return &out;
        default: return nullptr;
    }
}
}  // namespace

void KeyTrap::arm(TrapKey key, Action handler) {
    std::lock_guard lock(signal_.mutex);
    entry(key).handler = handler;
}

void KeyTrap::enable(TrapKey key) {
    std::lock_guard lock(signal_.mutex);
    Entry& e = entry(key);
    if (e.state == TrapState::Held && e.remembered) {
        e.remembered = false;
        e.pending = true;
        attention_.store(true, std::memory_order_relaxed);
        signal_.changed.notify_all();
    }
    e.state = TrapState::Enabled;
}

void KeyTrap::disable(TrapKey key) {
    std::lock_guard lock(signal_.mutex);
    Entry& e = entry(key);
    // The key is no longer watched: neither a remembered nor a not yet fired press survives.
    e.state = TrapState::Disabled;
    e.remembered = false;
    e.pending = false;
}

// A press is a flag, not a count: three presses before a checkpoint fire the handler once. False
// tells the caller to queue the key.
bool KeyTrap::take(Key key) {
    TrapKey which;
    if (!trapFor(key, which)) return false;
    std::lock_guard lock(signal_.mutex);
    Entry& e = entry(which);
    switch (e.state) {
        case TrapState::Disabled: return false;
        case TrapState::Enabled:
            e.pending = true;
            attention_.store(true, std::memory_order_relaxed);
            signal_.changed.notify_all();
            return true;
        case TrapState::Held: e.remembered = true; return true;
    }
    return false;
}

void KeyTrap::requestAction(Action action) {
    std::lock_guard lock(signal_.mutex);
    // A later request replaces one that has not run yet.
    forced_ = action;
    attention_.store(true, std::memory_order_relaxed);
    signal_.changed.notify_all();
}

void KeyTrap::fireForced() {
    Action fire = nullptr;
    {
        std::lock_guard lock(signal_.mutex);
        // Taking the action out under the lock makes it run once, even if a checkpoint follows.
        std::swap(fire, forced_);
    }
    if (fire) continueIn(fire);
}

bool KeyTrap::firingLocked() const {
    return forced_ != nullptr || entries_[0].pending || entries_[1].pending;
}

TrapState KeyTrap::state(TrapKey key) const {
    std::lock_guard lock(signal_.mutex);
    return entry(key).state;
}

bool KeyTrap::pending(TrapKey key) const {
    std::lock_guard lock(signal_.mutex);
    return entry(key).pending;
}

void KeyTrap::slowCheckpoint() {
    // Lowered before the entries are looked at, so a press arriving later raises it again and is
    // not lost. The flag only says that something may be waiting; the mutex guards the data
    // itself.
    attention_.store(false, std::memory_order_relaxed);
    if (busyHook_) busyHook_();
    Action fire = nullptr;
    {
        std::lock_guard lock(signal_.mutex);
        if (forced_) {
            fire = forced_;
            forced_ = nullptr;
        } else {
            // F5 before F10 when both are pending; the other fires at a checkpoint of its own.
            for (Entry& e : entries_) {
                if (!e.pending) continue;
                e.pending = false;
                // Held keeps the handler from being restarted by its own key until the trap is
                // enabled again.
                e.state = TrapState::Held;
                fire = e.handler;
                break;
            }
        }
        // With F5 and F10 both pending, F5 fires now and the flag goes up again for F10.
        if (firingLocked()) attention_.store(true, std::memory_order_relaxed);
    }
    if (fire) continueIn(fire);
}

}  // namespace marvent
