#pragma once

#include "program/program.h"

namespace marvent {

// The start-up: key labels off, F10 armed as the emergency exit, the title frame and the colour question.
[[noreturn]] void titleScreen(Program& p);

}  // namespace marvent
