// The shortest byte sequence that moves a terminal's cursor from one cell to another: an absolute move
// (CUP), or CR, LF, BS and the relative and single-axis moves (CUU, CUD, CUF, CUB, CHA, VPA, RI) combined.
// Needs the terminal in raw output (LF moves straight down) and never scrolls.
#pragma once

#include <string>

namespace marvent {

// Rows and columns count from 1; a `fromRow` of 0 means the cursor's place is not known.
std::string cursorMove(int fromRow, int fromColumn, int toRow, int toColumn);

}  // namespace marvent
