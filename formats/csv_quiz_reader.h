// CSV as questions, in the layout that its first row names (either order of columns, names in either
// case, ',' or ';' between fields as the first row has it):
//   lossless  number,master,reference,answer,student_answer,line1,...,line8: the record's fields restored
//   choices   number,question,A,B,C,D,E,answer: the stem (a line break in it starts a line), the choices
// The number is not read: the rows' order is the questions' order. Empty rows are passed over.
#pragma once

#include <string_view>

#include "formats/imported_question.h"

namespace marvent {

// With `folding`, the characters that the file cannot store are folded as it says (formats/text_folding.h).
// At most `most` questions are kept, or each goes to `sink` (see ImportedInput).
ImportedInput readCsvQuiz(std::string_view bytes, TextFolding* folding = nullptr,
                          std::size_t most = kAllQuestions, const QuestionSink& sink = {});

}  // namespace marvent
