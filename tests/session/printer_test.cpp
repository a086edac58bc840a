// The printer stream's fit rule, its own line end at 80 columns and its print zones.
#include "console/printer.h"

#include <gtest/gtest.h>

#include "tests/support/session.h"

namespace marvent::test {
namespace {

// Text from write stays on the open line, so AB and C join before the first line end; writeLine
// with no argument adds a bare line end.
TEST(Printer, LineEndIsCarriageReturnLineFeed) {
    Session s;
    Printer& p = s.program().console.printer();
    p.write("AB");
    p.writeLine("C");
    p.writeLine();
    EXPECT_EQ(s.printer.bytes, "ABC\r\n\r\n");
}

// The break comes only when an 81st character arrives, so 80 x's get just the line end of
// writeLine, while 85 y's split into 80 and 5.
TEST(Printer, EndsALineByItselfBeforeAnEightyFirstCharacter) {
    Session s;
    Printer& p = s.program().console.printer();
    p.writeLine(std::string(80, 'x'));  // exactly 80: one line
    p.write(std::string(85, 'y'));
    p.writeLine();
    EXPECT_EQ(s.printer.bytes, std::string(80, 'x') + "\r\n" + std::string(80, 'y') + "\r\n" + "yyyyy\r\n");
}

// The fit is judged on the whole item before it is printed: 36 + 45 = 81 moves all the b's down,
// 36 + 44 = 80 stays.
TEST(Printer, AnItemLongerThanTheRestOfTheLineStartsANewLine) {
    Session s;
    Printer& p = s.program().console.printer();
    p.write(std::string(36, 'a'));
    p.writeLine(std::string(45, 'b'));  // 44 would fit
    p.write(std::string(36, 'a'));
    p.writeLine(std::string(44, 'c'));
    EXPECT_EQ(s.printer.bytes, std::string(36, 'a') + "\r\n" + std::string(45, 'b') + "\r\n" +
                                   std::string(36, 'a') + std::string(44, 'c') + "\r\n");
}

// Zones start at columns 1, 15, 29, 43 and 57. Five characters are padded with 9 blanks to reach
// column 15, and B with 13 to reach 29.
TEST(Printer, ZonesOfFourteenColumns) {
    Session s;
    Printer& p = s.program().console.printer();
    p.write("  ");
    p.write(" 1 ");
    p.nextZone();
    p.write("B");
    p.nextZone();
    p.writeLine(" 1 ");
    EXPECT_EQ(s.printer.bytes, "   1 " + std::string(9, ' ') + "B" + std::string(13, ' ') + " 1 \r\n");
    // This empties only the capture; the writeLine before it has already put the printer at the
    // start of a line.
    s.printer.bytes.clear();
    p.write(std::string(56, '-'));  // column 57: a zone step ends the line
    p.nextZone();
    p.nextZone();  // on an empty line: nothing
    EXPECT_EQ(s.printer.bytes, std::string(56, '-') + "\r\n" + std::string(14, ' '));
}

TEST(Printer, AFailingDestinationIsAFatalReport) {
    Session s;
    s.printer.failWith = ErrorCode::DeviceFault;
    // Queued before the run to answer the key prompt that follows the report.
    s.key(kEnter);
    auto printSomething = [](Program& p) {
        p.console.printer().writeLine("x");
        continueIn(nullptr);
    };
    EXPECT_EQ(s.run(printSomething), 1);
    EXPECT_EQ(s.row(2).substr(0, 40), std::string("Device fault in module MARVENT  at addre"));
    EXPECT_EQ(s.row(4).substr(0, 31), "Hit any key to return to system");
}

}  // namespace
}  // namespace marvent::test
