#pragma once

#include "program/program.h"

namespace marvent {

// The second half of the print run, with QUIZ.DAT open: one line per question with its number, its answer
// letter and its master number, in groups of five; then the files are closed and the main menu returns.
[[noreturn]] void printAnswerKey(Program& p);

}  // namespace marvent
