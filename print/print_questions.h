#pragma once

#include "shell/program.h"

namespace marvent {

// PRINT TEST AND ANSWER KEY: reads the subject, prints every question of QUIZ.DAT in record order, six to
// a page under a page heading, waits for the paper to be set, then goes on to the answer key.
[[noreturn]] void printTest(Program& p);

}  // namespace marvent
