// A print run after a random sort: the questions are numbered 1, 2, 3, ... in their new order, while the
// answer key's master numbers show the shuffle.
#include <gtest/gtest.h>

#include <algorithm>

#include "codepage/format_number.h"
#include "tests/support/print_session.h"

namespace marvent::test {
namespace {

TEST(PrintAfterSort, NumbersRunInOrderAndMasterNumbersMoveWithTheirQuestions) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(12)));
    startAndChoose(s, MenuItem::Sort);    // random sort, then the menu again
    choose(s, MenuItem::Print).line("");  // print, empty subject
    std::string test;
    s.then([&](Session& s) { test = s.printer.bytes; });
    s.key(Key::character(' '));
    s.then([](Session&) {});
    ASSERT_EQ(s.run(), Session::kWaiting);
    const std::string key = s.printer.bytes.substr(test.size());

    // Each key line: the question number in the test, its answer letter, its master number. The test
    // prints question n's lines under " #n"; the master number tells which question it was at entry.
    std::vector<int> masters;
    std::size_t at = 0;
    for (int n = 1; n <= 12; ++n) {
        const std::string number = "  " + formatNumber(static_cast<std::int16_t>(n));
        at = key.find("\r\n" + number, at);
        ASSERT_NE(at, std::string::npos) << n;
        const std::string line = key.substr(at + 2, key.find("\r\n", at + 2) - at - 2);
        const int master = std::stoi(line.substr(28));
        masters.push_back(master);
        EXPECT_EQ(line[14], static_cast<char>('A' + (master - 1) % 5)) << line;  // the answer moved with it
        const std::string heading = " #" + formatNumber(static_cast<std::int16_t>(n)) + "\r\n";
        const std::size_t q = test.find(heading);
        ASSERT_NE(q, std::string::npos);
        EXPECT_EQ(test.substr(q + heading.size(), 2 + std::to_string(master).size()),
                  "Q" + std::to_string(master) + " ");
    }
    std::vector<int> sorted = masters;
    std::sort(sorted.begin(), sorted.end());
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(sorted[n - 1], n);
    EXPECT_NE(masters, sorted);  // 1 chance in 12! of the same order
}

}  // namespace
}  // namespace marvent::test
