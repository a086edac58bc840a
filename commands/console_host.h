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
    // How the screens end when asked from outside (SIGTERM; SIGHUP or the end of input), and what F10 does
    // (while a notice hides the screen, the host runs it itself).
    struct Ends {
        Action terminate;
        Action hangup;
        Action emergencyExit;
        // A kiosk: SIGINT, SIGQUIT and SIGTSTP neither end nor stop the screens.
        bool holdOn = false;
    };
    // Runs `screens` on a fresh console and gives their result; an end from outside becomes its action at
    // the next checkpoint. The terminal is restored before this returns.
    virtual int run(const std::function<int(Console&)>& screens, const Ends& ends) = 0;
};

}  // namespace marvent
