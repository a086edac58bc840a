// A question file as a value: what every command and exchange format works on. The text is the file's own
// bytes (code page 437), each field whole as stored: a line is 79 bytes, trailing blanks included.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marvent {

inline constexpr int kQuestionLines = 8;
// Record numbers are 16-bit: the end record is at most record 32767, behind at most 32765 questions.
inline constexpr int kMostQuestions = 32765;
// The menu's printed test covers questions 1 to 200.
inline constexpr int kPrintedTestQuestions = 200;

struct Question {
    std::array<std::string, kQuestionLines> lines;  // 79 bytes each
    std::string answer = " ";                       // 1 byte, as a rule "A" to "E"
    std::string reference = "   ";                  // 3 bytes, carried unchanged
    std::int16_t masterNumber = 0;
    std::string studentAnswer = " ";  // 1 byte, the student's answer of the grade record

    Question();
    // Back to a new question's values, the strings keeping their storage.
    void clear();
    // Line k (1 to 8) without its trailing blanks.
    std::string_view trimmedLine(int k) const;
    // Sets line k (1 to 8) to `text`, cut to 79 bytes and filled with blanks.
    void setLine(int k, std::string_view text);
    // Whether every line is blanks only.
    bool isBlank() const;
};

// Record 1: the header values that the file defines, and the bytes of fields 7 to 12 that it carries.
struct QuizHeader {
    std::string headerText = "     ";  // 5 bytes
    std::int16_t gradeValue = 0;
    std::string studentName = std::string(25, ' ');  // 25 bytes
    std::int16_t gradeCount = 0;
    std::string rest;  // bytes 474 to 639 as read; blanks when empty

    bool hasGradeRecord() const { return gradeCount > 0; }
    void clearGradeRecord();
};

struct Quiz {
    QuizHeader header;
    std::vector<Question> questions;
    // Fields 3 to 12 of the end record (bytes 158 to 639): leftovers of the question typed before it.
    std::string endRecordRest;
    // The bytes of the file behind the end record, which no action reads; kept as they are.
    std::string afterEnd;
};

// Question n of the file is record n + 1.
inline int recordOfQuestion(int question) {
    return question + 1;
}
inline int questionOfRecord(int record) {
    return record - 1;
}

}  // namespace marvent
