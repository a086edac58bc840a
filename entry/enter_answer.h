// The correct answer of the question on the entry screen, and the question's commit to QUIZ.DAT.
#pragma once

#include "program/program.h"

namespace marvent {

// Reads the answer on row 21 until one is accepted (a refusal blanks row 20 from column 46 and asks
// again, with no message), stores it in upper case, sets masterNumber to the question number, commits
// the question and continues in enterQuestion with the next record.
[[noreturn]] void enterAnswer(Program& p);

}  // namespace marvent
