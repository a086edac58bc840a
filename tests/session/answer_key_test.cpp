// Sessions of the printed answer key: its exact printer bytes, its groups of five and its page breaks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/print_session.h"

namespace marvent::test {
namespace {

const std::string kKeyHeading =
    "QUESTION    ANSWER          MASTER\r\n   #                          #   \r\n";
const std::string kPageBreak = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";  // eight empty lines

// Number from column 3, the letter in column 15, the master number's sign place in column 29.
std::string keyLine(int n, char answer, int master) {
    std::string line = "   " + std::to_string(n) + " ";
    line.resize(14, ' ');
    line += answer;
    line.resize(28, ' ');
    return line + (master < 0 ? "-" : " ") + std::to_string(std::abs(master)) + " " + kCrLf;
}

// The lines of numberedQuestions from..to, an empty line before questions 1, 6, 11 and so on.
std::string keyLines(int from, int to) {
    std::string out;
    for (int n = from; n <= to; ++n) {
        if (n % 5 == 1) out += kCrLf;
        const TestQuestion q = numberedQuestion(n);
        out += keyLine(n, q.answer, q.master);
    }
    return out;
}

std::string keyOf(const std::vector<TestQuestion>& qs, bool withEnd = true) {
    PrintRun run = printRun(quizFile(qs, {.withEnd = withEnd}), "ALGEBRA");
    EXPECT_TRUE(run.backInMenu) << qs.size();
    EXPECT_EQ(run.status, Session::kWaiting);
    return run.key;
}

int count(const std::string& bytes, const std::string& part) {
    int n = 0;
    for (std::size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1)) ++n;
    return n;
}

TEST(AnswerKey, ALineHoldsTheNumberTheLetterAndTheMasterNumberInTheirZones) {
    TestQuestion q{{"WHAT?"}, 'B', 1};
    EXPECT_EQ(keyOf({q}), kKeyHeading + "\r\n   1          B              1 \r\n");
}

TEST(AnswerKey, GroupsOfFiveAndTheBreakAfterQuestion48) {
    struct Case {
        int questions;
        std::string key;
    } cases[] = {
        {0, kKeyHeading + kCrLf},
        // The record after question 5 gets its empty line before the end record is seen.
        {5, kKeyHeading + keyLines(1, 5) + kCrLf},
        {6, kKeyHeading + keyLines(1, 6)},
        {48, kKeyHeading + keyLines(1, 48) + kPageBreak},
        {49, kKeyHeading + keyLines(1, 48) + kPageBreak + keyLine(49, 'D', 49)},
    };
    for (const Case& c : cases) EXPECT_EQ(keyOf(numberedQuestions(c.questions)), c.key) << c.questions;
}

TEST(AnswerKey, AfterARandomOrderTheNumbersRunOnAndTheMasterNumbersComeShuffled) {
    // Records as a random sort leaves them: each question keeps its answer and its master number.
    std::vector<TestQuestion> qs = {numberedQuestion(3), numberedQuestion(1), numberedQuestion(2)};
    qs.push_back({{"FROM ELSEWHERE"}, 'E', 300});
    qs.push_back({{"DAMAGED"}, 'A', -5});
    EXPECT_EQ(keyOf(qs), kKeyHeading + kCrLf + "   1          C              3 \r\n" +
                             "   2          A              1 \r\n" + "   3          B              2 \r\n" +
                             "   4          E              300 \r\n" + "   5          A             -5 \r\n" +
                             kCrLf);
}

TEST(AnswerKey, BreaksAfterQuestions48_96_134_182AndAfter201WithoutAnEndRecord) {
    const std::string key = keyOf(numberedQuestions(205), false);
    EXPECT_TRUE(key.starts_with(kKeyHeading + keyLines(1, 48) + kPageBreak + keyLine(49, 'D', 49)));
    EXPECT_NE(key.find(keyLine(96, 'A', 96) + kPageBreak + keyLine(97, 'B', 97)), std::string::npos);
    EXPECT_NE(key.find(keyLine(134, 'D', 134) + kPageBreak + keyLine(135, 'E', 135)), std::string::npos);
    EXPECT_NE(key.find(keyLine(182, 'B', 182) + kPageBreak + keyLine(183, 'C', 183)), std::string::npos);
    // The key covers one question more than the test, then ends as at an end record.
    EXPECT_TRUE(key.ends_with(keyLine(200, 'E', 200) + kCrLf + keyLine(201, 'A', 201) + kPageBreak));
    EXPECT_EQ(count(key, kCrLf + kPageBreak), 5);
    EXPECT_EQ(key.find(" 202 "), std::string::npos);
}

TEST(AnswerKey, F10WhileTheKeyPrintsEndsTheProgramWithThePartKept) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(40)));
    choosePrint(s).line("ALGEBRA");
    std::size_t test = 0;
    s.then([&](Session& s) {
        test = s.printer.bytes.size();
        s.program().console.traps().requestAttention();
    });
    s.key(Key::character(' ')).busy(kF10, 30);
    EXPECT_EQ(s.run(), 0);
    const std::string key = s.printer.bytes.substr(test);
    const std::string whole = kKeyHeading + keyLines(1, 40);
    EXPECT_GT(key.size(), kKeyHeading.size());
    EXPECT_LT(key.size(), whole.size());
    EXPECT_TRUE(whole.starts_with(key));
    EXPECT_EQ(s.printer.flushed, s.printer.bytes);
    EXPECT_FALSE(s.program().records.quizFileOpen());
}

}  // namespace
}  // namespace marvent::test
