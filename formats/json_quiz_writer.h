// Questions as MARVENT's JSON: every field the file defines, each question's text lines, and its stem and
// choices where they are recognised.
#pragma once

#include <string>

#include "quiz/question_records.h"

namespace marvent {

// {"format":"marvent-quiz","version":1,"headerText","grade":{"student","count","value"},"questions":[{"number",
// "master","reference","answer","studentAnswer","lines":[8 strings],"stem","choices":[...]}]}, text without
// trailing blanks, indented by two blanks a level.
std::string writeJsonQuiz(const QuestionRecords& questions);

}  // namespace marvent
