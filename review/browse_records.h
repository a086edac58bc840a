// The browse of the review: the records one screen at a time from a question of the user's choice, with
// the reference, the master question number and the student's grade record. It only reads.
#pragma once

#include "program/program.h"

namespace marvent {

// The browse never shows a record beyond this one (question 600).
inline constexpr int kLastBrowsedRecord = 601;

// Asks for the start question (empty or 0 is question 1; below 1 closes the file and shows the main menu;
// beyond the last question is the file-length report) and shows the records from there. Enter or any
// key but "0" moves on; "0" goes back to the edit prompt on a cleared screen. The end record, a record
// wholly beyond the end of QUIZ.DAT and a question whose line 1 begins with "0" end the list: the
// last-record message stands above the edit prompt. Past record 601 the edit prompt follows.
[[noreturn]] void browseRecords(Program& p);

}  // namespace marvent
