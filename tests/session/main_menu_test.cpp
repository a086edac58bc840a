// Sessions of the start-up, the main menu and the program's end.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/menu.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

// The frame is 78 cells wide, corners included. kTop and kBottom leave out the two blank columns
// on the left, which the checks put in front; kSide has them already, so each comes to the 80
// columns of a row.
const std::string kTop = "\xDA" + std::string(76, '\xC4') + "\xBF";
const std::string kBottom = "\xC0" + std::string(76, '\xC4') + "\xD9";
const std::string kSide = "  \xB3" + std::string(76, ' ') + "\xB3";

TEST(TitleScreen, DrawsTheFrameTheNameBoxAndTheQuestion) {
    Session s;
    // No key is given, so the check runs while the question waits, and run comes back with
    // kWaiting instead of an exit code.
    s.then([](Session& s) {
        EXPECT_EQ(s.row(1), std::string(80, ' '));
        EXPECT_EQ(s.row(2), "  " + kTop);
        for (int r = 3; r <= 22; ++r) {
            // The skipped rows carry text and are checked below; the others must be bare frame, so
            // a stray character inside it fails the test.
            if (r == 5 || r == 6 || r == 7 || r == 13 || r == 15 || r == 21) continue;
            EXPECT_EQ(s.row(r), kSide) << r << s.dump();
        }
        EXPECT_EQ(s.text(5, 36, 11), "\xDA" + std::string(9, '\xC4') + "\xBF");
        EXPECT_EQ(s.text(6, 36, 11), "\xB3 MARVENT \xB3");
        EXPECT_EQ(s.text(7, 36, 11), "\xC0" + std::string(9, '\xC4') + "\xD9");
        EXPECT_EQ(s.text(13, 18, 50), "DOES YOUR COMPUTER HAVE A COLORED MONITOR (Y OR N)");
        EXPECT_EQ(s.text(15, 24, 38), "PRESS F10 AND ENTER FOR EMERGENCY EXIT");
        // A blank in column 33 and something else in 34 fix where the text of row 21 starts
        // without fixing what it says.
        EXPECT_EQ(s.text(21, 33, 1), " ");
        EXPECT_NE(s.text(21, 34, 1), " ");
        EXPECT_EQ(s.row(21).substr(79), "\xB3");
        EXPECT_EQ(s.row(23), "  " + kBottom);
        EXPECT_EQ(s.row(24), std::string(80, ' '));
        EXPECT_EQ(s.row(25), std::string(80, ' '));
        // Puts both colours into one number: 7 * 16 = 112 is foreground 7 on background 0.
        for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.cell(13, c).fg * 16 + s.cell(13, c).bg, 7 * 16);
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

void expectColourMenu(Session& s, bool colour, int barItem) {
    const int normalFg = colour ? 15 : 7, normalBg = colour ? 1 : 0;
    const int frameFg = colour ? 13 : 7;
    EXPECT_EQ(s.row(1), "  " + kTop) << s.dump();
    EXPECT_EQ(s.row(23), "  " + kBottom);
    EXPECT_EQ(s.cell(1, 3).fg, frameFg);
    EXPECT_EQ(s.cell(12, 80).fg, frameFg);
    EXPECT_EQ(s.cell(12, 80).bg, normalBg);
    EXPECT_EQ(s.text(3, 37, 7), "MARVENT");
    EXPECT_EQ(s.cell(3, 37).fg, frameFg);
    if (colour) {
        EXPECT_EQ(s.text(2, 35, 11), "\xDA" + std::string(9, '\xC4') + "\xBF");
        EXPECT_EQ(s.cell(2, 35).fg, 10);
        EXPECT_EQ(s.text(3, 35, 1), "\xB3");
        EXPECT_EQ(s.text(3, 45, 1), "\xB3");
        EXPECT_EQ(s.text(4, 35, 11), "\xC0" + std::string(9, '\xC4') + "\xD9");
        EXPECT_EQ(s.screen().border(), 1);
    } else {
        EXPECT_EQ(s.text(2, 35, 11), std::string(11, ' '));
    }
    const char* items[] = {" APPEND QUESTIONS AND ANSWERS",
                           " REVIEW OR CHANGE (QUESTION OR ANSWER)",
                           " ZERO OUT STUDENTS GRADE RECORD",
                           " PRINT TEST AND ANSWER KEY",
                           " RANDOM SORT THE QUESTION AND ANSWER FILE",
                           " END"};
    for (int i = 0; i < 6; ++i) {
        // Items stand on every second row, from row 6 for item 0 to row 16 for item 5.
        const int row = 6 + 2 * i;
        std::string item = items[i];
        EXPECT_EQ(s.text(row, 24, static_cast<int>(item.size())), item);
        // An item's field is 42 cells, columns 24 to 65. The longest item has 41 characters, which
        // leaves one blank to check.
        EXPECT_EQ(s.text(row, 24 + static_cast<int>(item.size()), 42 - static_cast<int>(item.size())),
                  std::string(42 - item.size(), ' '));
        for (int c = 24; c <= 65; ++c) {
            const Cell& cell = s.cell(row, c);
            if (i == barItem) {
                EXPECT_EQ(cell.fg * 16 + cell.bg, 0 * 16 + 7) << row << "," << c;
            } else {
                // Blanks show only their background (the frame's blanks are in the frame's colours).
                EXPECT_EQ(cell.bg, normalBg) << row << "," << c << s.dump();
                if (cell.ch != ' ') {
                    EXPECT_EQ(cell.fg, normalFg) << row << "," << c << s.dump();
                }
            }
        }
    }
    EXPECT_EQ(s.text(19, 22, 46), "USE ARROW KEYS TO SELECT, ENTER KEY FOR ACTION");
    EXPECT_EQ(s.cell(19, 22).fg, colour ? 10 : 7);
}

TEST(MainMenu, ColourAndMonochromeScreensWithTheBarOnEveryItem) {
    for (bool colour : {true, false}) {
        for (int item = 0; item < 6; ++item) {
            Session s;
            s.start(colour);
            for (int i = 0; i < item; ++i) s.key(kDown);
            s.then([&](Session& s) { expectColourMenu(s, colour, item); });
            EXPECT_EQ(s.run(), Session::kWaiting);
        }
    }
}

TEST(MainMenu, YAndLowerCaseYBothChooseColour) {
    // Only the two forms of Y may choose colour; a digit or a bare Enter counts as no, just like
    // N.
    for (char answer : {'Y', 'y', 'N', '1', '\r'}) {
        Session s;
        s.key(Key::character(static_cast<std::uint8_t>(answer)));
        s.run();
        EXPECT_EQ(s.program().colourMonitor, answer == 'Y' || answer == 'y');
    }
    // An arrow is an extended key, so it cannot go into the list of characters above.
    Session arrow;
    arrow.key(kUp);
    arrow.run();
    EXPECT_FALSE(arrow.program().colourMonitor);
}

TEST(MainMenu, UpAndDownWrapAroundAndHMovesUp) {
    // The bar starts on item 0, so Up wraps to 5 and six Downs come back to 0. 'H' moves up, while
    // 'h', F5, Esc and Tab each move one down, which is why the last case ends on 3.
    struct Case {
        std::vector<Key> keys;
        int bar;
    } cases[] = {
        {{kUp}, 5},
        {{kDown, kDown, kDown, kDown, kDown}, 5},
        {{kDown, kDown, kDown, kDown, kDown, kDown}, 0},
        {{Key::character('H')}, 5},
        {{Key::character('h')}, 1},
        {{kDown, kDown, Key::character('H')}, 1},
        {{kF5, Key::character(27), Key::character('\t')}, 3},
    };
    for (const Case& c : cases) {
        Session s;
        s.start(true);
        for (Key k : c.keys) s.key(k);
        s.then([&](Session& s) { expectColourMenu(s, true, c.bar); });
        s.run();
    }
}

TEST(MainMenu, EnteringTheFirstItemRedrawsAllItems) {
    Session s;
    s.start(true);
    s.key(kUp);
    s.then([](Session& s) {
        // Spoil two rows the redraw must restore.
        s.program().console.screen().moveTo(10, 24);
        s.program().console.screen().write(std::string(31, 'X'));
        s.program().console.screen().moveTo(19, 22);
        s.program().console.screen().write("XXXXX");
    });
    // Down wraps from item 5 to item 0. Item 2 on row 10 is neither the item left nor the one
    // entered, so redrawing just those two would leave its X's on the screen.
    s.key(kDown);
    s.then([](Session& s) { expectColourMenu(s, true, 0); });
    s.run();
}

TEST(MainMenu, ActionsComeBackToTheMenuWithTheBarOnTheFirstItem) {
    Session s;
    startAndChoose(s, MenuItem::ZeroGrades);
    s.then([](Session& s) { expectColourMenu(s, true, 0); });
    s.run();
}

TEST(EndProgram, EndShowsTheMessageForOneSecondAndEndsWithAClearedScreen) {
    for (bool colour : {true, false}) {
        Session s;
        s.start(colour);
        s.key(kUp).key(kEnter);
        // Taken before run, so the measured span also includes the title and the menu; the upper
        // limit of 1.3 seconds leaves room for them.
        const float before = s.clock.now;
        EXPECT_EQ(s.run(), 0);
        EXPECT_GE(s.clock.now - before, 1.0f);
        EXPECT_LT(s.clock.now - before, 1.3f);
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), std::string(80, ' '));
        // The cleared screen keeps the menu's colours, so its blanks still differ between the two
        // monitors.
        EXPECT_EQ(s.cell(10, 27).bg, colour ? 1 : 0);
        EXPECT_EQ(s.cell(10, 27).fg, colour ? 15 : 7);
    }
}

TEST(EndProgram, F10InTheMenuEndsAtOnce) {
    Session s;
    s.start(true);
    s.key(kF10);
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.row(10), std::string(80, ' '));
}

TEST(EndProgram, F10AtTheTitleQuestionEndsAfterTheNextKeyWithoutTheMenu) {
    Session s;
    s.key(kF10).then([](Session& s) {
        // The F10 press is taken out of the input: the question still waits.
        EXPECT_EQ(s.text(13, 18, 4), "DOES");
    });
    s.key(Key::character('Y'));
    EXPECT_EQ(s.run(), 0);
    EXPECT_FALSE(s.program().colourMonitor);  // the key after F10 is not used as the answer
}

TEST(EndProgram, F10DuringThePauseAfterEndStartsTheEndOver) {
    Session s;
    s.start(true);
    s.key(kUp).key(kEnter);
    s.busy(kF10, 20);  // during the pause
    const float before = s.clock.now;
    EXPECT_EQ(s.run(), 0);
    EXPECT_GE(s.clock.now - before, 1.25f);  // the end started over part-way into the pause
}

TEST(EndProgram, PauseAcrossMidnightLastsAboutOneSecond) {
    Session s;
    s.start(true).key(kUp).key(kEnter);
    // Half a second before the 86400 seconds of a day are over, so the clock starts again from 0
    // within the pause. A plain difference of the two times would then turn negative, and a wait
    // for it to reach one second would not end.
    s.clock.now = 86399.5f;
    s.clock.step = 0.1f;
    EXPECT_EQ(s.run(), 0);
    EXPECT_LT(s.clock.now, 10.0f);
    // At 0.1 second a step, one second takes about ten readings; the upper limit catches a pause
    // that runs on after midnight.
    EXPECT_GT(s.clock.readings, 10);
    EXPECT_LT(s.clock.readings, 30);
}

}  // namespace
}  // namespace marvent::test
