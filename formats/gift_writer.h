// GIFT, the text format of question banks: "::Q<number>:: stem {=right ~wrong ...}", a blank line between
// questions.
#pragma once

#include <string>
#include <vector>

#include "formats/choice_form.h"
#include "quiz/question_records.h"

namespace marvent {

// The questions whose choices are recognised, in UTF-8; the others are left out and listed in `faults`.
// The stem's lines are joined by line breaks (written as "\n" where a line of its own would be empty or
// read as a comment); ~ = # { } : and \ are escaped by a backslash, and so is a
// % that begins a choice, which would be read as a weight.
// The stem lines that the import wrapped are joined again unless `keepLines` (choiceForm).
std::string writeGift(const QuestionRecords& questions, std::vector<ExportFault>& faults,
                      bool keepLines = false);

}  // namespace marvent
