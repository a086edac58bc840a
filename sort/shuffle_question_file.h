#pragma once

#include "shell/program.h"

namespace marvent {

// Puts the question records into a random order.
[[noreturn]] void shuffleQuestionFile(Program& p);

}  // namespace marvent
