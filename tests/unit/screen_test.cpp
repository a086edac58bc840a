#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "codepage/print_zones.h"

namespace marvent {
namespace {

TEST(Screen, EightyCharactersFillARowAndTheNextCharacterWraps) {
    Screen s;
    s.moveTo(3, 1);
    s.write(std::string(80, 'x'));
    EXPECT_EQ(s.cursorRow(), 3);
    EXPECT_EQ(s.cursorColumn(), 81);
    s.write("y");
    EXPECT_EQ(s.cell(4, 1).ch, 'y');
    EXPECT_EQ(s.cursorColumn(), 2);
}

TEST(Screen, EightyCharactersAndALineEndAdvanceOneRow) {
    Screen s;
    s.moveTo(3, 1);
    s.writeLine(std::string(80, 'x'));
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, LineEndOnRow24ScrollsRowsOneTo24AndKeepsRow25) {
    Screen s;
    s.moveTo(1, 1);
    s.write("top");
    s.moveTo(2, 1);
    s.write("second");
    s.moveTo(25, 1);
    s.write("bottom");
    s.setColours(15, 1);
    s.moveTo(24, 1);
    s.writeLine("last");
    EXPECT_EQ(s.rowText(1).substr(0, 6), "second");
    EXPECT_EQ(s.rowText(23).substr(0, 4), "last");
    EXPECT_EQ(s.rowText(24), std::string(80, ' '));
    EXPECT_EQ(s.cell(24, 1).bg, 1);
    EXPECT_EQ(s.rowText(25).substr(0, 6), "bottom");
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, LineEndOnRow25ScrollsTheScrollAreaAndLeavesTheCursorOnRow24) {
    Screen s;
    s.moveTo(2, 5);
    s.write("two");
    s.moveTo(25, 14);
    s.writeLine("press");
    EXPECT_EQ(s.rowText(1).substr(4, 3), "two");
    EXPECT_EQ(s.rowText(25).substr(13, 5), "press");
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, FitRuleMovesATextThatDoesNotFitUnlessItStartsInColumnOne) {
    struct Case {
        int column;
        int length;
        int startRow, startColumn;
    } cases[] = {
        {70, 20, 6, 1},   // 11 columns left: to the next row
        {70, 11, 5, 70},  // fits exactly
        {1, 20, 5, 1},    // column 1 is never moved
        {1, 100, 5, 1},   // longer than a row from column 1: continued below
        {61, 20, 5, 61},
    };
    for (const Case& c : cases) {
        Screen s;
        s.moveTo(5, c.column);
        s.write(std::string(c.length, 'a'));
        int row = c.startRow, col = c.startColumn;
        for (int i = 0; i < c.length; ++i) {
            if (col > 80) ++row, col = 1;
            EXPECT_EQ(s.cell(row, col).ch, 'a') << c.column << "+" << c.length;
            ++col;
        }
        if (c.startRow != 5) {
            EXPECT_EQ(s.cell(5, c.column).ch, ' ');
        }
    }
}

TEST(Screen, EmptyTextWritesNothingEvenPastTheEnd) {
    Screen s;
    s.moveTo(3, 1);
    s.write(std::string(80, 'x'));
    s.write("");
    EXPECT_EQ(s.cursorRow(), 3);
    EXPECT_EQ(s.cursorColumn(), 81);
}

TEST(Screen, ClearScreenUsesTheCurrentColoursAndHomesTheCursor) {
    Screen s;
    s.setColours(15, 1, 1);
    s.moveTo(7, 7);
    s.clearScreen();
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.border(), 1);
    for (int r : {1, 25}) EXPECT_EQ(s.cell(r, 80), (Cell{' ', 15, 1}));
}

TEST(Screen, ColoursApplyOnlyToLaterWrites) {
    Screen s;
    s.write("a");
    s.setColours(13, 1);
    s.write("b");
    EXPECT_EQ(s.cell(1, 1), (Cell{'a', 7, 0}));
    EXPECT_EQ(s.cell(1, 2), (Cell{'b', 13, 1}));
}

TEST(Zones, StepsToTheNextFourteenColumnZoneOrEndsTheLine) {
    // (0-based column, blanks or -1 for a line end)
    const int cases[][2] = {{5, 9},  {0, 14},  {13, 1},  {14, 14}, {42, 14},
                            {55, 1}, {56, -1}, {60, -1}, {80, -1}};
    for (auto [pos, blanks] : cases) EXPECT_EQ(zoneStep(pos), blanks) << pos;
}

TEST(Zones, ScreenZoneStepFromColumn57StartsANewLine) {
    Screen s;
    s.moveTo(4, 57);
    s.nextZone();
    EXPECT_EQ(s.cursorRow(), 5);
    EXPECT_EQ(s.cursorColumn(), 1);
    s.moveTo(4, 6);
    s.nextZone();
    EXPECT_EQ(s.cursorColumn(), 15);
}

}  // namespace
}  // namespace marvent
