// Questions added at the end of a Quiz as the menu's append stores them.
#pragma once

#include <string>
#include <string_view>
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

// The same append made on records, for an import that adds many: the file's bytes are built as the
// questions come, each new record given the values the append sets (its number as master number, the old
// end record's reference and student answer) unless it keeps its own, so that no question is held twice.
class RecordAppend {
  public:
    // Behind the questions of `quiz`, or in their place with `replace`.
    RecordAppend(const Quiz& quiz, bool replace);
    std::size_t added() const { return (bytes_.size() - first_) / kRecordBytes; }
    // `record` (a whole record) added as the next question; `keepCarried` keeps its reference and student
    // answer, `keepMaster` its master number.
    void add(std::string_view record, bool keepCarried, bool keepMaster);
    // Forgets the questions added from the `count`th on.
    void dropFrom(std::size_t count) { bytes_.resize(first_ + count * kRecordBytes); }
    // `quiz` as the append leaves it when any question was added: the grade record cleared, the end
    // record's leftovers those of the last question (its questions are not touched).
    void settle(Quiz& quiz) const;
    // The whole file: the header and end record of `quiz` around the questions.
    std::string take(const Quiz& quiz);

  private:
    static constexpr std::size_t kRecordBytes = 640;
    std::string bytes_;  // room for the header, then the questions' records
    std::size_t first_;  // where the added records begin
    std::string reference_ = "   ", studentAnswer_ = " ";
};

}  // namespace marvent
