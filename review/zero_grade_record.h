// The grade reset: the student's name and the two grade values of the header cleared at once, with no
// question and no message, and the main menu again.
#pragma once

#include "program/program.h"

namespace marvent {

// Rewrites the end record in its place and the header with the grade record cleared (finishQuizFile).
// A header that names no end record (below 1, as in a new file) leaves the file as it is.
[[noreturn]] void zeroGradeRecord(Program& p);

}  // namespace marvent
