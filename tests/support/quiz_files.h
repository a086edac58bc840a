// Question files for tests: a record built from its fields, a whole file built from its questions, and a
// file's records taken apart again. Every test builds its QUIZ.DAT through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quizfile/record_layout.h"

namespace marvent::test {

// One question as a test writes it; lines beyond those given are blank.
struct TestQuestion {
    std::vector<std::string> lines;
    char answer = 'A';
    std::int16_t master = 0;
    std::string reference = "   ";
    char studentAnswer = ' ';
};

// A record of 640 bytes built from its fields (text fields blank-filled, cut to their widths).
std::string questionRecord(const TestQuestion& q);
std::string questionRecord(const std::vector<std::string>& lines, char answer, std::int16_t master,
                           std::string reference = "   ", char studentAnswer = ' ');
// Record 1 as the program writes it; fields 7 to 12 blank.
std::string headerRecord(std::int16_t endRecord, std::int16_t gradeCount = 0, std::string studentName = "",
                         std::int16_t gradeValue = 0, std::string headerText = "     ");
// An end record at record `number`: "0", blanks, `number` + 1 in field 2, fields 3 to 12 blank.
std::string endOfListRecord(std::int16_t number);
// An end record at `record` as the program writes it after a question was typed: "0" on line 1, the next
// record's number, and the fields of the question typed before it behind (`leftover` on line 3, answer B).
std::string endRecord(int record, std::string_view leftover = "left over from the last question");

// Question n as the tests of check and the record scans use it: a stem, three choices, answer B, master
// number n.
std::string question(int n);
// The record `r` with line 1 replaced (cut or blank-filled to its width).
std::string withLine1(std::string r, std::string_view line1);
// The record `r` with byte `at` set.
std::string withByte(std::string r, std::size_t at, char c);

// What goes around the questions of a file.
struct FileShape {
    static constexpr int kBehindQuestions = -1000;
    int named = kBehindQuestions;  // the end record the header names; by default the one behind the questions
    bool withEnd = true;           // the end record behind the questions
    std::int16_t gradeCount = 0;
    std::string studentName = "";
    std::int16_t gradeValue = 0;
    std::string headerText = "     ";
    std::string tail = "";  // bytes behind the end record
};

// The header, the questions from record 2 on, the end record behind them and the tail.
std::string quizFile(const std::vector<TestQuestion>& questions, const FileShape& shape = {});

// Question n with eight distinct lines "Qn LINE k", answer A to E in turn and master number n.
TestQuestion numberedQuestion(int n);
std::vector<TestQuestion> numberedQuestions(int count);

std::string blanks(int n);
// Record n (from 1) of a file's bytes, with zero bytes where the file has none (as the program reads it).
std::string recordAt(const std::string& file, int n);
// How many records the file holds, a partial last one included.
int recordsIn(const std::string& file);
RecordBuffer bufferOf(const std::string& record);
std::string bytesOf(const RecordBuffer& record);
// The fields of record n as the program reads them.
WorkingSet fieldsAt(const std::string& file, int n);
// The end record that record 1 names.
int namedEnd(const std::string& file);

}  // namespace marvent::test
