#pragma once

#include "shell/program.h"

namespace marvent {

// Prints the test, waits for the paper, then prints the answer key.
[[noreturn]] void printTest(Program& p);

}  // namespace marvent
