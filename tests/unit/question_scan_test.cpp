// The one-pass scan of a question record: choices as the recogniser finds them, control bytes, the text
// with case and spacing ignored; sixteen bytes at a time and one at a time alike.
#include "quiz/question_scan.h"

#include <gtest/gtest.h>

#include <random>

#include "quiz/choices.h"
#include "quiz/quiz_codec.h"
#include "tests/support/quiz_files.h"

namespace marvent::test {
namespace {

// The length normaliseText returns sets the size of the string, so the buffer needs no terminating
// zero.
std::string normalised(const std::string& record) {
    char out[kNormalisedTextMax];
    return std::string(out, normaliseText(record, out));
}

// The expected values come from recogniseChoices, run on the question that the record was encoded
// from. A rule changed in the recogniser alone or in the scan alone fails here wherever one of
// these questions meets it.
TEST(QuestionScan, ChoicesAsTheRecogniserFindsThem) {
    const std::vector<std::vector<std::string_view>> questions = {
        {"Which is a prime", "number?", "A. 4", "(B) 7, which is", "   odd", " C: 9", "D) 10"},
        {"Q", "A. x", "C. y"},
        {"Q", "A.x", "B. y"},
        {"Q", "a. x", "b. y"},
        {"Q", "A. x", "B. y", "A. z"},
        {"Q", "A.", "B."},
        {"Q", "A.", "   but this continues A", "B."},
        {"A. x", "B. y"},
        {"Q", "A. x"},
        {"Q", "A. 1", "B. 2", "C. 3", "D. 4", "E. 5", "F. 6"},
        {"Q", "\tA.\tx", "B.\t", "", ""},
        {"Q", "A. x", std::string_view("\0\0\0", 3), "B. y"},
        {"Q", "A. x", "B. y", std::string_view("\0", 1)},
        {},
    };
    for (const auto& lines : questions) {
        Question q;
        // Question lines count from 1, the vector from 0.
        for (std::size_t k = 0; k < lines.size(); ++k) q.setLine(static_cast<int>(k) + 1, lines[k]);
        const std::string record = encodeQuestionRecord(q);
        const auto r = recogniseChoices(q);
        const QuestionScan s = scanQuestion(record);
        // An empty vector has no first or last line to name, so the trace text is chosen before
        // either is touched.
        SCOPED_TRACE(lines.empty() ? "(blank)" : std::string(lines[0]) + " / " + std::string(lines.back()));
        // No result from the recogniser must match a count of 0. The check has to be an ASSERT:
        // the loop below dereferences r and indexes its choices by the scan's count.
        ASSERT_EQ(s.choiceCount, r ? static_cast<int>(r->choices.size()) : 0);
        // Bit c of blankChoices stands for choice c, A being bit 0. If the texts of A and B were
        // both empty and C had one, the low three bits would read 011.
        for (int c = 0; c < s.choiceCount; ++c)
            EXPECT_EQ((s.blankChoices >> c) & 1u,
                      r->choices[static_cast<std::size_t>(c)].text().empty() ? 1u : 0u)
                << "choice " << static_cast<char>('A' + c);
    }
}

TEST(QuestionScan, ControlBytesTextAndAnswer) {
    const std::string record =
        withByte(withByte(questionRecord({"Ring", "the bell"}, 'C', 9), 79 + 4, '\a'), 158 + 10, '\x7f');
    const QuestionScan s = scanQuestion(record);
    EXPECT_EQ(s.controlBytes, 2);
    EXPECT_EQ(s.firstControlLine, 2);
    EXPECT_EQ(s.firstControlColumn, 5);
    EXPECT_EQ(s.firstControlByte, 7);
    EXPECT_TRUE(s.holdsText);
    EXPECT_EQ(s.answer, 'C');
    EXPECT_EQ(s.masterNumber, 9);
    EXPECT_FALSE(scanQuestion(std::string(640, '\0')).holdsText);
    // Byte 0 is a control byte too, though the screen shows it as a blank.
    const QuestionScan zeros = scanQuestion(std::string(640, '\0'));
    // Only the eight lines are counted, 632 bytes; the last eight of the 640 are zero as well and
    // add nothing.
    EXPECT_EQ(zeros.controlBytes, 8 * 79);
    EXPECT_EQ(zeros.firstControlByte, 0);
    EXPECT_EQ(scanQuestion(withByte(question(1), 79 * 7 + 78, '\0')).controlBytes, 1);
    // An answer and a master number do not make a record hold text.
    EXPECT_FALSE(scanQuestion(questionRecord({}, 'A', 1)).holdsText);
    // A first line that begins with '0' looks like the start of an end record.
    EXPECT_TRUE(scanQuestion(withLine1(question(1), "0 apples")).hidden);
    EXPECT_TRUE(scanQuestion(withLine1(question(1), std::string(79, 'x'))).line1Full);
}

TEST(QuestionScan, TextWithCaseAndSpacingIgnored) {
    const std::string one = normalised(questionRecord({"What is  2+2?", "  A. four", "B. five"}, 'A', 1));
    // Runs of blanks shrink to one, a line's end counts as a blank, and nothing is left over at
    // either end.
    EXPECT_EQ(one, "what is 2+2? a. four b. five");
    // Tabs, an empty line and other line breaks are spacing too, so this record gives the same
    // text.
    EXPECT_EQ(normalised(questionRecord({"WHAT is", "2+2?", "A.\tfour", "", "b. FIVE"}, 'A', 1)), one);
    // Spacing is shortened, never removed: "Whatis" must stay different from "what is".
    EXPECT_NE(normalised(questionRecord({"Whatis 2+2?", "A. four", "B. five"}, 'A', 1)), one);
    // The accented capitals of the code page have small letters.
    EXPECT_EQ(normalised(questionRecord({"\x90T\x90 \x8E"}, 'A', 1)), "\x82t\x82 \x84");
    // A blank record gives no text at all, not a single blank.
    EXPECT_EQ(normalised(questionRecord({}, 'A', 1)), "");
}

// Records from an alphabet that reaches every path of the scan: words, runs of blanks, tabs, zero bytes,
// control bytes, accented capitals, choice marks.
std::string randomRecord(std::mt19937& random) {
    // The zero byte is built by count, since a string made from the literal "\0" would be empty.
    // The piece of twenty blanks is longer than a block of sixteen.
    static const std::vector<std::string> pieces = {"word",
                                                    "Word",
                                                    "A.",
                                                    "B.",
                                                    "(C)",
                                                    "D:",
                                                    " ",
                                                    "  ",
                                                    "\t",
                                                    std::string(1, '\0'),
                                                    "\x01",
                                                    "\x7f",
                                                    "\x90",
                                                    "\xe9",
                                                    "0",
                                                    "E.",
                                                    "x",
                                                    "ZZ",
                                                    std::string(20, ' ')};
    std::string r;
    for (int k = 0; k < 8; ++k) {
        std::string line;
        // From 0 to 13 pieces, so some lines are wholly blank.
        const int n = static_cast<int>(random() % 14);
        for (int i = 0; i < n; ++i) line += pieces[random() % pieces.size()];
        // Short lines are filled with blanks and long ones cut, possibly in the middle of a piece;
        // every line must be exactly kLineWidth long for the next to start in its place.
        line.resize(kLineWidth, ' ');
        r += line;
    }
    r += "ABC";
    // One random byte five times over, which with "ABC" makes the eight bytes behind the lines.
    r += std::string(5, static_cast<char>(random()));
    return r;
}

TEST(QuestionScan, SixteenBytesAtATimeAndOneAtATimeAgree) {
    // The fixed seed gives the same 3000 records on each run, so the number in the trace is enough
    // to find a failing one again.
    std::mt19937 random(19);
    for (int i = 0; i < 3000; ++i) {
        const std::string record = randomRecord(random);
        const QuestionScan a = scanQuestion(record), b = scanQuestionBytewise(record);
        SCOPED_TRACE(i);
        EXPECT_EQ(a.holdsText, b.holdsText);
        EXPECT_EQ(a.controlBytes, b.controlBytes);
        EXPECT_EQ(a.firstControlLine, b.firstControlLine);
        EXPECT_EQ(a.firstControlColumn, b.firstControlColumn);
        EXPECT_EQ(a.textHash, b.textHash);
        EXPECT_EQ(a.choiceCount, b.choiceCount);
        EXPECT_EQ(a.blankChoices, b.blankChoices);
        // The duplicate check's one pass tells what the scan does.
        char text[kNormalisedTextMax];
        // The hash must equal the scan's, and the text must equal what normaliseText writes; the
        // length is needed because the buffer is compared without relying on a terminator.
        const NormalisedText t = normalisedText(record, text);
        EXPECT_EQ(t.holdsText, a.holdsText);
        EXPECT_EQ(t.hash, a.textHash);
        EXPECT_EQ(std::string(text, t.length), normalised(record));
        // The checks above go on after a mismatch, so all differences of one record are reported;
        // this then ends the test before later records repeat them.
        ASSERT_FALSE(testing::Test::HasFailure());
    }
}

}  // namespace
}  // namespace marvent::test
