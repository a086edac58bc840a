// The printed test and its answer key as pages of printer lines: the heading of every test page, six
// questions of nine lines to a page, the page break of eight empty lines; the key's lines in groups of
// five. Pure: the menu's print drives the pieces record by record, the commands lay out a whole test,
// page by page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/question.h"

namespace marvent {

inline constexpr int kQuestionsPerPage = 6;
inline constexpr int kPageBreakLines = 8;
inline constexpr int kPageLines = 66;

// What a test page's heading shows beside the fixed text.
struct TestHeading {
    std::string subject;  // in the file's bytes
    std::string version;  // the heading's second line: empty, or "  VERSION 7"
};

// The heading of test page `page` (from 1): four lines, or more when the subject does not fit beside
// "CIRCLE THE CORRECT ANSWER" (more than 44 characters: it starts a line of its own, 80 to a line).
std::vector<std::string> testPageHeading(int page, const TestHeading& heading);
// The empty lines that end a test page under a heading of `headingLines`: eight under the four-line
// heading; a longer heading takes its extra lines out of them, leaving at least one, so a page stays
// 66 lines.
int testPageBreak(int headingLines);
// Question `number`'s nine lines: " #" and the number, then its eight whole lines.
std::vector<std::string> questionBlock(int number, const Question& q);

// The two heading lines of the key.
std::vector<std::string> keyHeading();
// The key line of question `number`: the number under the first hash sign, the answer in column 15, the
// master number from column 29.
std::string keyLine(int number, const Question& q);
// Whether an empty line comes before the key line of question `number` (1, 6, 11, ...), and, with number
// one past the last question, at the end of the key.
inline bool keyGroupStarts(int number) {
    return number % 5 == 1;
}
// Whether the key breaks the page after question `number`'s line: after 48, 96, 134 and 182, and every
// 48 questions from there on.
bool keyBreakAfter(int number);

// A page as printed: its lines, then the empty lines of the page break that ends it (0 when none does).
struct PrintedPage {
    std::vector<std::string> lines;
    int breakLines = 0;
};

// Question i (from 0) of a list however it is held: a vector, or a file's records (quiz/question_records.h).
using QuestionAt = std::function<const Question&(std::size_t)>;
// Takes a page laid out; the page's storage is used again for the next one.
using TakePage = std::function<void(const PrintedPage&)>;

// Every question on pages of six, the last page ending after its last question (no page of a heading
// alone, but for a test of no questions). The numbers run from 1.
std::vector<PrintedPage> layoutTest(const std::vector<Question>& questions, const TestHeading& heading);
// The same pages handed to `take` one at a time as they are laid out, of the `count` questions of
// `question`, so that a long test is never held whole.
void eachTestPage(std::size_t count, const QuestionAt& question, const TestHeading& heading,
                  const TakePage& take);
// What a key in a file of its own says of itself beside the key.
struct KeyFileHeading {
    std::string subject;  // in the file's bytes; none when empty
    int version = 0;      // 0: the file's own order, no version
    std::string date;     // YYYY-MM-DD
};

// The lines a key in a file of its own gains after its first line, so that it can be told from a test:
// "ANSWER KEY", the subject (80 characters to a line), "VERSION 7", "DATE 2026-12-31" and an empty line.
std::vector<std::string> answerKeyHeading(const KeyFileHeading& heading);
// The calendar date (UTC) `seconds` after 1970 as YYYY-MM-DD.
std::string calendarDate(std::int64_t seconds);

// The key of every question, `firstLines` before its heading (a version's "VERSION 7").
std::vector<PrintedPage> layoutKey(const std::vector<Question>& questions,
                                   const std::vector<std::string>& firstLines = {});
// The same pages handed to `take` one at a time, as eachTestPage.
void eachKeyPage(std::size_t count, const QuestionAt& question, const std::vector<std::string>& firstLines,
                 const TakePage& take);

// Pages as plain printer text: each line and each empty line of a page break ended by CR LF.
std::string printedText(const std::vector<PrintedPage>& pages);

}  // namespace marvent
