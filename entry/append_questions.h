#pragma once

#include "shell/program.h"

namespace marvent {

// Appends questions and their answers at the end of the question file.
[[noreturn]] void appendQuestions(Program& p);

}  // namespace marvent
