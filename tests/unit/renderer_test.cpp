// The renderer against a model terminal: whatever the changes, the terminal ends up showing the screen
// model (glyphs, colours, surround, cursor), with few bytes and never a raw control byte from the data.
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "platform/cursor_moves.h"
#include "tests/support/vt_model.h"

namespace marvent {
namespace {

using test::VtModel;

// Sets only the cells; border and cursor keep the values a new Frame has.
Frame blankFrame(std::uint8_t fg = 7, std::uint8_t bg = 0) {
    Frame f;
    f.cells.fill(Cell{' ', fg, bg});
    return f;
}

// Every difference between what the model terminal shows and the frame, as text; empty when it matches.
std::string differences(const VtModel& vt, const Frame& f, int rows, int columns) {
    // Goes over the whole terminal, not just the 25 by 80 of the frame. Cells outside the frame
    // are expected to be blanks in the border colour.
    std::string d;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const VtModel::Cell& got = vt.at(r, c);
            char32_t ch = U' ';
            // A foreground of -1 means that it is not compared, as the colour of a blank cannot be
            // seen.
            int bg = backgroundSgr(f.border), fg = -1;
            if (r <= kRows && c <= kColumns) {
                const Cell& want = f.at(r, c);
                ch = cp437ToUnicode(want.ch);
                bg = backgroundSgr(want.bg);
                if (ch != U' ') fg = foregroundSgr(want.fg);
            }
            if (got.ch != ch || got.bg != bg || (fg >= 0 && got.fg != fg)) {
                d += "cell " + std::to_string(r) + "," + std::to_string(c) + " ";
                // Stops once the text is long enough to read, so a wholly wrong screen does not
                // list some 2000 cells. The cursor and the problems are then left out.
                if (d.size() > 200) return d;
            }
        }
    }
    if (vt.row != f.cursorRow || vt.column != f.cursorColumn)
        d += "cursor " + std::to_string(vt.row) + "," + std::to_string(vt.column);
    // Anything the model noted while reading the bytes counts as a difference, even if the cells
    // came out right.
    for (const std::string& p : vt.problems) d += " [" + p + "]";
    return d;
}

// Joins a renderer to the model terminal it writes to. Both keep their state from one render to
// the next, so a test can send frame after frame and look at just the bytes the last one added.
// The same bce value goes to both: if they differed, the renderer would count on an erase that the
// model does not do.
struct Rig {
    Rig(int rows, int columns, bool bce)
        : rows(rows), columns(columns), vt(rows, columns, bce), renderer(bce) {
        renderer.resize(rows, columns);
    }
    std::string render(const Frame& f) {
        std::string out;
        renderer.render(f, out);
        vt.feed(out);
        return out;
    }
    int rows, columns;
    VtModel vt;
    Renderer renderer;
};

// After 80 characters the screen's cursor is at column 81, waiting to wrap. A terminal has no such
// column, so the frame puts it in column 80. A screen whose border was never set gives -1.
TEST(Renderer, TheFrameOfAScreenShowsColumn81InColumn80) {
    Screen screen;
    screen.setColours(15, 1, 1);
    screen.moveTo(3, 1);
    screen.write(std::string(80, 'x'));
    ASSERT_EQ(screen.cursorColumn(), 81);
    const Frame f = Frame::of(screen);
    EXPECT_EQ(f.cursorRow, 3);
    EXPECT_EQ(f.cursorColumn, 80);
    EXPECT_EQ(f.border, 1);
    EXPECT_EQ(f.at(3, 80), (Cell{'x', 15, 1}));
    EXPECT_EQ(Frame::of(Screen()).border, -1);
}

TEST(Renderer, ColoursAreThePaletteSentAsItsAnsiLookAlike) {
    // In the 16-colour palette bit 0 is blue and bit 2 is red, the other way round from ANSI. So 1
    // becomes 34 and 4 becomes 31, and the bright half starts at 90: 9 becomes 94.
    const int fg[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    const int bg[8] = {40, 44, 42, 46, 41, 45, 43, 47};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(foregroundSgr(c), fg[c]) << c;
    for (int c = 0; c < 8; ++c) EXPECT_EQ(backgroundSgr(c), bg[c]) << c;
    // A border of -1 stands for the terminal's own background, which is code 49.
    EXPECT_EQ(backgroundSgr(-1), 49);

    // 7 on 0 is sent as explicit colours, never as the terminal's own.
    Rig rig(25, 80, true);
    Frame f = blankFrame();
    f.at(1, 1).ch = 'A';
    const std::string out = rig.render(f);
    EXPECT_NE(out.find("\x1b[40m"), std::string::npos) << out;
    EXPECT_NE(out.find("37"), std::string::npos) << out;
    EXPECT_EQ(out.find("\x1b[0m"), std::string::npos) << out;
    EXPECT_EQ(differences(rig.vt, f, 25, 80), "");
}

// Random changes of every kind, in terminals of the exact size and larger, with and without erasing in
// the current background: after each render the terminal shows the frame.
TEST(Renderer, TheTerminalAlwaysEndsUpShowingTheFrame) {
    struct Size {
        int rows, columns;
    };
    for (bool bce : {true, false}) {
        for (Size size : {Size{25, 80}, Size{30, 100}, Size{26, 81}}) {
            SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.columns) +
                         (bce ? " bce" : ""));
            // The fixed seed repeats the same changes on each run, so a step number in a failure
            // can be reached again.
            std::mt19937 rng(42);
            const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
            Rig rig(size.rows, size.columns, bce);
            Frame f = blankFrame();
            for (int step = 0; step < 300; ++step) {
                const int kind = pick(10);
                if (kind < 6) {  // a run of text in one colour
                    const int r = 1 + pick(kRows), c = 1 + pick(kColumns), n = 1 + pick(40);
                    const auto fg = static_cast<std::uint8_t>(pick(16)),
                               bg = static_cast<std::uint8_t>(pick(8));
                    // The run is cut at column 80 and does not go on in the next row.
                    for (int i = 0; i < n && c + i <= kColumns; ++i)
                        f.at(r, c + i) = Cell{static_cast<std::uint8_t>(pick(4) ? pick(256) : ' '), fg, bg};
                } else if (kind < 8) {  // scattered cells
                    // Only the characters change here; the cells keep the colours of earlier
                    // steps, which leaves neighbours in different colours.
                    for (int i = 0; i < 30; ++i)
                        f.at(1 + pick(kRows), 1 + pick(kColumns)).ch = static_cast<std::uint8_t>(pick(256));
                } else if (kind == 8) {
                    // Gives -1, 0 or 1, so the surround also goes back to the terminal's own
                    // background.
                    f.border = pick(3) - 1;
                } else {
                    // A whole new frame, which also drops the border set by earlier steps.
                    f = blankFrame(static_cast<std::uint8_t>(pick(16)), static_cast<std::uint8_t>(pick(8)));
                }
                f.cursorRow = 1 + pick(kRows);
                f.cursorColumn = 1 + pick(kColumns);
                rig.render(f);
                // Ends at the first wrong step: the terminal carries its content forward, so the
                // steps after it would mostly repeat the same difference.
                ASSERT_EQ(differences(rig.vt, f, size.rows, size.columns), "") << "step " << step;
            }
        }
    }
}

TEST(Renderer, WritesOnlyWhatChanged) {
    Rig rig(25, 80, true);
    Frame f = blankFrame(15, 1);
    for (int c = 1; c <= 8; ++c) f.at(5, c).ch = static_cast<std::uint8_t>("ANSWER? "[c - 1]);
    // The cursor is left where the next character will be typed, which the single-byte output
    // below depends on.
    f.cursorRow = 5, f.cursorColumn = 10;
    rig.render(f);
    EXPECT_EQ(rig.render(f), "") << "nothing changed";

    // A typed character that appears at the cursor, which moves on by itself.
    f.at(5, 10).ch = 'X';
    f.cursorColumn = 11;
    // No move and no colour is needed: the terminal's cursor is already at column 10, the colours
    // are those sent last, and writing the character leaves the cursor at 11.
    EXPECT_EQ(rig.render(f), "X");
    f.at(5, 11).ch = 0x82;  // é
    f.cursorColumn = 12;
    // Code 0x82 is U+00E9, sent as the two UTF-8 bytes C3 A9, while the cursor still moves on by
    // one column.
    EXPECT_EQ(rig.render(f), "\xC3\xA9");

    // A blank's foreground does not show: nothing to send.
    f.at(9, 9).fg = 4;
    EXPECT_EQ(rig.render(f), "");

    // Two runs on one row a short gap apart: the gap is rewritten rather than jumped over.
    f.at(12, 20).ch = 'a';
    f.at(12, 22).ch = 'b';
    f.cursorRow = 12, f.cursorColumn = 23;
    // Rewriting the blank in column 21 costs one byte, where a move to the right would take three.
    // After the "b" the cursor is at 23 as wanted, so no move follows.
    EXPECT_EQ(rig.render(f), "\x1b[12;20Ha b");
    EXPECT_EQ(differences(rig.vt, f, 25, 80), "");
}

TEST(Renderer, SendsAColourSequenceOnlyWhereTheColoursChange) {
    Rig rig(25, 80, true);
    Frame f = blankFrame(15, 1);
    rig.render(f);
    // A bar: black on white over blanks and text, then the cursor to the next row.
    const std::string text = " APPEND";
    // Columns 24 to 65 are 42 cells: seven of text and 35 blanks.
    for (int c = 24; c <= 65; ++c)
        f.at(6, c) = Cell{
            static_cast<std::uint8_t>(c - 24 < static_cast<int>(text.size()) ? text[c - 24] : ' '), 0, 7};
    f.cursorRow = 7, f.cursorColumn = 1;
    const std::string out = rig.render(f);
    // One colour sequence serves the whole bar, 0 on 7 being 30;47. The cursor then stands at
    // column 66 of row 6, and a carriage return and line feed are the short way to the start of
    // row 7.
    EXPECT_EQ(out, "\x1b[6;24H\x1b[30;47m APPEND" + std::string(35, ' ') + "\r\n") << out;
    EXPECT_EQ(differences(rig.vt, f, 25, 80), "");
}

TEST(Renderer, ANewScreenInAnotherColourIsClearedInItsBackgroundFirst) {
    Rig rig(25, 80, true);
    Frame f = blankFrame();
    f.at(3, 3).ch = 'A';
    rig.render(f);
    f = blankFrame(15, 1);
    for (int c = 10; c < 20; ++c) f.at(12, c).ch = 'x';
    const std::string out = rig.render(f);
    // The background has to be set before the erase, since the erase fills with the colour in
    // force at that moment. Background 1 is sent as 44.
    EXPECT_NE(out.find("\x1b[44m\x1b[2J"), std::string::npos) << out;
    // Repainting the 2000 cells one by one would take at least as many bytes; the limit leaves
    // room for the clear, a move, the colours and ten letters.
    EXPECT_LT(out.size(), 40u) << out;
    EXPECT_EQ(differences(rig.vt, f, 25, 80), "");
}

TEST(Renderer, NoControlByteFromTheDataReachesTheTerminal) {
    Rig rig(25, 80, true);
    Frame f = blankFrame();
    // Puts all 256 codes on rows 1 to 4, 80 to a row.
    for (int i = 0; i < 256; ++i) f.at(1 + i / 80, 1 + i % 80).ch = static_cast<std::uint8_t>(i);
    const std::string out = rig.render(f);
    for (char ch : out) {
        // As a signed char, the UTF-8 bytes from 0x80 up would be negative and be taken for
        // control bytes.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F) {
            // Escape, carriage return, line feed and backspace are the ones the renderer itself
            // uses to move and to set colours.
            EXPECT_TRUE(b == 0x1b || b == '\r' || b == '\n' || b == '\b') << int(b);
        }
    }
    EXPECT_EQ(differences(rig.vt, f, 25, 80), "");
}

TEST(Renderer, TheSurroundOfALargerTerminalHasTheBorderColour) {
    // A terminal without bce erases to its own background, whatever colour is set, yet the
    // surround has to look the same on both.
    for (bool bce : {true, false}) {
        Rig rig(30, 100, bce);
        Frame f = blankFrame(15, 1);
        rig.render(f);
        EXPECT_EQ(rig.vt.at(1, 81).bg, 49) << "the terminal's own background until a border is set";
        EXPECT_EQ(rig.vt.at(30, 1).bg, 49);
        f.border = 1;
        rig.render(f);
        // The right margin, the first row below the screen and the screen's own last cell, which
        // has background 1 in its own right.
        EXPECT_EQ(rig.vt.at(1, 100).bg, 44);
        EXPECT_EQ(rig.vt.at(26, 1).bg, 44);
        EXPECT_EQ(rig.vt.at(25, 80).bg, 44);
        EXPECT_EQ(differences(rig.vt, f, 30, 100), "");
        EXPECT_EQ(rig.render(f), "") << "the surround is painted once";
    }
}

TEST(Renderer, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
    std::string out;
    Renderer renderer;
    // One row too few. The call takes rows before columns, while the notice gives columns first,
    // hence 80x24.
    renderer.resize(24, 80);
    Frame f = blankFrame();
    f.at(1, 1).ch = 'Z';
    renderer.render(f, out);
    EXPECT_NE(out.find("80x25"), std::string::npos);
    EXPECT_NE(out.find("80x24"), std::string::npos) << "says how large it is now";
    EXPECT_EQ(out.find('Z'), std::string::npos);
    out.clear();
    renderer.render(f, out);
    EXPECT_EQ(out, "") << "the notice is written once";

    renderer.resize(25, 80);
    // The new model shows nothing yet, so the render after the resize has to send the whole frame
    // and not just what differs from an earlier one.
    VtModel vt(25, 80);
    renderer.render(f, out);
    vt.feed(out);
    EXPECT_EQ(differences(vt, f, 25, 80), "");
}

// The notice is broken into lines that fit the terminal (it does not wrap by itself), none of it cut.
TEST(Renderer, TheNoticeFitsTheWidthOfTheTerminal) {
    const struct {
        int rows, columns;
        std::vector<std::string> lines;
    } cases[] = {
        {24, 80, {"Make the window at least 80x25, or press F10 to leave", "This one is 80x24."}},
        {20, 40, {"Make the window at least 80x25, or press", "F10 to leave", "This one is 40x20."}},
        {12,
         14,
         {"Make the", "window at", "least 80x25,", "or press F10", "to leave", "This one is", "14x12."}},
        {8,
         5,
         {"Make", "the", "windo", "w at", "least", "80x25", ", or", "press"}},  // as many as there are rows
    };
    // Lines break at blanks, and a word wider than the terminal is split: at five columns "window"
    // becomes "windo" and "w". When the rows run out, as with eight here, the remaining lines are
    // left off.
    for (const auto& c : cases) {
        Rig rig(c.rows, c.columns, true);
        rig.render(blankFrame());
        for (int r = 1; r <= c.rows; ++r) {
            std::string text;
            for (int col = 1; col <= c.columns; ++col) text += static_cast<char>(rig.vt.at(r, col).ch);
            // On an empty row the search finds nothing and returns npos; adding 1 wraps to 0, so
            // the whole text is erased.
            text.erase(text.find_last_not_of(' ') + 1);
            const std::string want = r <= static_cast<int>(c.lines.size()) ? c.lines[r - 1] : "";
            EXPECT_EQ(text, want) << c.columns << "x" << c.rows << " row " << r;
        }
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(rig.vt.problems.empty()) << rig.vt.problems.front();  // no scroll
    }
}

TEST(CursorMoves, TakesTheShortestForm) {
    struct Case {
        int fromRow, fromColumn, toRow, toColumn;
        const char* bytes;
    };
    // A start of 0,0 is an unknown position, which leaves only absolute moves. Otherwise the byte
    // count decides: two backspaces beat a four-byte sequence, and from column 90 to 5 the four
    // bytes of "\x1b[5G" beat the five of a move left by 85. In the last case two line feeds and a
    // move left take six bytes against seven for the absolute form. A line feed alone keeps the
    // column.
    const Case cases[] = {
        {0, 0, 1, 1, "\x1b[H"},        {0, 0, 7, 1, "\x1b[7H"},
        {0, 0, 7, 30, "\x1b[7;30H"},   {5, 5, 5, 6, "\x1b[C"},
        {5, 5, 5, 25, "\x1b[20C"},     {5, 5, 5, 3, "\b\b"},
        {5, 50, 5, 1, "\r"},           {5, 90, 5, 5, "\x1b[5G"},
        {5, 7, 6, 1, "\r\n"},          {5, 7, 6, 7, "\n"},
        {5, 7, 4, 7, "\x1bM"},         {5, 7, 20, 7, "\x1b[15B"},
        {20, 66, 8, 24, "\x1b[8;24H"}, {6, 66, 8, 60, "\n\n\x1b[6D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursorMove(c.fromRow, c.fromColumn, c.toRow, c.toColumn), c.bytes)
            << c.fromRow << "," << c.fromColumn << " -> " << c.toRow << "," << c.toColumn;
}

}  // namespace
}  // namespace marvent
