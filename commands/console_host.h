// Where a command that shows screens (take) runs them: the platform gives a console on the terminal, with
// the keyboard, the renderer, the small-terminal notice and the signals wired as for the console program;
// tests give a headless one with scripted keys.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/continuation.h"

namespace marvent {

class ConsoleHost {
  public:
    virtual ~ConsoleHost() = default;
    // Runs `screens` on a fresh console and gives their result. A request to end from outside (SIGTERM,
    // and SIGHUP or the end of input) becomes the forced action `onTerminate` or `onHangup` at the next
    // checkpoint. The terminal is restored before this returns.
    virtual int run(const std::function<int(Console&)>& screens, Action onTerminate, Action onHangup) = 0;
};

}  // namespace marvent
