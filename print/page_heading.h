// The pieces of a printed page that the test and the answer key share, printed from the page layout.
#pragma once

#include <string>
#include <vector>

#include "program/program.h"
#include "quiz/page_layout.h"

namespace marvent {

// Each line on the printer, each ended.
void printLines(Program& p, const std::vector<std::string>& lines);
// Raises `pageNumber` and prints the heading of that test page: four lines, more when the subject does not
// fit behind the instruction. Gives its number of lines.
int printPageHeading(Program& p, int& pageNumber);
// The empty lines that end a page (eight, fewer under a longer heading), and the end of the page.
void printPageBreak(Program& p, int lines = kPageBreakLines);

}  // namespace marvent
