// QUIZ.DAT fixtures and whole-screen checks for the sessions of the review action and the grade reset.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/menu.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

// Line `line` of question `q` of the fixture files.
inline std::string lineOf(int q, int line) {
    return "QUESTION " + std::to_string(q) + " LINE " + std::to_string(line);
}
inline std::vector<std::string> linesOf(int q) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 8; ++k) lines.push_back(lineOf(q, k));
    return lines;
}
// Question q: answer A to E in turn, master number 10 q, reference "Rq", student answer a, b, c, ...
inline char answerOf(int q) {
    return static_cast<char>('A' + (q - 1) % 5);
}
inline TestQuestion reviewQuestion(int q) {
    return {linesOf(q), answerOf(q), static_cast<std::int16_t>(10 * q), "R" + std::to_string(q),
            static_cast<char>('a' + (q - 1) % 26)};
}
inline std::string questionOf(int q) {
    return questionRecord(reviewQuestion(q));
}
// A header naming its end record, questions 1 to `questions` and the end record.
inline std::string reviewFile(int questions, std::int16_t gradeCount = 0, const std::string& name = "") {
    std::vector<TestQuestion> qs;
    for (int q = 1; q <= questions; ++q) qs.push_back(reviewQuestion(q));
    return quizFile(qs, {.gradeCount = gradeCount, .studentName = name});
}

// From the title question to the edit prompt: REVIEW OR CHANGE is the second item of the menu.
inline Session& openReview(Session& s, bool colour = true) {
    return startAndChoose(s, MenuItem::Review, colour);
}

inline const std::string kEditPrompt = "EDIT: (QUESTION #, B TO BROWSE, OR RETURN TO ESCAPE) ";
inline const std::string kStartPrompt = "START BROWSE AT QUESTION # ";

// The screen a test expects: texts at their places on blank rows.
class Rows {
  public:
    Rows& put(int row, int column, const std::string& text) {
        std::string& r = rows_.try_emplace(row, blanks(80)).first->second;
        r.replace(column - 1, text.size(), text);
        r.resize(80);
        return *this;
    }
    std::string row(int r) const {
        auto it = rows_.find(r);
        return it == rows_.end() ? blanks(80) : it->second;
    }

  private:
    std::map<int, std::string> rows_;
};

// All 25 rows as expected, the cursor where it must be, and every cell in the colours fg on bg.
inline void expectScreen(const Session& s, const Rows& rows, int cursorRow, int cursorColumn, int fg = 15,
                         int bg = 1) {
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), rows.row(r)) << "row " << r << s.dump();
    EXPECT_EQ(s.screen().cursorRow(), cursorRow) << s.dump();
    EXPECT_EQ(s.screen().cursorColumn(), cursorColumn) << s.dump();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const Cell& cell = s.cell(r, c);
            if (cell.fg != fg || cell.bg != bg) {
                ADD_FAILURE() << "colours at " << r << "," << c << ": " << int(cell.fg) << " on "
                              << int(cell.bg);
                return;
            }
        }
}

}  // namespace
}  // namespace marvent::test
