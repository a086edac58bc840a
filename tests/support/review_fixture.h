// QUIZ.DAT fixtures and whole-screen checks for the sessions of the review action and the grade reset.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace marvent::test {
namespace {

inline std::string blanks(int n) {
    return std::string(n, ' ');
}
inline std::string recordOf(const std::string& file, int n) {
    return file.substr((n - 1) * 640, 640);
}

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
inline std::string questionOf(int q) {
    return questionRecord(linesOf(q), answerOf(q), static_cast<std::int16_t>(10 * q), "R" + std::to_string(q),
                          static_cast<char>('a' + (q - 1) % 26));
}
// A header naming its end record, `questions` questions and the end record.
inline std::string quizFile(int questions, std::int16_t gradeCount = 0, const std::string& name = "") {
    std::string bytes = headerRecord(static_cast<std::int16_t>(questions + 2), gradeCount, name);
    for (int q = 1; q <= questions; ++q) bytes += questionOf(q);
    return bytes + endOfListRecord(static_cast<std::int16_t>(questions + 2));
}

// From the title question to the edit prompt: REVIEW OR CHANGE is the second item of the menu.
inline Session& openReview(Session& s, bool colour = true) {
    return s.start(colour).key(kDown).key(kEnter);
}

// The menu drawn afresh, with the bar on its first item, and no fatal report under way.
inline bool showsMainMenu(Session& s) {
    return s.text(6, 24, 29) == " APPEND QUESTIONS AND ANSWERS" && s.cell(6, 24).bg == 7 &&
           s.program().console.lastReport.empty();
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
