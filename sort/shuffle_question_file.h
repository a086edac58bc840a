#pragma once

#include "program/program.h"

namespace marvent {

// RANDOM SORT: puts the question records of QUIZ.DAT into a new random order through the scratch file
// Q.DAT, each record whole with its master number; the header and the end record stay as they are. The
// new file replaces the old one in one step, so an interruption at any moment leaves either the old
// order or the whole new one. Ends in the main menu with every file closed and Q.DAT deleted.
[[noreturn]] void shuffleQuestionFile(Program& p);

}  // namespace marvent
