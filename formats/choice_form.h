// A question of the file as the formats that want its choices write it (GIFT, Aiken, Moodle XML, CSV's
// choices layout): the stem lines and the choice texts in the file's bytes (a writer turns them into UTF-8
// as it writes them, formats/text_out.h), and the right choice. A question that has none is a fault of the
// export, named by its number.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quiz/question.h"

namespace marvent {

struct ExportFault {
    int number = 1;  // the question's number in the file
    std::string message;
};

struct ChoiceForm {
    std::vector<std::string> stem;     // the lines before choice A, without trailing blanks
    std::vector<std::string> choices;  // A, B, ... each its lines joined by one blank
    int answer = 0;                    // the choice the answer letter names, from 0
};

// The choice form of question `number`; nothing, with a fault, when its choices are not recognised, its
// answer names none of them or its text holds a zero byte (which only the lossless layouts carry). The
// stem lines that the import's wrap broke (isSoftBreak) are joined again by one blank, unless `keepLines`.
std::optional<ChoiceForm> choiceForm(const Question& q, int number, std::vector<ExportFault>& faults,
                                     bool keepLines = false);

}  // namespace marvent
