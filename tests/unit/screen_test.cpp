/*
 * Writes to a Screen of 25 rows by 80 columns and reads back its cells, rows, colours and cursor.
 * Rows and columns count from 1, and the cursor may rest at column 81 behind a full row until the
 * next character or line end. Several tests depend on that waiting position. The last two check
 * the print zones, first as plain arithmetic on 0-based positions, then as cursor moves. Every
 * test makes its own Screen, so none depends on another.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "codepage/print_zones.h"

namespace marvent {
namespace {

// The wrap waits for a character: after 80 the cursor is still on row 3, and only the 'y' moves to
// row 4, leaving the cursor in column 2.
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

// If the full row had wrapped at once, the line end would move down a second time and leave row 4
// empty.
TEST(Screen, EightyCharactersAndALineEndAdvanceOneRow) {
    Screen s;
    s.moveTo(3, 1);
    s.writeLine(std::string(80, 'x'));
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 1);
}

// A line end on row 24 scrolls rows 1 to 24 (the new row in the colours set) and keeps row 25; one on row
// 25 scrolls the same area and leaves the cursor on row 24.
TEST(Screen, ALineEndAtTheBottomScrollsRowsOneTo24AndKeepsRow25) {
    struct Text {
        int row, column;
        std::string_view text;
    };
    // The cases below hold only a view of this string, so it must outlive them.
    const std::string blankRow(80, ' ');
    struct Case {
        const char* name;
        std::vector<Text> written;  // before the line end
        Text line;                  // written with the line end
        std::vector<Text> expected;
        int newRowBackground;  // of row 24 afterwards; -1: not looked at
    } cases[] = {
        {"on row 24",
         {{1, 1, "top"}, {2, 1, "second"}, {25, 1, "bottom"}},
         {24, 1, "last"},
         {{1, 1, "second"}, {23, 1, "last"}, {24, 1, blankRow}, {25, 1, "bottom"}},
         1},
        {"on row 25", {{2, 5, "two"}}, {25, 14, "press"}, {{1, 5, "two"}, {25, 14, "press"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        for (const Text& t : c.written) {
            s.moveTo(t.row, t.column);
            s.write(t.text);
        }
        // Set after the first texts are written, so the background expected on row 24 can only
        // come from the scroll.
        if (c.newRowBackground >= 0) s.setColours(15, c.newRowBackground);
        s.moveTo(c.line.row, c.line.column);
        s.writeLine(c.line.text);
        // Compares just the stretch of the row where the text should stand; columns count from 1,
        // substr from 0.
        for (const Text& t : c.expected)
            EXPECT_EQ(s.rowText(t.row).substr(static_cast<std::size_t>(t.column - 1), t.text.size()), t.text);
        if (c.newRowBackground >= 0) {
            EXPECT_EQ(s.cell(24, 1).bg, c.newRowBackground);
        }
        EXPECT_EQ(s.cursorRow(), 24);
        EXPECT_EQ(s.cursorColumn(), 1);
    }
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
        // Follows the text cell by cell from where it should start. The 100 characters from column
        // 1 fill row 5 and put 20 on row 6.
        int row = c.startRow, col = c.startColumn;
        for (int i = 0; i < c.length; ++i) {
            if (col > 80) ++row, col = 1;
            EXPECT_EQ(s.cell(row, col).ch, 'a') << c.column << "+" << c.length;
            ++col;
        }
        // A moved text must leave nothing behind where the cursor stood.
        if (c.startRow != 5) {
            EXPECT_EQ(s.cell(5, c.column).ch, ' ');
        }
    }
}

// With the cursor waiting at column 81, an empty text must not set off the wrap.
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
    // Row 25 is cleared too, though scrolling leaves it alone.
    for (int r : {1, 25}) EXPECT_EQ(s.cell(r, 80), (Cell{' ', 15, 1}));
}

TEST(Screen, ColoursApplyOnlyToLaterWrites) {
    Screen s;
    s.write("a");
    s.setColours(13, 1);
    s.write("b");
    // The first write shows a new screen's colours, 7 on 0, which the later change must not touch.
    EXPECT_EQ(s.cell(1, 1), (Cell{'a', 7, 0}));
    EXPECT_EQ(s.cell(1, 2), (Cell{'b', 13, 1}));
}

// Zones start at 0, 14, 28, 42 and 56. From 5 it is 14 - 5 = 9 blanks, and from a zone's start a
// full 14; from 56 on no further zone fits, so the line ends.
TEST(Zones, StepsToTheNextFourteenColumnZoneOrEndsTheLine) {
    // (0-based column, blanks or -1 for a line end)
    const int cases[][2] = {{5, 9},  {0, 14},  {13, 1},  {14, 14}, {42, 14},
                            {55, 1}, {56, -1}, {60, -1}, {80, -1}};
    for (auto [pos, blanks] : cases) EXPECT_EQ(zoneStep(pos), blanks) << pos;
}

// Column 57 is position 56, hence the new line; column 6 is position 5, and 9 blanks lead to
// position 14, column 15.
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
