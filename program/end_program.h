#pragma once

#include "program/program.h"

namespace marvent {

// The one way the program ends in normal use: from END in the menu and as the F10 handler.
[[noreturn]] void endProgram(Program& p);

// The end that SIGTERM asks for, run at the next checkpoint: the same closing screen and pause as F10,
// every file closed, exit status 143.
[[noreturn]] void endOnTerminate(Program& p);
// The end when the terminal has gone (SIGHUP, end of input): every file closed, nothing shown and no
// pause, since nobody sees the screen any more; exit status 129.
[[noreturn]] void endOnHangup(Program& p);

}  // namespace marvent
