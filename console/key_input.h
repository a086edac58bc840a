// Key presses waiting in arrival order. The keyboard (an input thread, or a test script) pushes decoded
// keys; trapped presses are taken out before they reach the queue. Readers sleep until something arrives.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "console/key_trap.h"
#include "console/keys.h"

namespace marvent {

enum class WaitKind {
    Key,    // a key read that cannot go on without a key
    Pause,  // a timed pause that only a trap press or a forced action cuts short
    Timed,  // a key read that a clock also ends after a while
};

class KeyInput {
  public:
    KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;

    KeyTrap& traps() { return traps_; }

    // Any thread.
    void push(Key key);
    // Whether the screen waiting keeps text as typed: a character that code page 437 lacks then comes as
    // Key::typed instead of a beep.
    void takeTypedText(bool on) { typedText_.store(on, std::memory_order_relaxed); }
    bool takesTypedText() const { return typedText_.load(std::memory_order_relaxed); }

    std::optional<Key> tryPop();
    void discardAll();
    // Blocks until a key is queued (or, with `wakeOnTrap`, a trap press is pending), or a forced action
    // waits. Returns at once when one of them already holds.
    void waitForKey(bool wakeOnTrap);
    // As waitForKey, for at most `seconds`.
    void waitForKeyFor(double seconds, bool wakeOnTrap);
    // Blocks for at most `seconds` or until a trap press or a forced action is pending.
    void waitForTrap(double seconds);

    // Test seam: called on the program's thread instead of blocking, so a script can supply what the
    // program waits for (it may also throw to end a session).
    std::function<void(WaitKind)> idleHook;

  private:
    // Waits as the three above say (a pause ends on a trap press or a forced action only), for at most
    // `seconds` when given; with the test seam set, hands the wait to it instead.
    void waitFor(WaitKind kind, std::optional<double> seconds, bool wakeOnTrap);

    InputSignal signal_;
    KeyTrap traps_;
    std::deque<Key> queue_;
    std::atomic<bool> typedText_{false};
};

}  // namespace marvent
