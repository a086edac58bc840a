// A whole question file's bytes as a Quiz, and back. A missing or empty file is a Quiz with no questions.
#pragma once

#include <string>
#include <string_view>

#include "quiz/question.h"
#include "quizfile/record_layout.h"

namespace marvent {

// The questions are the records between the header and the end record that locateEndRecord finds; a
// partial record among them is completed with zero bytes, as every reader of the file sees it.
// Without `questions`, only the header, the end record and what lies behind it (QuestionRecords reads the
// questions one at a time).
Quiz decodeQuiz(std::string_view fileBytes, bool questions = true);
// The end record found by the same rule (2 for an empty file).
int endRecordOf(std::string_view fileBytes);

// Header, questions, end record (naming the record behind it), then `afterEnd` as it is. The caller keeps
// the questions within kMostQuestions.
std::string encodeQuiz(const Quiz& quiz);

// The whole file around the questions' records `records`, already in the file's form behind the first
// kRecordSize bytes, which are left for the header: the header and end record of `quiz` for that many
// questions (not those of `quiz.questions`) written in, then `afterEnd`. encodeQuiz is this with the
// records of `quiz.questions`.
std::string encodeQuizAround(const Quiz& quiz, std::string records);

// The record of question `q` as the file stores it.
std::string encodeQuestionRecord(const Question& q);
// The same appended to `out`.
void appendQuestionRecord(const Question& q, std::string& out);
Question decodeQuestionRecord(std::string_view record);
// The question that the working set of a record holds.
Question questionOf(const WorkingSet& w);
// The same into `q`, whose strings keep their storage.
void decodeQuestionRecord(std::string_view record, Question& q);

}  // namespace marvent
