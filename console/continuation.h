// How one screen or action continues into another. An action never returns: it throws ContinueIn with the
// action to run next, which unwinds whatever was abandoned, and the trampoline (program/program.h) calls it.
#pragma once

#include <cstddef>

#include "console/report_codes.h"

namespace marvent {

// An action runs on the state of the program above this layer (program/program.h), which the console
// does not know: it holds an action, arms traps with it and hands it on, and only the trampoline calls it,
// on the state it was made for.
class Action {
  public:
    Action() = default;
    Action(std::nullptr_t) {}
    template <typename State>
    Action(void (*run)(State&)) : run_(reinterpret_cast<void (*)()>(run)) {}
    // A lambda that captures nothing, as the function it stands for.
    template <typename Lambda>
    requires requires(Lambda f) { +f; }
    Action(Lambda f) : Action(+f) {}

    template <typename State>
    void operator()(State& state) const {
        reinterpret_cast<void (*)(State&)>(run_)(state);
    }
    explicit operator bool() const { return run_ != nullptr; }
    friend bool operator==(Action, Action) = default;

  private:
    void (*run_)() = nullptr;
};

struct ContinueIn {
    Action next;
};

// The process ends with `status` (exitCode of a ProgramExit for the console program).
struct ExitProgram {
    int status;
};

[[noreturn]] inline void continueIn(Action next) {
    throw ContinueIn{next};
}

}  // namespace marvent
