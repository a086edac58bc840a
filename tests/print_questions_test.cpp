// Sessions of the printed test: the exact printer bytes of its pages, its end, the paper prompt and F10.
#include <gtest/gtest.h>

#include <string>

#include "console/fatal_error.h"
#include "tests/print_session.h"

namespace marvent::test {
namespace {

// Stops just before the page number, which pageHeading() adds with a blank on either side.
const std::string kDateLine = "  DATE __________________  NAME ______________________       PAGE  ";
const std::string kInstruction = "     CIRCLE THE CORRECT ANSWER      ";
const std::string kRule = "   " + std::string(76, '=') + kCrLf;
const std::string kPageBreak = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";  // eight empty lines
const std::string kKeyHeading =
    "QUESTION    ANSWER          MASTER\r\n   #                          #   \r\n";

// What the printer gets for one text line: filled with blanks to 79 columns, then the line end.
// The line must have at most 79 characters, since the subtraction is unsigned and would wrap to a
// huge count.
std::string padded(const std::string& line) {
    return line + std::string(79 - line.size(), ' ') + kCrLf;
}

// The heading of a page whose subject fits behind the instruction.
std::string pageHeading(int page, const std::string& subject = "ALGEBRA") {
    // Four lines in all: date, blank, instruction with subject, rule. The instruction is 36
    // columns wide, so this form holds for subjects of up to 44 characters; tests with longer ones
    // build their heading themselves.
    return kDateLine + " " + std::to_string(page) + " " + kCrLf + kCrLf + kInstruction + subject + kCrLf +
           kRule;
}

// Nine lines: the number line and the eight text lines, blank ones included. The page sums in the
// tests below rest on this nine.
std::string printedQuestion(int n) {
    std::string out = " # " + std::to_string(n) + " " + kCrLf;
    for (const std::string& line : numberedQuestion(n).lines) out += padded(line);
    return out;
}

// Puts no page break or heading between the questions, so a caller has to split its ranges after
// every sixth question. An empty range, with from above to, gives an empty string.
std::string printedQuestions(int from, int to) {
    std::string out;
    for (int n = from; n <= to; ++n) out += printedQuestion(n);
    return out;
}

// Counts line ends, not lines begun: text after the last CR LF adds nothing. The search goes on
// two bytes after each hit, past the whole pair.
int lineCount(const std::string& bytes) {
    int n = 0;
    for (std::size_t at = bytes.find(kCrLf); at != std::string::npos; at = bytes.find(kCrLf, at + 2)) ++n;
    return n;
}

// The heading is written out here in full instead of through pageHeading(), so a mistake in that
// helper cannot hide in both the expected and the printed text.
TEST(PrintTest, NoQuestionsPrintsThePageOneHeadingOnly) {
    PrintRun run = printRun(quizFile({}), "ALGEBRA");
    EXPECT_EQ(run.test,
              "  DATE __________________  NAME ______________________       PAGE   1 \r\n"
              "\r\n"
              "     CIRCLE THE CORRECT ANSWER      ALGEBRA\r\n"
              "   ============================================================================\r\n");
    EXPECT_TRUE(run.paperPrompt);
    // An empty key is its two heading lines and one empty line, with no answer rows.
    EXPECT_EQ(run.key, kKeyHeading + kCrLf);
    EXPECT_TRUE(run.backInMenu);
    EXPECT_EQ(run.status, Session::kWaiting);
}

// The break and the next heading come right after the sixth question, before the next record is
// read. That is why 6 questions already give a second heading, while 7 give the same bytes plus
// question 7.
TEST(PrintTest, SixQuestionsToAPageAndTheNextHeadingBeforeTheEndRecord) {
    struct Case {
        int questions;
        std::string test;
    } cases[] = {
        {1, pageHeading(1) + printedQuestions(1, 1)},
        // A multiple of six ends with a page that holds only its heading.
        {6, pageHeading(1) + printedQuestions(1, 6) + kPageBreak + pageHeading(2)},
        {7, pageHeading(1) + printedQuestions(1, 6) + kPageBreak + pageHeading(2) + printedQuestions(7, 7)},
        {13, pageHeading(1) + printedQuestions(1, 6) + kPageBreak + pageHeading(2) + printedQuestions(7, 12) +
                 kPageBreak + pageHeading(3) + printedQuestions(13, 13)},
    };
    for (const Case& c : cases) {
        PrintRun run = printRun(quizFile(numberedQuestions(c.questions)), "ALGEBRA");
        EXPECT_EQ(run.test, c.test) << c.questions;
        EXPECT_TRUE(run.paperPrompt) << c.questions;
        EXPECT_TRUE(run.backInMenu) << c.questions;
    }
    // A full page is 66 lines.
    EXPECT_EQ(lineCount(pageHeading(1) + printedQuestions(1, 6) + kPageBreak), 66);
}

TEST(PrintTest, NumberLinesCarryTheQuestionNumberInTheNumberLayout) {
    PrintRun run = printRun(quizFile(numberedQuestions(10)), "ALGEBRA");
    // With the rule in front, the match also shows that question 1 follows the heading directly.
    // The number has one blank after it and is not aligned, so 10 makes its line one column longer
    // than 9 does.
    EXPECT_NE(run.test.find(kRule + " # 1 \r\nQ1 LINE 1 "), std::string::npos);
    EXPECT_NE(run.test.find(kCrLf + " # 10 \r\nQ10 LINE 1 "), std::string::npos);
}

TEST(PrintTest, BlankLinesOfAQuestionArePrintedSoEveryQuestionTakesNineLines) {
    // The trailing blanks of the B line cannot be told from the padding, so the expected text
    // below leaves them out.
    Question q{{"WHAT IS 2 + 2?", "", "", "  A. 4", "", "  B. 5   ", "", ""}, 'A', 1};
    PrintRun run = printRun(quizFile({q}), "ALGEBRA");
    const std::string blank = std::string(79, ' ') + kCrLf;
    EXPECT_EQ(run.test, pageHeading(1) + " # 1 \r\n" + padded("WHAT IS 2 + 2?") + blank + blank +
                            padded("  A. 4") + blank + padded("  B. 5") + blank + blank);
    EXPECT_EQ(lineCount(run.test), 4 + 9);
}

TEST(PrintTest, TheSubjectFollowsTheInstructionOrStandsOnALineOfItsOwn) {
    // The lengths sit around two limits: 44 and 45, where the subject no longer fits behind the 36
    // columns of the instruction, and 80 and 100, where it no longer fits on one line of its own.
    const std::string s34(34, 'S'), s44(44, 'T'), s45(45, 'U'), s60(60, 'V'), s80(80, 'W');
    const std::string s100 = std::string(80, 'X') + std::string(20, 'Y');
    struct Case {
        std::string subject, line3;
    } cases[] = {
        {"", kInstruction + kCrLf},
        {"  ALGEBRA  ", kInstruction + "  ALGEBRA  " + kCrLf},  // as typed, blanks included
        {s34, kInstruction + s34 + kCrLf},
        {s44, kInstruction + s44 + kCrLf},  // exactly 80 columns: still one line
        {s45, kInstruction + kCrLf + s45 + kCrLf},
        {s60, kInstruction + kCrLf + s60 + kCrLf},
        {s80, kInstruction + kCrLf + s80 + kCrLf},
        {s100, kInstruction + kCrLf + std::string(80, 'X') + kCrLf + std::string(20, 'Y') + kCrLf},
    };
    for (const Case& c : cases) {
        // With an empty quiz the test is the heading alone, so the whole output can be compared.
        PrintRun run = printRun(quizFile({}), c.subject);
        EXPECT_EQ(run.test, kDateLine + " 1 \r\n\r\n" + c.line3 + kRule) << c.subject;
    }
    // With a subject of its own line every heading takes five lines; the page break gives up the one more.
    PrintRun run = printRun(quizFile(numberedQuestions(7)), s60);
    const std::string heading1 = kDateLine + " 1 \r\n\r\n" + kInstruction + kCrLf + s60 + kCrLf + kRule;
    const std::string heading2 = kDateLine + " 2 \r\n\r\n" + kInstruction + kCrLf + s60 + kCrLf + kRule;
    // Dropping the first two bytes of kPageBreak takes away one CR LF: 5 heading lines, 54
    // question lines and 7 empty lines are again 66.
    EXPECT_EQ(run.test,
              heading1 + printedQuestions(1, 6) + kPageBreak.substr(2) + heading2 + printedQuestion(7));
}

// Every page of the test is 66 lines, whatever the subject: a longer heading takes its lines out of the
// page break, and the destination is told where each page ends.
TEST(PrintTest, EveryPageIs66LinesForAnySubject) {
    // 44 and 45 lie on either side of the move to a line of its own, 80 and 81 on either side of a
    // second subject line; 255 needs four lines.
    for (std::size_t length : {0, 44, 45, 80, 81, 255}) {
        const std::string subject(length, 'S');
        Session s;
        s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(13)));
        choosePrint(s).line(subject);
        // Runs while the program waits at the paper prompt, so the captured bytes hold the test
        // and nothing of the key yet.
        s.then([&](Session& s) {
            const std::vector<std::size_t> ends = s.printer.pageEnds;
            // Thirteen questions fill two pages and begin a third. Only the breaks after questions
            // 6 and 12 end a page; the last page, with one question, has no end reported.
            ASSERT_EQ(ends.size(), 2u) << length;
            const std::string& bytes = s.printer.bytes;
            EXPECT_EQ(lineCount(bytes.substr(0, ends[0])), 66) << length;
            EXPECT_EQ(lineCount(bytes.substr(ends[0], ends[1] - ends[0])), 66) << length;
            // The division rounds up to whole 80-column lines: 81 characters give (81 + 79) / 80 =
            // 2, so a heading of 6 lines; 255 give 334 / 80 = 4, so 8 lines, which leaves 4 for
            // the page break.
            const int headingLines = length <= 44 ? 4 : 4 + static_cast<int>((length + 79) / 80);
            EXPECT_EQ(lineCount(bytes.substr(ends[1])), headingLines + 9) << length;
            EXPECT_TRUE(bytes.substr(ends[1]).starts_with(kDateLine + " 3 \r\n")) << length;
            EXPECT_EQ(s.printer.title, subject);
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

TEST(PrintTest, AQuestionWhoseFirstLineBeginsWithZeroEndsTestAndKeyThere) {
    std::vector<Question> qs = numberedQuestions(3);
    // Index 1 is question 2. A first line that begins with "0" marks the end of the list, whatever
    // follows it, so question 3 is not reached although its record is intact.
    qs[1].lines[0] = "0 IS IT A NUMBER?";
    PrintRun run = printRun(quizFile(qs), "ALGEBRA");
    EXPECT_EQ(run.test, pageHeading(1) + printedQuestion(1));
    EXPECT_EQ(run.key, kKeyHeading + kCrLf + "   1          A              1 \r\n");
    EXPECT_TRUE(run.backInMenu);
}

TEST(PrintTest, ANewOrShortFileEndsWhereItsRecordsEnd) {
    // No QUIZ.DAT: the empty file made for it prints an empty test and an empty key, and stays empty.
    {
        Session s;
        // No QUIZ.DAT is written first. The blank at the end answers the paper prompt, so the key
        // is printed too and the program is back in its menu when the check runs.
        choosePrint(s).line("ALGEBRA").key(Key::character(' '));
        s.then([](Session& s) {
            // Test and key go to the same printer, so the key's heading follows the test's heading
            // directly.
            EXPECT_EQ(s.printer.bytes, pageHeading(1) + kKeyHeading + kCrLf);
            EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
        EXPECT_TRUE(std::filesystem::exists(s.file("QUIZ.DAT")));
        // Printing writes neither a header nor an end record into the new file.
        EXPECT_EQ(s.readFile("QUIZ.DAT"), "");
    }
    // Two questions and no end record: the record behind them lies beyond the end of the file.
    PrintRun run = printRun(quizFile(numberedQuestions(2), false), "ALGEBRA");
    EXPECT_EQ(run.test, pageHeading(1) + printedQuestions(1, 2));
    EXPECT_EQ(run.key, kKeyHeading + kCrLf + "   1          A              1 \r\n" +
                           "   2          B              2 \r\n");
    EXPECT_TRUE(run.backInMenu);
}

TEST(PrintTest, WithoutAnEndRecordTheTestStopsAfterQuestion200AndGoesOnToThePaperPrompt) {
    PrintRun run = printRun(quizFile(numberedQuestions(205), false), "ALGEBRA");
    EXPECT_TRUE(run.paperPrompt);
    // 198 is 33 times 6, so it closes page 33, and page 34 holds just 199 and 200.
    EXPECT_TRUE(run.test.ends_with(printedQuestion(198) + kPageBreak + pageHeading(34) +
                                   printedQuestion(199) + printedQuestion(200)));
    EXPECT_EQ(run.test.find("Q201"), std::string::npos);
    // 34 headings of 4 lines, 200 questions of 9 and 33 page breaks of 8: 136 + 1800 + 264 = 2200
    // lines.
    EXPECT_EQ(lineCount(run.test), 34 * 4 + 200 * 9 + 33 * 8);
    EXPECT_TRUE(run.backInMenu);
}

TEST(PrintTest, TheMessageIsOnTheTerminalBeforeAnythingIsPrinted) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(3)));
    bool shownBeforePrinting = false;
    // Called at each present, so it sees what the terminal showed while the printer still had no
    // bytes. Row 14 held the typed subject, so finding it blank shows that the sketch was cleared
    // before the message appeared.
    s.display.onPresent = [&](const Screen&) {
        if (s.text(10, 28, 25) == "TEST IS NOW BEING PRINTED" && s.printer.bytes.empty()) {
            shownBeforePrinting = true;
            EXPECT_EQ(s.row(14), std::string(80, ' ')) << "the screen is cleared first" << s.dump();
        }
    };
    choosePrint(s).line("ALGEBRA");
    s.then([](Session& s) { EXPECT_TRUE(showsPaperPrompt(s)) << s.dump(); });
    EXPECT_EQ(s.run(), Session::kWaiting);
    // The check inside the hook runs only if the message was seen in time; without this line the
    // test would pass when it never was.
    EXPECT_TRUE(shownBeforePrinting);
}

TEST(PrintTest, AnyKeyAtThePaperPromptGoesOnToTheKey) {
    // Plain, control and extended keys all count as any key. F10 is left out because it ends the
    // program; the next test covers it.
    const Key keys[] = {Key::character('x'), kEnter, kEsc, kUp, Key::extendedKey(scan::kF1), kF5};
    for (Key k : keys) {
        PrintRun run = printRun(quizFile(numberedQuestions(1)), "ALGEBRA", k);
        EXPECT_EQ(run.key, kKeyHeading + kCrLf + "   1          A              1 \r\n");
        EXPECT_TRUE(run.backInMenu);
    }
}

TEST(PrintTest, F10AtThePaperPromptEndsTheProgramAndIsNotTheKey) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(2)));
    // The x after F10 is there to be left unread: if the program took it at the prompt, the key
    // would be printed and the byte comparison below would fail.
    choosePrint(s).line("ALGEBRA").key(kF10).key(Key::character('x'));
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.printer.bytes, pageHeading(1) + printedQuestions(1, 2));
    // Everything printed has also been flushed by the time the program ends, and it all belongs to
    // one print run.
    EXPECT_EQ(s.printer.flushed, s.printer.bytes);
    EXPECT_EQ(s.printer.runs, 1);
    EXPECT_FALSE(s.program().records.quizFileOpen());
}

TEST(PrintTest, F10WhilePrintingEndsTheProgramWithWhatWasPrintedKept) {
    const std::string file = quizFile(numberedQuestions(20));
    Session s;
    s.writeFile("QUIZ.DAT", file);
    choosePrint(s).type("ALGEBRA");
    // Counting towards the press starts with the Enter that ends the subject.
    s.then([](Session& s) { s.program().console.traps().requestAttention(); });
    s.key(kEnter).busy(kF10, 40);
    EXPECT_EQ(s.run(), 0);
    // The exact place of the stop is not fixed by the test. It has to lie after the first heading
    // and before the end of the second, and what was printed must be an unbroken beginning of the
    // full output.
    const std::string whole = pageHeading(1) + printedQuestions(1, 6) + kPageBreak + pageHeading(2);
    EXPECT_GT(s.printer.bytes.size(), pageHeading(1).size());
    EXPECT_LT(s.printer.bytes.size(), whole.size());
    EXPECT_TRUE(whole.starts_with(s.printer.bytes));
    EXPECT_EQ(s.printer.flushed, s.printer.bytes);
    EXPECT_EQ(s.printer.runs, 1);
    // Columns 27 to 52 cover the place of the printing message, which starts at column 28 and is
    // 25 long.
    EXPECT_EQ(s.text(10, 27, 26), "                          ") << "the end screen is cleared" << s.dump();
    EXPECT_EQ(s.readFile("QUIZ.DAT"), file);
}

TEST(PrintTest, APrinterOutOfPaperEndsTheProgramWithTheReportAndTheFileUntouched) {
    const std::string file = quizFile(numberedQuestions(3));
    Session s;
    s.writeFile("QUIZ.DAT", file);
    s.printer.failWith = 27;
    // The second Enter is not for the paper prompt, which is never reached; it answers the wait
    // for a key that follows the fatal report.
    choosePrint(s).line("ALGEBRA").key(kEnter);
    EXPECT_EQ(s.run(), kExitFatal);
    EXPECT_TRUE(s.program().console.lastReport.starts_with("Out of paper in module MARVENT  at address "))
        << s.program().console.lastReport;
    EXPECT_FALSE(s.program().records.quizFileOpen());
    EXPECT_EQ(s.readFile("QUIZ.DAT"), file);
}

TEST(PrintTest, EveryRunAsksForItsSubjectAndStartsAtPageOne) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(1)));
    choosePrint(s).line("FIRST SUBJECT").key(Key::character(' '));
    // Set by a step during run(), once the first test and key are out, and read by the later step,
    // so it has to outlive both. It marks where the second run's bytes begin.
    std::size_t first = 0;
    s.then([&](Session& s) { first = s.printer.bytes.size(); });
    s.key(kDown).key(kDown).key(kDown).key(kEnter).line("SECOND").key(Key::character(' '));
    s.then([&](Session& s) {
        // The page number and the question number both start at 1 again, and nothing of the first
        // subject is left.
        EXPECT_EQ(s.printer.bytes.substr(first), pageHeading(1, "SECOND") + printedQuestion(1) + kKeyHeading +
                                                     kCrLf + "   1          A              1 \r\n");
        EXPECT_EQ(s.printer.runs, 2);
        EXPECT_EQ(s.program().testSubject, "SECOND");
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

}  // namespace
}  // namespace marvent::test
