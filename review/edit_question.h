// The question screen of the review: the record in the working set shown with its field numbers, its
// lines and its answer changed one at a time, and all twelve fields written back on field number 0.
#pragma once

#include "program/program.h"

namespace marvent {

// Redraws the question screen after every change. Keys "1" to "8" replace a line with a line typed on
// row 23, "9" asks for the answer; every other key writes record currentRecord (also when nothing
// changed) and goes back to the edit prompt on a cleared screen. Nothing reaches the file before that.
[[noreturn]] void editQuestion(Program& p);

// The answer typed on row 23 until it is one letter "A" to "E" or "a" to "e"; stored in upper case.
void changeAnswer(Program& p);

}  // namespace marvent
