// The function-key traps (F5 and F10). A press of an enabled trapped key is taken out of the input the
// moment it is typed (KeyInput::push, on any thread) and fires its handler at the next checkpoint on the
// program's thread. With nothing pending, a checkpoint is one relaxed atomic load and a branch.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "console/continuation.h"
#include "console/keys.h"

namespace marvent {

// The lock and wake-up shared by the traps and the key queue, so that a trap press wakes a waiting reader.
struct InputSignal {
    std::mutex mutex;
    std::condition_variable changed;
};

enum class TrapKey { F5 = 0, F10 = 1 };
enum class TrapState { Disabled, Enabled, Held };

class KeyTrap {
  public:
    explicit KeyTrap(InputSignal& signal) : signal_(signal) {}

    void arm(TrapKey key, Action handler);
    void enable(TrapKey key);
    void disable(TrapKey key);

    void checkpoint() {
        if (attention_.load(std::memory_order_relaxed)) [[unlikely]]
            slowCheckpoint();
    }

    // Producer side, any thread. Takes the key out of the input when its trap is enabled or held.
    bool take(Key key);
    // Runs `action` at the next checkpoint in place of whatever runs (a signal's orderly end); wakes waits.
    void requestAction(Action action);
    // Runs a requested action now, if there is one (from inside a wait that no key ends).
    void fireForced();
    // Makes the next checkpoint take its slow path and run the busy hook (a frame timer, a test script).
    void requestAttention() { attention_.store(true, std::memory_order_relaxed); }
    // Called on the program's thread by the slow path of a checkpoint, before pending presses fire.
    void setBusyHook(std::function<void()> hook) { busyHook_ = std::move(hook); }

    // With the signal's mutex held: whether a checkpoint would now run a handler.
    bool firingLocked() const;
    bool forcedLocked() const { return forced_ != nullptr; }
    TrapState state(TrapKey key) const;
    bool pending(TrapKey key) const;

  private:
    struct Entry {
        Action handler = nullptr;
        TrapState state = TrapState::Disabled;
        bool pending = false;
        bool remembered = false;
    };
    void slowCheckpoint();
    Entry& entry(TrapKey key) { return entries_[static_cast<int>(key)]; }
    const Entry& entry(TrapKey key) const { return entries_[static_cast<int>(key)]; }

    InputSignal& signal_;
    Entry entries_[2];
    Action forced_ = nullptr;
    std::atomic<bool> attention_{false};
    std::function<void()> busyHook_;
};

}  // namespace marvent
