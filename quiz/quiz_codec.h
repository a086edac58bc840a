// A whole question file's bytes as a Quiz, and back. A missing or empty file is a Quiz with no questions.
#pragma once

#include <string>
#include <string_view>

#include "quiz/question.h"
#include "quizfile/record_layout.h"

namespace marvent {

// The questions are the records between the header and the end record that locateEndRecord finds; a
// partial record among them is completed with zero bytes, as every reader of the file sees it.
Quiz decodeQuiz(std::string_view fileBytes);
// The end record found by the same rule (2 for an empty file).
int endRecordOf(std::string_view fileBytes);

// Header, questions, end record (naming the record behind it), then `afterEnd` as it is. The caller keeps
// the questions within kMostQuestions.
std::string encodeQuiz(const Quiz& quiz);

// The record of question `q` as the file stores it.
std::string encodeQuestionRecord(const Question& q);
Question decodeQuestionRecord(std::string_view record);
// The question that the working set of a record holds.
Question questionOf(const WorkingSet& w);

}  // namespace marvent
