// One hand-in of a sitting: the file a student's account adds to the drop folder. Text lines, the last a
// check over all the others, so that a file cut short or changed by hand is known as torn:
//   MARVENT ANSWERS 1 / sitting ID / content DIGEST / version N / student NAME (UTF-8) /
//   finished ISO-TIME / answers ABC-E (one letter per question, - for none) / record-name NAME /
//   check SHA-256
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marvent {

struct AnswerFile {
    std::string sitting;  // the sitting's id
    std::string content;  // the digest of its questions
    int version = 0;
    std::string student;     // UTF-8
    std::string finished;    // ISO 8601
    std::string answers;     // one byte per question: 'A' to 'E', ' ' for none
    std::string recordName;  // the name as the grade record would hold it (its code page bytes as UTF-8)
};

std::string answerFileText(const AnswerFile& a);

enum class AnswerFileFault { None, Torn, NotAnswers };
// The hand-in of `text`: Torn when its check is missing or does not fit (cut short, changed), NotAnswers
// when it is no answer file at all.
std::optional<AnswerFile> readAnswerFile(std::string_view text, AnswerFileFault& fault);

}  // namespace marvent
