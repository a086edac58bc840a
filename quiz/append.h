// Questions added at the end of a Quiz as the menu's append stores them.
#pragma once

#include <vector>

#include "quiz/question.h"

namespace marvent {

// Each new question gets its question number as master number, and the reference and student answer of
// the old end record (blanks when the file had no questions); the grade record is cleared and the end
// record's leftovers become those of the last question, as after an append at the console. Only the
// lines and the answer of `added` are taken.
void appendToQuiz(Quiz& quiz, const std::vector<Question>& added);
// The same, the questions moved out of `added` instead of copied (a large import holds them only once).
void appendToQuiz(Quiz& quiz, std::vector<Question>&& added);

}  // namespace marvent
