// The line editor: editing keys on the buffer, and whole sessions of Console::readLine and
// Console::readValue on the screen model (echo, wrapping, scrolling, traps, Redo from start, Break).
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "console/fatal_error.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

// The letter must be an upper case one, as its distance from 'A' gives the code: 'C' is 3 and 'K'
// is 11. A lower case 'c' would give 35, which is the ordinary character '#'.
constexpr Key ctrl(char letter) {
    return Key::character(static_cast<std::uint8_t>(letter - 'A' + 1));
}
constexpr Key ext(std::uint8_t s) {
    return Key::extendedKey(s);
}
// Backspace and Tab are plain character codes, the same as ctrl('H') and ctrl('I') would give,
// while the keys below carry a scan code and go through ext().
constexpr Key kBackspace = Key::character(8), kTab = Key::character(9);
constexpr Key kHome = ext(scan::kHome), kEnd = ext(scan::kEnd), kIns = ext(scan::kIns),
              kDel = ext(scan::kDel);
constexpr Key kCtrlLeft = ext(scan::kCtrlLeft), kCtrlRight = ext(scan::kCtrlRight),
              kCtrlEnd = ext(scan::kCtrlEnd);

// Keys written as a list of texts (each byte an ordinary key) and single keys.
std::vector<Key> keys(std::initializer_list<std::variant<std::string, Key>> parts) {
    std::vector<Key> out;
    for (const auto& part : parts) {
        if (const Key* k = std::get_if<Key>(&part)) {
            out.push_back(*k);
        } else {
            // The cast to an unsigned byte matters where char is signed: "\x82" has to arrive as
            // 130, not as a negative number.
            for (char c : std::get<std::string>(part))
                out.push_back(Key::character(static_cast<std::uint8_t>(c)));
        }
    }
    return out;
}

// The buffer as it stands after a whole key list, with the count of refusals on the way, so that a
// case can check both at once.
struct Applied {
    LineBuffer buffer;
    int refused = 0;  // beeps
};

// Feeds all the keys to one fresh buffer, so insert mode and position carry over from key to key.
// Only Refused is counted; an Ignored key leaves the count alone, and no outcome ends the loop
// early.
Applied apply(const std::vector<Key>& ks) {
    Applied a;
    for (Key k : ks) {
        if (a.buffer.apply(k) == EditOutcome::Refused) ++a.refused;
    }
    return a;
}

// Positions count the characters before the cursor, from 0. A tab runs to the next multiple of 8:
// in "abcdefghij" from position 1 it overwrites seven characters with blanks and stops at 8,
// leaving "ij". From position 250 the stop would be 256, so five blanks fit, the position ends at
// 255 and the sixth blank gives the one refusal.
TEST(LineBuffer, EditingKeys) {
    // A full line: 255 characters is the most the buffer holds. At that length overwriting still
    // works, while typing at the end, inserting or moving right past the end is refused.
    const std::string fill255(255, 'a');
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::string text;
        std::size_t position;
        int refused = 0;
    } cases[] = {
        {"typing", keys({"abc"}), "abc", 3},
        {"overwrite", keys({"abcdef", kHome, "XY"}), "XYcdef", 2},
        {"overwrite past the end", keys({"abc", ext(scan::kLeft), "XYZ"}), "abXYZ", 5},
        {"insert", keys({"abcdef", kHome, kIns, "XY"}), "XYabcdef", 2},
        {"Ctrl+R inserts", keys({"abc", ctrl('K'), ctrl('R'), "X"}), "Xabc", 1},
        {"Ins twice overwrites", keys({"abc", kHome, kIns, kIns, "X"}), "Xbc", 1},
        {"backspace", keys({"abc", kBackspace}), "ab", 2},
        {"backspace inside", keys({"abc", kLeft, kBackspace}), "ac", 1},
        {"backspace at the start", keys({"abc", kHome, kBackspace}), "bc", 0},
        {"backspace on nothing", keys({kBackspace}), "", 0},
        {"del", keys({"abc", kLeft, kDel}), "ab", 2},
        {"del at the end", keys({"abc", kDel}), "abc", 3},
        {"del at the start", keys({"abc", kHome, kDel}), "bc", 0},
        {"left at the start", keys({"ab", kHome, kLeft}), "ab", 0},
        {"right inside", keys({"ab", kHome, kRight}), "ab", 1},
        {"right at the end adds a blank", keys({"ab", kRight, kRight}), "ab  ", 4},
        {"end", keys({"abc", kHome, kEnd}), "abc", 3},
        {"Ctrl+N", keys({"abc", kHome, ctrl('N')}), "abc", 3},
        {"word left", keys({"one two  three", kCtrlLeft}), "one two  three", 9},
        {"word left twice", keys({"one two  three", kCtrlLeft, ctrl('B')}), "one two  three", 4},
        {"word left to the start", keys({"  one two", kCtrlLeft, kCtrlLeft, kCtrlLeft}), "  one two", 0},
        {"word left over punctuation", keys({"a,b", kCtrlLeft}), "a,b", 2},
        {"word right", keys({"one two  three", kHome, kCtrlRight}), "one two  three", 4},
        {"word right twice", keys({"one two  three", kHome, kCtrlRight, ctrl('F')}), "one two  three", 9},
        {"word right to the end", keys({"one two ", kHome, kCtrlRight, kCtrlRight}), "one two ", 8},
        {"Ctrl+End", keys({"abcdef", kHome, kRight, kRight, kCtrlEnd}), "ab", 2},
        {"Ctrl+E", keys({"abcdef", kLeft, ctrl('E')}), "abcde", 5},
        {"Esc", keys({"abc", kLeft, kEsc}), "", 0},
        {"Ctrl+U then typing", keys({"abc", ctrl('U'), "x"}), "x", 1},
        {"tab", keys({kTab}), std::string(8, ' '), 8},
        {"tab after text", keys({"abc", kTab}), "abc     ", 8},
        {"tab at a tab stop", keys({"abcdefgh", kTab}), "abcdefgh" + std::string(8, ' '), 16},
        {"tab overwrites", keys({"abcdefghij", kHome, kRight, kTab}), "a       ij", 8},
        {"tab inserts", keys({"ab", kHome, kIns, kTab}), std::string(8, ' ') + "ab", 8},
        {"Ctrl+J", keys({"a", ctrl('J'), "b"}), "ab", 2},
        {"control characters typed", keys({"\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A"}),
         "\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A", 11},
        {"high characters", keys({"\x82\xFF\x7F"}), "\x82\xFF\x7F", 3},
        {"keys refused",
         keys({"ab", kUp, kDown, ext(scan::kPgUp), ext(scan::kPgDn), ext(scan::kCtrlHome), ext(30), ctrl('G'),
               ctrl('L'), ctrl('T'), Key::character(28), Key::character(31)}),
         "ab", 2, 11},
        {"untrapped function keys", keys({"a", kF5, kF10, ext(scan::kF1), ext(85), ext(96), ext(107), "b"}),
         "ab", 2},
        {"a 256th character", keys({fill255, "b"}), fill255, 255, 1},
        {"overwriting at the limit", keys({fill255, kHome, "b"}), "b" + fill255.substr(1), 1},
        {"inserting at the limit", keys({fill255, kHome, kIns, "b"}), fill255, 0, 1},
        {"right at the limit", keys({fill255, kRight}), fill255, 255, 1},
        {"tab up to the limit", keys({fill255.substr(0, 250), kTab}), fill255.substr(0, 250) + "     ", 255,
         1},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty buffer, so the order of the table does not matter. The
        // name is added to every check because all cases fail at the same source lines.
        const Applied a = apply(c.keys);
        EXPECT_EQ(a.buffer.text(), c.text) << c.name;
        EXPECT_EQ(a.buffer.position(), c.position) << c.name;
        EXPECT_EQ(a.refused, c.refused) << c.name;
    }
}

// Enter and Break are only reported by the buffer; acting on them is left to its caller. The same
// buffer serves the whole test, so the check of inserting() also shows that none of the keys
// before it switched insert mode on.
TEST(LineBuffer, EndingKeysAndIgnoredKeys) {
    LineBuffer b;
    EXPECT_EQ(b.apply(kEnter), EditOutcome::Enter);
    EXPECT_EQ(b.apply(ctrl('C')), EditOutcome::Break);
    EXPECT_EQ(b.apply(ext(scan::kBreak)), EditOutcome::Break);
    EXPECT_EQ(b.apply(ctrl('J')), EditOutcome::Ignored);
    EXPECT_EQ(b.apply(ext(scan::kF2)), EditOutcome::Ignored);
    EXPECT_EQ(b.apply(ext(113)), EditOutcome::Ignored);  // Alt+F10
    EXPECT_FALSE(b.inserting());
    b.apply(kIns);
    EXPECT_TRUE(b.inserting());
}

// What a test action is asked to do and what it saw. Actions are plain functions of the program, so the
// request and the results live here; each test starts with a fresh one.
struct Exchange {
    // Rows and columns count from 1, as on the screen model.
    int row = 1, column = 1;
    std::string prompt;
    ValueKind kind = ValueKind::Text;
    int reads = 1;
    bool markRows = false;  // rows 1 to 25 marked with their numbers first
    // Filled only when a read returns. A read that ends in Break or in a trap handler adds
    // nothing, which is how the tests tell that the caller never got the line.
    std::vector<std::string> lines;
    std::vector<Value> values;
    // One (row, column) pair for each read that returned, taken right after it, so entry i belongs
    // to read i.
    std::vector<std::pair<int, int>> cursorAfter;
    bool trapRan = false;
    std::pair<int, int> cursorAtTrap;
};
// The one object shared by a test and its action, since an action receives nothing but the
// Program.
Exchange& exchange() {
    static Exchange e;
    return e;
}
Exchange& freshExchange() {
    // Assigns into the same object instead of making another, so references from exchange() stay
    // valid but see the defaults again. A test must call this before it fills in its request.
    return exchange() = Exchange{};
}

// The action's start: with `markRows`, rows 1 to 25 first show their numbers, so that a test sees what
// scrolled and what stayed; then the cursor goes to the requested place.
void start(Program& p) {
    Screen& screen = p.console.screen();
    if (exchange().markRows) {
        for (int r = 1; r <= 25; ++r) {
            screen.moveTo(r, 1);
            screen.write("row " + std::to_string(r));
        }
    }
    // This comes after the marking because writing the row numbers moves the cursor.
    p.console.moveTo(exchange().row, exchange().column);
}

void readLines(Program& p) {
    Exchange& e = exchange();
    start(p);
    for (int i = 0; i < e.reads; ++i) {
        e.lines.push_back(p.console.readLine(e.prompt));
        e.cursorAfter.emplace_back(p.console.screen().cursorRow(), p.console.screen().cursorColumn());
    }
    // Ends the program normally once the requested reads are done; the tests see this as a result
    // of 0 from run().
    exitProgram(p.console);
}

void readValues(Program& p) {
    Exchange& e = exchange();
    start(p);
    for (int i = 0; i < e.reads; ++i) {
        e.values.push_back(p.console.readValue(e.prompt, e.kind));
        e.cursorAfter.emplace_back(p.console.screen().cursorRow(), p.console.screen().cursorColumn());
    }
    exitProgram(p.console);
}

// The cursor is noted before the exit so that it shows where the interrupted read had left it. As
// the handler never returns, neither does that read, and its entry is not recorded.
[[noreturn]] void recordTrap(Program& p) {
    Exchange& e = exchange();
    e.trapRan = true;
    e.cursorAtTrap = {p.console.screen().cursorRow(), p.console.screen().cursorColumn()};
    exitProgram(p.console);
}

void readLinesWithF10(Program& p) {
    // The trap has to be armed and enabled before the first read, as a function key without a trap
    // is ignored by the editor.
    p.console.traps().arm(TrapKey::F10, recordTrap);
    p.console.traps().enable(TrapKey::F10);
    readLines(p);
}

// Screen rows are compared whole, so the padding also proves that nothing is left over to the
// right of the text. The text must not be longer than 80 characters, because the subtraction is
// unsigned.
std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

TEST(ReadLine, ReturnsTheLineAsTypedWithItsBlanks) {
    Exchange& e = freshExchange();
    e.row = 5;
    e.prompt = "NAME? ";
    e.reads = 2;
    Session s;
    // The keys are queued here and consumed during run(), one line for each of the two reads. The
    // empty line must count as a read of its own and still move the cursor down a row.
    s.line("  two  words  ").line("");
    EXPECT_EQ(s.run(readLines), 0);
    ASSERT_EQ(e.lines.size(), 2u);
    EXPECT_EQ(e.lines[0], "  two  words  ");
    EXPECT_EQ(e.lines[1], "");
    EXPECT_EQ(s.row(5), padded("NAME?   two  words  "));
    EXPECT_EQ(s.row(6), padded("NAME? "));
    EXPECT_EQ(e.cursorAfter[0], std::make_pair(6, 1));
    EXPECT_EQ(e.cursorAfter[1], std::make_pair(7, 1));
    EXPECT_EQ(s.display.beeps, 0);
}

TEST(ReadLine, InsertAndOverwriteOnTheScreen) {
    Exchange& e = freshExchange();
    e.row = 5;
    e.prompt = "? ";
    Session s;
    // "XY" overwrites "ab", then after Ins "12" goes in before the "c". The prompt takes 2 cells
    // and 4 characters stand before the cursor, hence column 7.
    s.type("abcdef").key(kHome).type("XY").key(kIns).type("12");
    s.then([](Session& s) {
        EXPECT_EQ(s.row(5), padded("? XY12cdef"));
        EXPECT_EQ(s.screen().cursorColumn(), 7);  // on the "c"
    });
    s.key(kDel).key(kDel).then([](Session& s) { EXPECT_EQ(s.row(5), padded("? XY12ef")); });
    s.key(kEsc).then([](Session& s) {
        EXPECT_EQ(s.row(5), padded("? "));
        EXPECT_EQ(s.screen().cursorColumn(), 3);
    });
    // Home before Enter shows that the whole line is returned wherever the cursor stands, not just
    // the part before it.
    s.type("new").key(kHome).key(kEnter);
    EXPECT_EQ(s.run(readLines), 0);
    EXPECT_EQ(e.lines.at(0), "new");
    EXPECT_EQ(s.row(5), padded("? new"));
    // The cursor was on the first character at Enter; the line end goes from there.
    EXPECT_EQ(e.cursorAfter[0], std::make_pair(6, 1));
}

TEST(ReadLine, LongLineWrapsAtColumn80AndScrollsAtRow24) {
    Exchange& e = freshExchange();
    // The prompt fills columns 70 to 75 and leaves 5 cells for text. Of the 100 characters, 5 go
    // there, 80 fill the next row and 15 the last, so the cursor ends in column 16.
    e.row = 24;
    e.column = 70;
    e.prompt = "NAME? ";
    std::string typed;
    for (int i = 0; i < 100; ++i) typed += static_cast<char>('0' + i % 10);
    Session s;
    e.markRows = true;
    s.type(typed);
    s.then([&](Session& s) {
        // Two scrolls: the prompt's row went up from 24 to 22; row 25 stayed.
        EXPECT_EQ(s.row(1), padded("row 3")) << s.dump();
        EXPECT_EQ(s.text(22, 70, 11), "NAME? 01234");
        EXPECT_EQ(s.row(23), typed.substr(5, 80));
        EXPECT_EQ(s.row(24), padded(typed.substr(85)));
        EXPECT_EQ(s.row(25), padded("row 25"));
        EXPECT_EQ(s.screen().cursorRow(), 24);
        EXPECT_EQ(s.screen().cursorColumn(), 16);
    });
    // An insert at the start moves every character one cell on, across the row ends.
    s.key(kHome).key(kIns).type("X");
    // The row now starts its text with "X0123", so the following rows begin at characters 4 and 84
    // instead of 5 and 85. The last row grows to 16 characters, which still fits, so nothing
    // scrolls.
    s.then([&](Session& s) {
        EXPECT_EQ(s.text(22, 70, 11), "NAME? X0123") << s.dump();
        EXPECT_EQ(s.row(23), typed.substr(4, 80));
        EXPECT_EQ(s.row(24), padded(typed.substr(84)));
        EXPECT_EQ(s.screen().cursorRow(), 22);
        EXPECT_EQ(s.screen().cursorColumn(), 77);
    });
    // Backspace takes it out again; the cell after the end is blanked.
    s.key(kBackspace).then([&](Session& s) {
        EXPECT_EQ(s.row(24), padded(typed.substr(85)));
        EXPECT_EQ(s.screen().cursorColumn(), 76);
    });
    // End takes the cursor back to row 24, so that the line end scrolls and the last piece of text
    // moves up to row 23.
    s.key(kEnd).key(kEnter);
    EXPECT_EQ(s.run(readLines), 0);
    EXPECT_EQ(e.lines.at(0), typed);
    EXPECT_EQ(e.cursorAfter[0], std::make_pair(24, 1));  // the line end scrolled once more
    EXPECT_EQ(s.row(23), padded(typed.substr(85)));
}

// The 80th character already fills the row. Enter must not add a second advance, so the next
// position is row 4, not row 5.
TEST(ReadLine, EightyCharactersAndEnterAdvanceOneRow) {
    Exchange& e = freshExchange();
    e.row = 3;
    Session s;
    s.line(std::string(80, 'w'));
    EXPECT_EQ(s.run(readLines), 0);
    EXPECT_EQ(s.row(3), std::string(80, 'w'));
    EXPECT_EQ(e.cursorAfter[0], std::make_pair(4, 1));
}

TEST(ReadLine, TextTypedOnRow25GoesOnAtRow24) {
    Exchange& e = freshExchange();
    e.row = 25;
    // Ten cells are left on row 25, for "a" to "j". The rest goes on at row 24 after rows 1 to 24
    // have scrolled up by one, which is why row 23 shows "row 24".
    e.column = 71;
    Session s;
    e.markRows = true;
    s.type("abcdefghijKLMNO");
    s.then([](Session& s) {
        EXPECT_EQ(s.text(25, 71, 10), "abcdefghij") << s.dump();
        EXPECT_EQ(s.row(24), padded("KLMNO"));
        EXPECT_EQ(s.row(23), padded("row 24"));
    });
    // The insert pushes "j" from the end of row 25 to the start of row 24 without another scroll,
    // and the cursor returns to row 25, just after the new character.
    s.key(kHome).key(kIns).type("_").then([](Session& s) {
        EXPECT_EQ(s.text(25, 71, 10), "_abcdefghi") << s.dump();
        EXPECT_EQ(s.row(24), padded("jKLMNO"));
        EXPECT_EQ(s.screen().cursorRow(), 25);
        EXPECT_EQ(s.screen().cursorColumn(), 72);
    });
    s.key(kEnter);
    EXPECT_EQ(s.run(readLines), 0);
    EXPECT_EQ(e.lines.at(0), "_abcdefghijKLMNO");
}

TEST(ReadLine, A256thCharacterBeepsAndIsNotTaken) {
    Exchange& e = freshExchange();
    Session s;
    // From row 1, column 1, the 255 characters fill three rows (240) and 15 cells of row 4, so the
    // cursor waits in column 16. The refused "b" must leave both unchanged.
    s.type(std::string(255, 'a')).then([](Session& s) { EXPECT_EQ(s.display.beeps, 0); });
    s.type("b").then([](Session& s) {
        EXPECT_EQ(s.display.beeps, 1);
        EXPECT_EQ(s.row(4), padded(std::string(15, 'a')));
        EXPECT_EQ(s.screen().cursorColumn(), 16);
    });
    s.key(kUp).key(kF5).key(kEnter);
    EXPECT_EQ(s.run(readLines), 0);
    EXPECT_EQ(e.lines.at(0), std::string(255, 'a'));
    EXPECT_EQ(s.display.beeps, 2);  // Up beeps; the untrapped F5 does not
}

TEST(ReadLine, F10ShowsNothingWhileTypingAndActsAfterEnter) {
    Exchange& e = freshExchange();
    e.row = 10;
    e.prompt = "? ";
    Session s;
    // While the line is being typed the trap is only marked as pending: the text, the cursor and
    // the handler stay untouched until Enter.
    s.type("abc").key(kF10).then([&](Session& s) {
        EXPECT_EQ(s.row(10), padded("? abc"));
        EXPECT_EQ(s.screen().cursorColumn(), 6);
        EXPECT_FALSE(e.trapRan);
        EXPECT_TRUE(s.program().console.traps().pending(TrapKey::F10));
    });
    s.type("def").key(kEnter);
    EXPECT_EQ(s.run(readLinesWithF10), 0);
    // The whole line was taken with its line end; the handler ran at the checkpoint that closes the step,
    // so the caller never acted on the line.
    EXPECT_EQ(s.row(10), padded("? abcdef"));
    EXPECT_TRUE(e.trapRan);
    EXPECT_EQ(e.cursorAtTrap, std::make_pair(11, 1));
    EXPECT_TRUE(e.lines.empty());
    EXPECT_EQ(s.display.beeps, 0);
}

TEST(ReadLine, CtrlCAndCtrlBreakEndTheProgramWithBreak) {
    for (Key brk : {ctrl('C'), ext(scan::kBreak)}) {
        Exchange& e = freshExchange();
        e.row = 5;
        e.prompt = "? ";
        Session s;
        // The two Lefts put the cursor on the "b", so the row shows that "*Break*" is written
        // after the end of the text and not over it at the cursor.
        s.type("abc").key(kLeft).key(kLeft).key(brk);
        s.then([](Session& s) {
            EXPECT_EQ(s.row(5), padded("? abc*Break*")) << s.dump();
            EXPECT_EQ(s.row(6), padded("Hit any key to return to system"));
            EXPECT_EQ(s.printer.runs, 1);  // every file was closed
        });
        // Answers "Hit any key"; without it the program would still be waiting.
        s.key(Key::character('q'));
        EXPECT_EQ(s.run(readLines), exitCode(ProgramExit::Break));
        EXPECT_TRUE(e.lines.empty());
        EXPECT_EQ(s.screen().cursorRow(), 7);
    }
}

TEST(ReadLine, BreakAfterAFullRowGoesToTheNextRow) {
    freshExchange().row = 5;
    Session s;
    // After 75 characters only 5 cells are left, too few for the 7 of "*Break*", so it goes whole
    // to the next row. The Enter here is the key that the closing message waits for.
    s.type(std::string(75, 'z')).key(ctrl('C')).key(kEnter);
    EXPECT_EQ(s.run(readLines), exitCode(ProgramExit::Break));
    EXPECT_EQ(s.row(5), padded(std::string(75, 'z')));
    EXPECT_EQ(s.row(6), padded("*Break*"));
}

// A refused entry is told below it ("Redo from start", after "Overflow" for a number out of range), the
// row between skipped, and asked again; on row 24 the screen scrolls for it.
TEST(ReadValue, ARefusedEntryIsAskedAgain) {
    using Rows = std::vector<std::pair<int, std::string>>;
    struct Refused {
        std::string line;
        Rows rows;      // as the program shows them before the next entry
        int cursorRow;  // 0: not looked at
        int cursorColumn;
    };
    // On row 10, "12X" ends on row 11, which stays as it was; the message takes row 12 and the new
    // prompt row 13, with the cursor after its 7 characters in column 8. "Overflow" adds one row
    // to the same pattern. On row 24 the same steps scroll three times, so the entry ends up on
    // row 21 while row 25 stays. An empty entry is accepted as 0.
    struct Case {
        const char* name;
        int row;
        std::vector<Refused> refused;
        std::string accepted;
        std::int32_t value;
        std::pair<int, int> cursorAfter;  // (0, 0): not looked at
        Rows rowsAfter;
    } cases[] = {
        {"on row 10",
         10,
         {{"12X",
           {{10, "NUMBER 12X"}, {11, "row 11"}, {12, "Redo from start"}, {13, "NUMBER "}},  // row 11 skipped
           13,
           8},
          {"40000",
           {{13, "NUMBER 40000"}, {14, "row 14"}, {15, "Overflow"}, {16, "Redo from start"}, {17, "NUMBER "}},
           0,
           0}},
         " -12 ",
         -12,
         {18, 1},
         {}},
        {"on row 24",
         24,
         {{"X",
           {{20, "row 23"},
            {21, "NUMBER X"},
            {22, ""},
            {23, "Redo from start"},
            {24, "NUMBER "},
            {25, "row 25"}},
           0,
           8}},
         "",
         0,
         {0, 0},
         {{23, "NUMBER "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exchange& e = freshExchange();
        e.row = c.row;
        e.prompt = "NUMBER ";
        e.kind = ValueKind::Integer;
        Session s;
        e.markRows = true;
        for (const Refused& r : c.refused) {
            s.line(r.line);
            // Runs at the wait for the next entry, when the messages and the new prompt are
            // already on the screen. The reference to the table entry holds because run() is
            // called within the same pass of the loop.
            s.then([&r](Session& s) {
                for (const auto& [row, text] : r.rows) EXPECT_EQ(s.row(row), padded(text)) << s.dump();
                if (r.cursorRow) {
                    EXPECT_EQ(s.screen().cursorRow(), r.cursorRow);
                }
                if (r.cursorColumn) {
                    EXPECT_EQ(s.screen().cursorColumn(), r.cursorColumn);
                }
            });
        }
        s.line(c.accepted);
        EXPECT_EQ(s.run(readValues), 0);
        // A single value for all the entries: readValue asks again by itself and returns only the
        // accepted one.
        ASSERT_EQ(e.values.size(), 1u);
        EXPECT_EQ(e.values[0].number, c.value);
        if (c.cursorAfter.first) {
            EXPECT_EQ(e.cursorAfter[0], c.cursorAfter);
        }
        for (const auto& [row, text] : c.rowsAfter) EXPECT_EQ(s.row(row), padded(text));
    }
}

TEST(ReadValue, TextItems) {
    Exchange& e = freshExchange();
    e.row = 2;
    e.prompt = "EDIT: ";
    e.reads = 3;
    Session s;
    // Four lines serve three reads. Blanks around an item are dropped, and an unquoted comma makes
    // "1,2" a refused entry on row 3, without "Overflow". In quotes the same text is one item,
    // returned without its quotes.
    s.line(" B ").line("1,2").line("\"1,2\"").line("");
    EXPECT_EQ(s.run(readValues), 0);
    ASSERT_EQ(e.values.size(), 3u);
    EXPECT_EQ(e.values[0].text, "B");
    EXPECT_EQ(e.values[1].text, "1,2");
    EXPECT_EQ(e.values[2].text, "");
    EXPECT_EQ(s.row(3), padded("EDIT: 1,2"));
    EXPECT_EQ(s.row(5), padded("Redo from start"));
    EXPECT_EQ(s.row(6), padded("EDIT: \"1,2\""));
    EXPECT_EQ(s.row(7), padded("EDIT: "));
}

TEST(ReadValue, F10DuringARefusedEntryActsBeforeRedoFromStart) {
    Exchange& e = freshExchange();
    e.row = 10;
    e.kind = ValueKind::Integer;
    Session s;
    // The entry would be refused, but the pending trap comes first: the cursor has only made the
    // line end to row 11, and row 12, where the message would go, is still blank.
    s.type("X").key(kF10).key(kEnter);
    EXPECT_EQ(s.run([](Program& p) {
        p.console.traps().arm(TrapKey::F10, recordTrap);
        p.console.traps().enable(TrapKey::F10);
        readValues(p);
    }),
              0);
    EXPECT_TRUE(e.trapRan);
    EXPECT_EQ(e.cursorAtTrap, std::make_pair(11, 1));
    EXPECT_EQ(s.row(12), std::string(80, ' '));
}

}  // namespace
}  // namespace marvent::test
