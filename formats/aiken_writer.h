// Aiken, the plain format of one-line questions: the stem on one line, then "A. choice" lines and
// "ANSWER: X", a blank line between questions.
#pragma once

#include <string>
#include <vector>

#include "formats/choice_form.h"
#include "quiz/question_records.h"

namespace marvent {

// The questions whose choices are recognised, in UTF-8, the stem's lines joined by one blank; the others
// are left out and listed in `faults`.
std::string writeAiken(const QuestionRecords& questions, std::vector<ExportFault>& faults);

}  // namespace marvent
