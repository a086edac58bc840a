// Question files byte by byte for the tests of check and its repair: a header, question records, end
// records and damage, each record built as the file stores it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "quiz/quiz_codec.h"
#include "quizfile/record_layout.h"

namespace marvent::test {

inline std::string bytesOf(const RecordBuffer& r) {
    return std::string(r.data(), r.size());
}

// Record 1 naming `end`, with a grade record when `gradeCount` is above 0.
inline std::string headerRecord(int end, std::int16_t gradeCount = 0, std::string_view student = "") {
    RecordBuffer r;
    r.fill(' ');
    encodeHeader({static_cast<std::int16_t>(end), "HDR01", 7, std::string(student), gradeCount}, r);
    return bytesOf(r);
}

inline std::string questionRecord(std::initializer_list<std::string_view> lines, char answer,
                                  std::int16_t master) {
    Question q;
    int k = 1;
    for (std::string_view l : lines) q.setLine(k++, l);
    q.answer = std::string(1, answer);
    q.reference = "R01";
    q.masterNumber = master;
    q.studentAnswer = "C";
    return encodeQuestionRecord(q);
}

// Question n: a stem, three choices, answer B, master number n.
inline std::string question(int n) {
    const std::string stem = "Question " + std::to_string(n) + ": what is " + std::to_string(n) + " + 1?";
    const std::string a = "A. " + std::to_string(n), b = "B. " + std::to_string(n + 1);
    return questionRecord({stem, a, b, "C. none of these"}, 'B', static_cast<std::int16_t>(n));
}

// An end record at `record` as the program writes it: "0" on line 1, the next record's number, and the
// fields of the question typed before it behind.
inline std::string endRecord(int record, std::string_view leftover = "left over from the last question") {
    RecordBuffer r;
    r.fill(' ');
    WorkingSet w = decodeRecord(r);
    w.line1 = "0";
    w.line3 = std::string(leftover);
    w.answer = "B";
    encodeEndRecord(w, static_cast<std::int16_t>(record + 1), r);
    return bytesOf(r);
}

// The record `r` with line 1 replaced.
inline std::string withLine1(std::string r, std::string_view line1) {
    std::string l(line1.substr(0, kLineWidth));
    l.resize(kLineWidth, ' ');
    r.replace(0, kLineWidth, l);
    return r;
}

// The record `r` with byte `at` set.
inline std::string withByte(std::string r, std::size_t at, char c) {
    r.replace(at, 1, 1, c);
    return r;
}

}  // namespace marvent::test
