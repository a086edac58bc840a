#include "quiz/append.h"

#include "quiz/quiz_codec.h"

namespace marvent {

namespace {
constexpr std::size_t kRestFirst = 158;  // the end record's leftovers start at field 3
constexpr std::size_t kReference = 633 - kRestFirst;
constexpr std::size_t kStudentAnswer = 639 - kRestFirst;
}  // namespace

void appendToQuiz(Quiz& quiz, const std::vector<Question>& added) {
    std::string reference = "   ";
    std::string studentAnswer = " ";
    if (!quiz.questions.empty() && quiz.endRecordRest.size() > kStudentAnswer) {
        reference = quiz.endRecordRest.substr(kReference, 3);
        studentAnswer = quiz.endRecordRest.substr(kStudentAnswer, 1);
    }
    for (const Question& typed : added) {
        Question q;
        q.lines = typed.lines;
        q.answer = typed.answer;
        q.reference = reference;
        q.studentAnswer = studentAnswer;
        q.masterNumber = static_cast<std::int16_t>(quiz.questions.size() + 1);
        quiz.questions.push_back(std::move(q));
    }
    quiz.header.clearGradeRecord();
    if (!added.empty()) quiz.endRecordRest = encodeQuestionRecord(quiz.questions.back()).substr(kRestFirst);
}

}  // namespace marvent
