// The pieces of a printed page that the test and the answer key share.
#pragma once

#include "program/program.h"

namespace marvent {

// Raises `pageNumber` and prints the four lines at the top of a test page (five when the subject does not
// fit behind the instruction).
void printPageHeading(Program& p, int& pageNumber);
// Eight empty lines: the end of a test page, and the breaks of the answer key.
void printPageBreak(Program& p);

}  // namespace marvent
