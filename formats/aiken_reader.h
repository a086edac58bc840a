// Aiken as questions: the stem (one line, or several before choice A, joined by one blank), the choices
// "A. text", "A) text" or "A)text" in the order A, B, C, ..., then "ANSWER: X"; blank lines between
// questions.
#pragma once

#include <string_view>

#include "formats/imported_question.h"

namespace marvent {

// With `folding`, the characters that the file cannot store are folded as it says (formats/text_folding.h).
// At most `most` questions are kept, or each goes to `sink` (see ImportedInput).
ImportedInput readAiken(std::string_view bytes, TextFolding* folding = nullptr,
                        std::size_t most = kAllQuestions, const QuestionSink& sink = {});

}  // namespace marvent
