// Sessions of the test heading set-up: the sketch of the page top and the subject read between its markers.
#include <gtest/gtest.h>

#include <string>

#include "tests/print_session.h"

namespace marvent::test {
namespace {

const std::string kSide = std::string("  \xB3") + std::string(76, ' ') + "\xB3";
const std::string kRule(76, '=');

// Overwrites `row` from `column` with `text`.
std::string over(std::string row, int column, const std::string& text) {
    return row.replace(column - 1, text.size(), text);
}

TEST(HeadingSetup, TheSketchOfThePageTopAndThePromptBetweenTheMarkers) {
    for (bool colour : {true, false}) {
        Session s;
        s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(2)));
        choosePrint(s, colour);
        s.then([colour](Session& s) {
            EXPECT_EQ(s.text(8, 13, 56), "THIS IS WHAT THE TOP OF YOUR PRINTED TEST WILL LOOK LIKE")
                << s.dump();
            EXPECT_EQ(s.row(10), "  \xDA" + std::string(76, '\xC4') + "\xBF");
            EXPECT_EQ(s.row(11), kSide);
            EXPECT_EQ(s.row(12),
                      over(over(kSide, 4, "DATE _________________   NAME _____________________________"), 70,
                           "PAGE   1"));
            EXPECT_EQ(s.row(13), kSide);
            EXPECT_EQ(s.row(14), over(over(over(kSide, 5, "CIRCLE THE CORRECT ANSWER"), 35, "|"), 70, "|"));
            EXPECT_EQ(s.row(15), kSide);
            EXPECT_EQ(s.row(16), over(kSide, 4, kRule));
            EXPECT_EQ(s.row(17), std::string(80, ' ')) << "no bottom edge";
            EXPECT_EQ(s.row(18),
                      over(std::string(80, ' '), 16, "ENTER TEST SUBJECT BETWEEN | MARKS, THEN <ENTER>"));
            for (int r : {1, 9, 19, 25}) EXPECT_EQ(s.row(r), std::string(80, ' ')) << r;
            EXPECT_EQ(s.screen().cursorRow(), 14);
            EXPECT_EQ(s.screen().cursorColumn(), 36);
            // No colours of its own: those the menu left.
            for (auto [r, c] : {std::pair{8, 13}, {10, 3}, {14, 35}, {17, 1}}) {
                EXPECT_EQ(s.cell(r, c).fg, colour ? 15 : 7) << r << "," << c;
                EXPECT_EQ(s.cell(r, c).bg, colour ? 1 : 0) << r << "," << c;
            }
            EXPECT_EQ(s.printer.bytes, "") << "nothing printed before the subject";
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

// The rows of the sketch as they stand at the last checkpoint before the print run clears the screen.
struct SketchAfterEnter {
    std::string rows[25];
};

// Watches every checkpoint from the Enter that ends the subject on (the session's busy keys are unused).
void watchSketch(Session& s, SketchAfterEnter& seen) {
    KeyTrap& traps = s.program().console.traps();
    traps.setBusyHook([&s, &seen, &traps] {
        if (s.text(18, 16, 5) != "ENTER") return;  // cleared: the sketch is gone
        for (int r = 1; r <= 25; ++r) seen.rows[r - 1] = s.row(r);
        traps.requestAttention();
    });
    traps.requestAttention();
}

TEST(HeadingSetup, TheSubjectIsTakenWholeTheRuleDrawnAgainAndTheMarkerNot) {
    const std::string s34 = "ALGEBRA II: LINEAR EQUATIONS 12345";
    const std::string s60 = std::string(34, 'K') + std::string(26, 'L');
    const std::string s150 = std::string(45, 'M') + std::string(80, 'N') + std::string(25, 'O');
    const std::string s255(255, 'P');
    struct Case {
        std::string subject;
        std::string row14From35, row15, row16;  // after Enter
    } cases[] = {
        {"", "|" + std::string(34, ' ') + "|" + std::string(9, ' ') + "\xB3", kSide, over(kSide, 4, kRule)},
        {"  SPACED  ", "|  SPACED  " + std::string(24, ' ') + "|" + std::string(9, ' ') + "\xB3", kSide,
         over(kSide, 4, kRule)},
        {s34, "|" + s34 + "|" + std::string(9, ' ') + "\xB3", kSide, over(kSide, 4, kRule)},
        // Over the right-hand marker, which stays covered, and on into row 15.
        {s60, "|" + s60.substr(0, 45), over(kSide, 1, std::string(15, 'L')), over(kSide, 4, kRule)},
        // Past column 80 the echo goes on over rows 15 and 16; the rule is whole again, its first columns
        // not.
        {s150, "|" + std::string(45, 'M'), std::string(80, 'N'), "OOO" + kRule + "\xB3"},
        {s255, "|" + std::string(45, 'P'), std::string(80, 'P'), "PPP" + kRule + "P"},
    };
    for (const Case& c : cases) {
        Session s;
        s.writeFile("QUIZ.DAT", quizFile({}));
        SketchAfterEnter seen;
        choosePrint(s).type(c.subject);
        s.then([&](Session& s) { watchSketch(s, seen); });
        s.key(kEnter);
        s.then([&](Session& s) {
            EXPECT_EQ(s.program().testSubject, c.subject);
            EXPECT_TRUE(showsPaperPrompt(s)) << s.dump();
        });
        EXPECT_EQ(s.run(), Session::kWaiting) << c.subject;
        EXPECT_EQ(seen.rows[13].substr(34), c.row14From35) << c.subject;
        EXPECT_EQ(seen.rows[14], c.row15) << c.subject;
        EXPECT_EQ(seen.rows[15], c.row16) << c.subject;
        EXPECT_EQ(seen.rows[17].substr(15, 5), "ENTER");
    }
}

TEST(HeadingSetup, EveryRunAsksAgainFromAnEmptyLine) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile({}));
    choosePrint(s).line("A MUCH LONGER FIRST SUBJECT").key(Key::character(' '));
    s.key(kDown).key(kDown).key(kDown).key(kEnter);
    s.then([](Session& s) { EXPECT_EQ(s.text(14, 35, 36), "|" + std::string(34, ' ') + "|") << s.dump(); });
    s.line("SHORT");
    s.then([](Session& s) { EXPECT_EQ(s.program().testSubject, "SHORT"); });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(HeadingSetup, F10AndEnterDuringTheSubjectEndTheProgramWithNothingPrinted) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(3)));
    choosePrint(s).type("ALG").key(kF10).key(kEnter);
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.printer.bytes, "");
    EXPECT_FALSE(s.program().records.quizFileOpen());
}

}  // namespace
}  // namespace marvent::test
