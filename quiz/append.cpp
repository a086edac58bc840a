/*
 * Appends questions in two ways that give the same records: appendToQuiz works on the questions of
 * a Quiz, RecordAppend on the bytes of the file. Both take the reference and student answer from
 * the old end record before anything is added, and number by position. With RecordAppend, settle
 * must run before take, because take moves the bytes away.
 */
#include "quiz/append.h"

#include <algorithm>

#include "quiz/quiz_codec.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {
constexpr std::size_t kRestFirst = 158;  // the end record's leftovers start at field 3
// Offsets within the leftovers, not the record: byte 633 of the record is byte 475 here.
constexpr std::size_t kReference = 633 - kRestFirst;
constexpr std::size_t kStudentAnswer = 639 - kRestFirst;

// What every appended question carries over from the old end record.
struct Carried {
    std::string reference = "   ";
    std::string studentAnswer = " ";
};

Carried carriedFrom(const Quiz& quiz) {
    Carried c;
    if (!quiz.questions.empty() && quiz.endRecordRest.size() > kStudentAnswer) {
        c.reference = quiz.endRecordRest.substr(kReference, 3);
        c.studentAnswer = quiz.endRecordRest.substr(kStudentAnswer, 1);
    }
    return c;
}

// Adds `q` (its lines and answer as typed) as the next question.
void appendOne(Quiz& quiz, Question&& q, const Carried& carried) {
    q.reference = carried.reference;
    q.studentAnswer = carried.studentAnswer;
    // Taken before the push: with 10 questions present the new one becomes number 11.
    q.masterNumber = static_cast<std::int16_t>(quiz.questions.size() + 1);
    quiz.questions.push_back(std::move(q));
}

void finishAppend(Quiz& quiz, bool added) {
    quiz.header.clearGradeRecord();
    if (added) quiz.endRecordRest = encodeQuestionRecord(quiz.questions.back()).substr(kRestFirst);
}

}  // namespace

void appendToQuiz(Quiz& quiz, const std::vector<Question>& added) {
    // Read before the first push, since a quiz that had no questions would no longer look empty
    // afterwards.
    const Carried carried = carriedFrom(quiz);
    for (const Question& typed : added) {
        Question q;
        q.lines = typed.lines;
        q.answer = typed.answer;
        appendOne(quiz, std::move(q), carried);
    }
    finishAppend(quiz, !added.empty());
}

void appendToQuiz(Quiz& quiz, std::vector<Question>&& added) {
    const Carried carried = carriedFrom(quiz);
    for (Question& typed : added) appendOne(quiz, std::move(typed), carried);
    // Moving the questions out leaves the vector's size as it was, so empty() still tells whether
    // any were added.
    finishAppend(quiz, !added.empty());
}

RecordAppend::RecordAppend(const Quiz& quiz, bool replace) {
    // Room for the most questions a file holds is only address space until it is written.
    bytes_.reserve(static_cast<std::size_t>(kMostQuestions + 2) * kRecordBytes + quiz.afterEnd.size());
    // One zeroed record holds the header's place, which also makes the size divided by 640 the
    // next question's number.
    bytes_.resize(kRecordBytes);
    if (!replace) {
        for (const Question& q : quiz.questions) appendQuestionRecord(q, bytes_);
        const Carried c = carriedFrom(quiz);
        reference_ = c.reference, studentAnswer_ = c.studentAnswer;
    }
    first_ = bytes_.size();
}

void RecordAppend::add(std::string_view record, bool keepCarried, bool keepMaster) {
    // A record shorter than 640 bytes is filled up with zeros, a longer one cut.
    RecordBuffer r{};
    std::copy_n(record.data(), std::min(record.size(), r.size()), r.begin());
    if (!keepCarried) {
        writeText(r, 10, reference_);
        writeText(r, 12, studentAnswer_);
    }
    if (!keepMaster) writeInteger(r, 11, static_cast<std::int16_t>(bytes_.size() / kRecordBytes));
    bytes_.append(r.data(), r.size());
}

void RecordAppend::settle(Quiz& quiz) const {
    if (added() == 0) return;
    quiz.header.clearGradeRecord();
    // The last 482 bytes of the last record, from byte 158 on.
    quiz.endRecordRest.assign(bytes_, bytes_.size() - kRecordBytes + kRestFirst, kRecordBytes - kRestFirst);
}

std::string RecordAppend::take(const Quiz& quiz) {
    return encodeQuizAround(quiz, std::move(bytes_));
}

}  // namespace marvent
