#pragma once

#include "program/program.h"

namespace marvent {

// The main screen: six actions chosen with the arrow keys and Enter; drawn from scratch at every entry.
[[noreturn]] void showMainMenu(Program& p);

}  // namespace marvent
