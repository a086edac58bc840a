// The page layout of the printed test and key: the same bytes as the menu's print run, and pages that
// stay 66 lines whatever the subject.
#include "quiz/page_layout.h"

#include <gtest/gtest.h>

#include "quiz/quiz_codec.h"
#include "tests/print_session.h"

namespace marvent::test {
namespace {

std::vector<marvent::Question> asQuestions(const std::vector<Question>& qs) {
    return decodeQuiz(quizFile(qs)).questions;
}

TEST(PageLayout, TestAndKeyAreTheBytesOfTheMenusPrint) {
    // Counts that are no multiple of six: the menu's test then ends after its last question too.
    for (int count : {1, 5, 7, 13, 47, 49, 200}) {
        const auto qs = numberedQuestions(count);
        const PrintRun run = printRun(quizFile(qs), "ALGEBRA");
        const auto questions = asQuestions(qs);
        EXPECT_EQ(printedText(layoutTest(questions, {"ALGEBRA", ""})), run.test) << count;
        EXPECT_EQ(printedText(layoutKey(questions)), run.key) << count;
    }
}

int lines(const PrintedPage& page) {
    return static_cast<int>(page.lines.size()) + page.breakLines;
}

TEST(PageLayout, EveryFullTestPageIs66LinesForAnySubject) {
    const auto questions = asQuestions(numberedQuestions(13));
    for (std::size_t length : {0, 44, 45, 80, 81, 255}) {
        const auto pages = layoutTest(questions, {std::string(length, 'S'), ""});
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(lines(pages[0]), kPageLines) << length;
        EXPECT_EQ(lines(pages[1]), kPageLines) << length;
        EXPECT_EQ(pages[2].breakLines, 0);
        const std::size_t headingLines = length <= 44 ? 4 : 4 + (length + 79) / 80;
        EXPECT_EQ(pages[2].lines.size(), headingLines + 9) << length;
    }
}

TEST(PageLayout, NoPageOfAHeadingAloneAndTheVersionOnTheSecondLine) {
    const auto pages = layoutTest(asQuestions(numberedQuestions(12)), {"X", "  VERSION 7"});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].lines[1], "  VERSION 7");
    EXPECT_EQ(pages[1].breakLines, 0);
    EXPECT_EQ(layoutTest({}, {}).size(), 1u);  // no questions: the first page's heading

    const auto key = layoutKey(asQuestions(numberedQuestions(230)), {"VERSION 7"});
    EXPECT_EQ(key[0].lines[0], "VERSION 7");
    ASSERT_EQ(key.size(), 5u);  // breaks after 48, 96, 134, 182; 230 ends the key
    EXPECT_EQ(key[4].breakLines, kPageBreakLines);
}

}  // namespace
}  // namespace marvent::test
