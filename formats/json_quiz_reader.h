// MARVENT's JSON as questions: {"format":"marvent-quiz","version":1,"headerText","grade":{"student","count",
// "value"},"questions":[...]}. A question with "lines" is restored as carried (with "master", "reference",
// "answer", "studentAnswer"); one with only "stem" and "choices" (and "answer", a letter) is laid out as
// any multiple-choice question. "number" is not read: the order of the list is the questions' order.
#pragma once

#include <string_view>

#include "formats/imported_question.h"

namespace marvent {

// With `folding`, the characters that the file cannot store are folded as it says (formats/text_folding.h).
// At most `most` questions are kept, or each goes to `sink` (see ImportedInput).
ImportedInput readJsonQuiz(std::string_view bytes, TextFolding* folding = nullptr,
                           std::size_t most = kAllQuestions, const QuestionSink& sink = {});

}  // namespace marvent
