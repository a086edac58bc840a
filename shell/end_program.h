#pragma once

#include "shell/program.h"

namespace marvent {

// The one way the program ends in normal use: from END in the menu and as the F10 handler.
[[noreturn]] void endProgram(Program& p);

}  // namespace marvent
