#pragma once

#include "shell/program.h"

namespace marvent {

// Clears the student's grade record in the header of the question file.
[[noreturn]] void zeroGradeRecord(Program& p);

}  // namespace marvent
