#include "quiz/question_records.h"

#include "quiz/quiz_codec.h"
#include "quizfile/record_layout.h"

namespace marvent {

QuestionRecords::QuestionRecords(const Quiz& quiz) : quiz_(quiz), count_(quiz.questions.size()) {}

QuestionRecords::QuestionRecords(const Quiz& quiz, std::string_view fileBytes)
    : quiz_(quiz), bytes_(fileBytes) {
    const int end = endRecordOf(fileBytes);
    count_ = end > 2 ? static_cast<std::size_t>(end - 2) : 0;
}

const Question& QuestionRecords::operator[](std::size_t i) const {
    if (bytes_.data() == nullptr) return quiz_.questions[i];
    // Question i is record i + 2; a partial record reads as completed with zero bytes.
    const std::size_t first = (i + 1) * kRecordSize;
    decodeQuestionRecord(first < bytes_.size() ? bytes_.substr(first, kRecordSize) : std::string_view(),
                         slot_);
    return slot_;
}

}  // namespace marvent
