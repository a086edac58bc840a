// The report for an error that nothing handles.
#include "console/fatal_error.h"

#include <gtest/gtest.h>

#include <cctype>

#include "tests/support/session.h"

namespace marvent::test {
namespace {

TEST(FatalError, MessagesOfTheTableAndUnprintableForOtherCodes) {
    // A code with no message of its own, zero and negatives included, must still give a text.
    const std::pair<int, const char*> cases[] = {
        {5, "Illegal function call"}, {24, "Device timeout"},    {61, "Disk full"},
        {63, "Bad record number"},    {70, "Permission denied"}, {75, "Path/File access error"},
        {14, "Out of string space"},  {0, "Unprintable error"},  {99, "Unprintable error"},
        {-1, "Unprintable error"},
    };
    for (auto [code, text] : cases) EXPECT_EQ(errorMessage(static_cast<ErrorCode>(code)), text) << code;
}

// Leaves the cursor on row 5, which fixes the rows checked below: report on 6, blank 7, prompt on
// 8, cursor on 9.
void failAtRow5(Program& p) {
    p.console.moveTo(5, 10);
    p.console.write("before");
    fatalError(p.console, ErrorCode::DiskFull);
}

TEST(FatalError, ReportStandsBelowTheCursorDiscardsTypeAheadWaitsForAKeyAndExitsWithOne) {
    Session s;
    // Not a count but a flag: it stays -1 unless the check scripted below has run.
    int keysLeft = -1;
    s.busy(Key::character('a'));  // typed before the report: discarded
    s.then([&](Session& s) {
        EXPECT_EQ(s.row(8).substr(0, 31), "Hit any key to return to system");
        keysLeft = 0;
    });
    // The key that ends the wait; the one typed ahead must not.
    s.key(kEnter);
    EXPECT_EQ(s.run(failAtRow5), 1);
    EXPECT_EQ(keysLeft, 0);
    EXPECT_EQ(s.text(5, 10, 6), "before");
    const std::string report = s.row(6);
    const std::string head = "Disk full in module MARVENT  at address ";
    ASSERT_EQ(report.substr(0, head.size()), head);
    // Four hex digits, a colon at index 4, four more; the digits may vary, so only their form is
    // checked.
    const std::string address = report.substr(head.size(), 9);
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
        EXPECT_TRUE(std::isxdigit(address[i]) && !std::islower(address[i])) << report;
    EXPECT_EQ(address[4], ':');
    // The head takes 40 columns and the address 9, so the remaining 31 must be blank.
    EXPECT_EQ(report.substr(head.size() + 9), std::string(80 - head.size() - 9, ' '));
    EXPECT_EQ(s.row(8).substr(0, 31), "Hit any key to return to system");
    EXPECT_EQ(s.row(7), std::string(80, ' '));
    EXPECT_EQ(s.screen().cursorRow(), 9);
    // The stored report is the screen row without its trailing blanks.
    EXPECT_EQ(s.program().console.lastReport, report.substr(0, report.find_last_not_of(' ') + 1));
}

void badPosition(Program& p) {
    // Row 26 is one past the last row of the screen.
    p.console.moveTo(26, 1);
    continueIn(nullptr);
}

TEST(FatalError, AnIllegalPositionIsReported) {
    Session s;
    s.key(kEnter);
    EXPECT_EQ(s.run(badPosition), 1);
    // Row 2, one below the cursor, shows that the refused move left it on row 1.
    EXPECT_EQ(s.row(2).substr(0, 21), "Illegal function call");
}

}  // namespace
}  // namespace marvent::test
