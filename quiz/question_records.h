// The questions a writer goes through in order, one at a time: those of a Quiz, or the records of a
// question file's bytes, each decoded only when it is asked for, into storage used again for the next, so
// that a whole file is never held as questions.
#pragma once

#include <cstddef>
#include <string_view>

#include "quiz/question.h"

namespace marvent {

class QuestionRecords {
  public:
    // The questions of `quiz`, not copied (it must outlive this).
    QuestionRecords(const Quiz& quiz);  // NOLINT(google-explicit-constructor): every writer takes a Quiz too
    // The questions of the file `fileBytes` (as decodeQuiz finds them), `quiz` giving its header.
    QuestionRecords(const Quiz& quiz, std::string_view fileBytes);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Question `i` (from 0): valid until the next call.
    const Question& operator[](std::size_t i) const;
    const QuizHeader& header() const { return quiz_.header; }

  private:
    const Quiz& quiz_;
    std::string_view bytes_;  // the file's records, when they are read from it
    std::size_t count_ = 0;
    mutable Question slot_;
};

}  // namespace marvent
