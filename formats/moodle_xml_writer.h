// Moodle XML: a <quiz> of <question type="multichoice">, each with its name, its text in HTML (line
// breaks as <br>), one right answer of fraction 100, the order of the file kept (no shuffling, A B C D).
#pragma once

#include <string>
#include <vector>

#include "formats/choice_form.h"
#include "quiz/question_records.h"

namespace marvent {

// The questions whose choices are recognised; the others are left out and listed in `faults`.
// The stem lines that the import wrapped are joined again unless `keepLines` (choiceForm).
std::string writeMoodleXml(const QuestionRecords& questions, std::vector<ExportFault>& faults,
                           bool keepLines = false);

}  // namespace marvent
