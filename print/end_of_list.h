#pragma once

#include <cstdint>

#include "program/program.h"

namespace marvent {

// Whether record `record`, just read into the working set, ends the list for a reader that walks the
// questions: the end record (field 1 begins with "0"), or a record wholly beyond the end of QUIZ.DAT (a new
// or short file holds no end record to meet).
bool atEndOfList(Program& p, std::int16_t record);

}  // namespace marvent
