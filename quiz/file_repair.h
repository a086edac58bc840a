// The mended bytes of a damaged question file, and what was done to them. Every question's eight lines are
// kept, in order; what is taken out (a stray end record, a record between the two ends that holds no
// text, a partial record behind the end) holds no question. Pure: the caller keeps the old file as a backup.
//
// - A stray end record inside the header's list is removed.
// - A question whose line 1 begins with "0" gets one leading blank, unless line 1 is full (its last byte
//   a character): then it stays as it is, still hidden, for the teacher to edit.
// - The questions are those of classifyRecords; the end record is written behind them (its fields 3 to 12
//   kept when the file held it) and the header names it. Records behind the end stay as they are.
// - A partial last record among the questions keeps the bytes that were read; what the cut reached is
//   completed as a new question's fields are: blank text and answer, the question's own number as its
//   master number (two blanks would read as 8224). The step names what was lost. One behind the end is
//   dropped.
// - Master numbers that were read, answers and the grade record are never changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quiz/file_findings.h"

namespace marvent {

struct RepairStep {
    std::string_view code;  // the finding it mends
    int record = 0;         // in the old file; 0 for the file as a whole
    int question = 0;
    std::string message;
};

struct RepairPlan {
    bool changed = false;  // nothing to mend: no step, and `bytes` is empty
    std::string bytes;     // the repaired file
    std::vector<RepairStep> steps;
};

RepairPlan planRepair(const FileRecords& records);

}  // namespace marvent
