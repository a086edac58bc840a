// What `marvent check` writes on standard output: one line per finding and a summary, or one JSON object.
// After --repair, the steps of the repair (located in the old file, which the backup keeps) come first,
// then the findings of the repaired file.
#pragma once

#include <string>

#include "quiz/file_findings.h"
#include "quiz/file_repair.h"

namespace marvent {

struct CheckReport {
    std::string file;  // the name the user gave
    const FileCheck* check = nullptr;
    // With --repair: the plan carried out (or found empty), and the backup's name when one was written.
    const RepairPlan* repair = nullptr;
    std::string backup;
};

// "QUIZ.DAT: question 12 (record 13): error: ...", "QUIZ.DAT: record 1: error: ...", "QUIZ.DAT: error: ..."
// for the file as a whole; then "QUIZ.DAT: 31 questions, 2 errors, 1 warning, no info".
std::string checkReportText(const CheckReport& report);

// {"file","questions","findings":[{"code","severity","record","question","message"}]}, record and question
// null where there is none; after --repair also "repair":{"backup","steps":[{"code","record","question",
// "message"}]}, backup null when nothing was changed.
std::string checkReportJson(const CheckReport& report);

}  // namespace marvent
