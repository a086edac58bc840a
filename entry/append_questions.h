// The first action of the main menu: new questions typed at the end of QUIZ.DAT, one screen each.
#pragma once

#include "program/program.h"

namespace marvent {

// Clears the screen, opens QUIZ.DAT, finds the append point and enters questions until an empty line 1
// (or one beginning with "0") ends the append through finishQuizFile.
[[noreturn]] void appendQuestions(Program& p);

// Sets currentRecord to the record at which the first new question goes, with that record in the working
// set, then continues in enterQuestion. The header's end record is followed when it names one
// (findEndRecord); otherwise, and when an earlier append of the run was left before its entry screen, the
// records are searched from record 2 for the first end record or the first record beyond the end of the file.
[[noreturn]] void findAppendPoint(Program& p);

}  // namespace marvent
