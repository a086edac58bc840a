#pragma once

#include "shell/program.h"

namespace marvent {

// Chooses a question by number, shows it and changes it field by field, or browses the records.
[[noreturn]] void reviewQuestions(Program& p);

}  // namespace marvent
