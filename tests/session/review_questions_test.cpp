// Sessions of the review action: the edit prompt, the question screen, its line and answer changes and
// the write on field number 0.
#include <gtest/gtest.h>

#include <string>

#include "codepage/format_number.h"
#include "console/fatal_error.h"
#include "tests/support/review_fixture.h"

namespace marvent::test {
namespace {

// Resizing both pads short text with spaces and cuts text that is too long. The default width of
// 79 is what remains of an 80-column row behind a one-character line number; callers pass 80 to
// compare a whole row.
std::string padded(const std::string& text, int width = 79) {
    std::string t = text;
    t.resize(width, ' ');
    return t;
}

// The question screen of question q as the fixture holds it.
Rows questionScreen(int q, const std::vector<std::string>& lines, char answer) {
    Rows rows;
    rows.put(6, 31, "QUESTION # " + formatNumber(static_cast<std::int16_t>(q)));
    for (int k = 1; k <= 8; ++k) rows.put(8 + k, 1, std::to_string(k) + padded(lines[k - 1]));
    rows.put(18, 35, std::string("9 ANSWER ") + answer);
    rows.put(20, 12, "CHANGE WHICH LINE # ?");
    rows.put(22, 18, "EDIT WHICH FIELD (1-9), RETURN TO ESCAPE ");
    return rows;
}

// With three questions the header is record 1, the questions are records 2 to 4 and the end record
// is 5. The prompt is 53 characters long and starts in column 13, so the cursor must wait in
// column 13 + 53 = 66.
TEST(ReviewQuestions, OpensTheFileAndAsksOnAClearedScreen) {
    for (bool colour : {true, false}) {
        Session s;
        s.writeFile("QUIZ.DAT", reviewFile(3));
        openReview(s, colour).then([&](Session& s) {
            expectScreen(s, Rows().put(10, 13, kEditPrompt), 10, 66, colour ? 15 : 7, colour ? 1 : 0);
            EXPECT_TRUE(s.program().records.quizFileOpen());
            EXPECT_EQ(s.program().header.endRecord, 5);
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

// The text of the entry matters as well as its value: "0" goes to the menu, but "00" is asked
// again. The halves fit a record number, entry plus one, rounded to the even neighbour: 0.5 gives
// 1.5 and record 2, 1.5 gives 2.5 and again record 2, 2.5 gives 3.5 and record 4, so questions 1,
// 1 and 3. In the same way 0.3 gives 1.3 and record 1, the header, which is refused.
TEST(ChooseQuestion, EachEntryLeadsToAQuestionTheBrowseTheReportOrTheMenu) {
    enum Outcome { Question, AskedAgain, Report, Menu, Browse };
    struct Case {
        std::string entry;
        Outcome outcome;
        // Set only for entries that lead to a question; the other outcomes never look at it.
        int question = 0;
    } cases[] = {
        {"1", Question, 1},     {"3", Question, 3},   {"0.5", Question, 1},
        {"1.5", Question, 1},   {"2.5", Question, 3}, {"&H2", Question, 2},
        {"00", AskedAgain},     {"X", AskedAgain},    {"0.3", AskedAgain},
        {"BROWSE", AskedAgain}, {"b2", AskedAgain},   {"4", Report},
        {"40000", Report},      {"1E9", Report},      {"-1", Menu},
        {"-0.5", Menu},         {"", Menu},           {"0", Menu},
        {"-40000", Menu},       {"b", Browse},        {"B", Browse},
        {" B ", Browse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.entry + '"');
        Session s;
        const std::string before = reviewFile(3);
        s.writeFile("QUIZ.DAT", before);
        std::string reportRow;
        // By the time the step after the entry runs, the menu has replaced the report. The row is
        // therefore caught while screens are being presented, and it stays empty if no presented
        // screen carried the report.
        s.display.onPresent = [&](const Screen& screen) {
            if (screen.rowText(10).find("EXCEEDED") != std::string::npos) reportRow = screen.rowText(10);
        };
        openReview(s).line(c.entry).then([&](Session& s) {
            const Program& r = s.program();
            switch (c.outcome) {
                case Question:
                    EXPECT_EQ(s.text(6, 31, 14),
                              "QUESTION # " + formatNumber(static_cast<std::int16_t>(c.question)));
                    EXPECT_EQ(s.row(9), "1" + padded(lineOf(c.question, 1))) << s.dump();
                    // Question q is held in record q + 1, because the header takes record 1.
                    EXPECT_EQ(r.currentRecord, c.question + 1);
                    break;
                case AskedAgain:
                    EXPECT_EQ(s.text(10, 13, 53), kEditPrompt);
                    EXPECT_EQ(s.text(12, 1, 16), "Redo from start ");
                    // The prompt is repeated from column 1, not 13, so its 53 characters leave the
                    // cursor in column 54.
                    EXPECT_EQ(s.text(13, 1, 54), kEditPrompt + " ") << s.dump();
                    EXPECT_EQ(s.screen().cursorRow(), 13);
                    EXPECT_EQ(s.screen().cursorColumn(), 54);
                    // The header read on opening must remain the only read: a refused entry
                    // fetches no question record.
                    EXPECT_EQ(s.files().entries("read "), std::vector<std::string>{"read QUIZ.DAT 1"});
                    break;
                case Report:
                    EXPECT_TRUE(showsMainMenu(s)) << s.dump();
                    // The count is the number of questions, 3, not the end record, 5. The 11
                    // blanks, 53 characters of text and 16 blanks make up the full 80 columns, so
                    // leftovers on either side would fail the comparison.
                    EXPECT_EQ(
                        reportRow,
                        blanks(11) + "YOU HAVE EXCEEDED THE CURRENT QUIZ FILE LENGTH OF  3 " + blanks(16));
                    break;
                case Menu:
                    EXPECT_TRUE(showsMainMenu(s)) << s.dump();
                    EXPECT_EQ(reportRow, "");
                    EXPECT_EQ(s.files().entries("read "), std::vector<std::string>{"read QUIZ.DAT 1"});
                    break;
                case Browse: expectScreen(s, Rows().put(10, 13, kStartPrompt), 10, 40); break;
            }
            // The file is closed on the way to the menu, with or without the report, and stays
            // open while the prompt, a question or the browse prompt is showing.
            EXPECT_EQ(r.records.quizFileOpen(), c.outcome != Report && c.outcome != Menu);
            EXPECT_TRUE(s.files().entries("write ").empty());
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
        EXPECT_EQ(s.readFile("QUIZ.DAT"), before);
    }
}

// Each refusal moves the dialogue down three rows: the prompts stand on rows 10, 13 and 16, with
// the message on the row before each repeated prompt. The valid entry at the end must leave none
// of this behind on the question screen.
TEST(ChooseQuestion, AnEntryNamingTheHeaderIsRefusedUntilAQuestionIsNamed) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3));
    openReview(s)
        .line("X")
        .then([](Session& s) {
            expectScreen(
                s,
                Rows().put(10, 13, kEditPrompt + "X").put(12, 1, "Redo from start").put(13, 1, kEditPrompt),
                13, 54);
        })
        .line("00")
        .then([](Session& s) {
            EXPECT_EQ(s.text(13, 1, 55), kEditPrompt + "00");
            EXPECT_EQ(s.row(15), padded("Redo from start", 80));
            EXPECT_EQ(s.text(16, 1, 54), kEditPrompt + " ");
        })
        .line("2")
        .then([](Session& s) { expectScreen(s, questionScreen(2, linesOf(2), 'B'), 21, 1); });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

// A header naming an end record past the end of the file: the questions it claims behind the last record
// the file holds are not there, and are asked for again as the header is; nothing is written.
TEST(ChooseQuestion, AQuestionWhollyBeyondTheEndOfTheFileIsRefusedLikeTheHeader) {
    Session s;
    std::vector<TestQuestion> qs;
    for (int q = 1; q <= 3; ++q) qs.push_back(reviewQuestion(q));
    // An end record of 9 claims questions up to 9 - 2 = 7, while the file ends with record 5.
    // Question 5 would be record 6 and question 7 record 8, both past the end; question 4 is
    // record 5 and can still be read.
    const std::string before = quizFile(qs, {.named = 9});  // records 1 to 5; questions 4 to 7 claimed
    s.writeFile("QUIZ.DAT", before);
    openReview(s)
        .line("5")
        .then([](Session& s) {
            expectScreen(
                s,
                Rows().put(10, 13, kEditPrompt + "5").put(12, 1, "Redo from start").put(13, 1, kEditPrompt),
                13, 54);
            EXPECT_TRUE(s.program().records.quizFileOpen());
        })
        .line("7")
        .then([](Session& s) { EXPECT_EQ(s.row(15), padded("Redo from start", 80)) << s.dump(); })
        .line("4")  // the end record's place: in the file, shown as it is
        .then([](Session& s) { EXPECT_EQ(s.text(6, 31, 14), "QUESTION #  4 ") << s.dump(); })
        .key(kEnter)
        .line("")
        .then([](Session& s) { EXPECT_TRUE(showsMainMenu(s)) << s.dump(); });
    EXPECT_EQ(s.run(), Session::kWaiting);
    // The Enter pressed on question 4 writes record 5 back, so the comparison also shows that a
    // record which is no real question survives being read and written unchanged.
    const std::string after = s.readFile("QUIZ.DAT");
    EXPECT_EQ(after.size(), before.size()) << "the file did not grow";
    EXPECT_EQ(after, before);
}

TEST(EditQuestion, QuestionScreenCellByCellWithTheCursorAtRow21) {
    for (bool colour : {true, false}) {
        Session s;
        s.writeFile("QUIZ.DAT", reviewFile(3));
        openReview(s, colour).line("3").then([&](Session& s) {
            expectScreen(s, questionScreen(3, linesOf(3), 'C'), 21, 1, colour ? 15 : 7, colour ? 1 : 0);
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

// Leaving the question screen is itself the save: even with nothing changed there must be exactly
// one write, to record 3 for question 2, and then a fresh prompt with the file still open.
TEST(EditQuestion, EveryKeyButTheDigits1To9WritesTheRecordUnchanged) {
    for (Key k : {kEnter, Key::character('0'), Key::character('x'), Key::character(' '), kUp}) {
        Session s;
        const std::string before = reviewFile(3);
        s.writeFile("QUIZ.DAT", before);
        openReview(s).line("2").key(k).then([&](Session& s) {
            EXPECT_EQ(s.files().entries("write "), std::vector<std::string>{"write QUIZ.DAT 3"});
            EXPECT_EQ(s.readFile("QUIZ.DAT"), before);
            expectScreen(s, Rows().put(10, 13, kEditPrompt), 10, 66);
            EXPECT_TRUE(s.program().records.quizFileOpen());
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

TEST(EditQuestion, ChangedLinesAreShownAndReachTheFileOnlyOnFieldZero) {
    Session s;
    const std::string before = reviewFile(3);
    s.writeFile("QUIZ.DAT", before);
    const std::string longLine8(100, '8'), longLine1 = std::string(79, 'a') + std::string(21, 'b');
    // The steps run inside run() and hold this vector by reference. The screen check before the
    // save therefore sees the original lines, and the final check sees the values assigned after
    // the save.
    std::vector<std::string> lines = linesOf(1);
    openReview(s)
        .line("1")
        .key(Key::character('2'))
        .then([](Session& s) {
            EXPECT_EQ(s.row(23), padded("2", 80));
            EXPECT_EQ(s.screen().cursorColumn(), 2);
        })
        .line("  NEW SECOND LINE  ")
        .key(Key::character('5'))
        .line("")
        .key(Key::character('8'))
        .line(longLine8)
        .key(Key::character('1'))
        .line(longLine1)
        .then([&](Session& s) {
            EXPECT_TRUE(s.files().entries("write ").empty());
            EXPECT_EQ(s.readFile("QUIZ.DAT"), before);
            // A line longer than the rest of its row starts on the row below, where the next rows write
            // over it: line 1 shows behind the shorter line 2 on row 10, line 8 on row 17 and at the start
            // of row 18.
            Rows rows = questionScreen(1, lines, 'A');
            rows.put(9, 1, padded("1", 80));
            rows.put(10, 1, longLine1.substr(0, 80)).put(10, 1, "2  NEW SECOND LINE  ");
            rows.put(13, 1, padded("5", 80));
            rows.put(16, 1, padded("8", 80));
            rows.put(17, 1, longLine8.substr(0, 80));
            rows.put(18, 1, longLine8.substr(80));
            expectScreen(s, rows, 21, 1);
        })
        .key(kEnter)
        .then([&](Session& s) {
            lines[0] = longLine1.substr(0, 79);
            lines[1] = "  NEW SECOND LINE  ";
            lines[4] = "";
            lines[7] = longLine8.substr(0, 79);
            const std::string file = s.readFile("QUIZ.DAT");
            EXPECT_EQ(recordAt(file, 2), questionRecord(lines, 'A', 10, "R1", 'a'));
            // Records are 640 bytes long. The header before record 2 and everything from byte 1280
            // on must be untouched, so the save may change this one record only.
            EXPECT_EQ(file.substr(0, 640), before.substr(0, 640));
            EXPECT_EQ(file.substr(1280), before.substr(1280));
        })
        .line("1")
        .then([&](Session& s) {
            // Read again, every line is whole: 79 characters.
            expectScreen(s, questionScreen(1, lines, 'A'), 21, 1);
        });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(ChangeAnswer, OneLetterAToEInEitherCaseIsStoredInUpperCase) {
    for (const char* entry : {"c", "C"}) {
        Session s;
        s.writeFile("QUIZ.DAT", reviewFile(3));
        openReview(s)
            .line("1")
            .key(Key::character('9'))
            .then([](Session& s) {
                EXPECT_EQ(s.row(23), padded("9 ANSWER ", 80));
                EXPECT_EQ(s.screen().cursorColumn(), 10);
            })
            .line(entry)
            .then([](Session& s) { EXPECT_EQ(s.text(18, 35, 11), "9 ANSWER C "); })
            .key(kEnter)
            .then([](Session& s) { EXPECT_EQ(recordAt(s.readFile("QUIZ.DAT"), 2)[632], 'C'); });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

// Entries are typed from column 10, and a refusal blanks columns 14 to 17, so up to four
// characters of earlier entries stay in columns 10 to 13. ABCDEFGH leaves ABCD; typing AB over
// that changes nothing; a blank and A then give " ACD", which an empty entry leaves alone.
TEST(ChangeAnswer, OtherEntriesBlankColumns14To17OfRow23AndAskAgain) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3));
    auto askedAgainShowing = [](const std::string& row23) {
        // The expected row is captured by value because the returned step runs later, inside
        // run(), when the parameter no longer exists.
        return [row23](Session& s) {
            EXPECT_EQ(s.row(23), padded(row23, 80)) << s.dump();
            EXPECT_EQ(s.screen().cursorRow(), 23);
            EXPECT_EQ(s.screen().cursorColumn(), 10);
            // A refused entry must not reach the answer shown on the question screen, which stays
            // A until a valid letter is given.
            EXPECT_EQ(s.text(18, 35, 10), "9 ANSWER A");
        };
    };
    openReview(s)
        .line("1")
        .key(Key::character('9'))
        .line("F")
        .then(askedAgainShowing("9 ANSWER F"))
        .line("ABCDEFGH")  // the new prompt covers columns 1 to 9 only
        .then(askedAgainShowing("9 ANSWER ABCD"))
        .line("AB")
        .then(askedAgainShowing("9 ANSWER ABCD"))
        .line(" A")
        .then(askedAgainShowing("9 ANSWER  ACD"))
        .line("")
        .then(askedAgainShowing("9 ANSWER  ACD"))
        .line("e")
        .then([](Session& s) {
            EXPECT_EQ(s.text(18, 35, 10), "9 ANSWER E");
            EXPECT_TRUE(s.files().entries("write ").empty());
        })
        .key(kEnter)
        .then([](Session& s) { EXPECT_EQ(recordAt(s.readFile("QUIZ.DAT"), 2)[632], 'E'); });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(ReviewQuestions, TheFileStaysOpenThroughEditsAndBrowses) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3));
    openReview(s)
        .line("1")
        .key(Key::character('1'))
        .line("EDITED ONE")
        .key(kEnter)
        .line("B")
        .line("")
        .then([](Session& s) { EXPECT_EQ(s.row(9), padded("EDITED ONE", 80)); })
        .key(Key::character('0'))
        .line("2")
        .key(Key::character('9'))
        .line("d")
        .key(Key::character('q'))
        .line("")
        .then([](Session& s) {
            EXPECT_TRUE(showsMainMenu(s));
            // One open and one close for the whole session: neither the edits nor the browse may
            // reopen the file, and the return to the menu closes it.
            EXPECT_EQ(s.files().entries("open "), std::vector<std::string>{"open QUIZ.DAT"});
            EXPECT_EQ(s.files().entries("close "), std::vector<std::string>{"close QUIZ.DAT"});
            const std::string file = s.readFile("QUIZ.DAT");
            std::vector<std::string> lines = linesOf(1);
            lines[0] = "EDITED ONE";
            EXPECT_EQ(recordAt(file, 2), questionRecord(lines, 'A', 10, "R1", 'a'));
            // Only the answer of question 2 differs from the fixture, D in place of B; its lines
            // and remaining fields must come through the save unchanged.
            EXPECT_EQ(recordAt(file, 3), questionRecord(linesOf(2), 'D', 20, "R2", 'b'));
        });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(ReviewQuestions, EditsAndBrowsesWithoutEndLeaveTheStackAsItWas) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3));
    openReview(s);
    std::uintptr_t lowAfterWarmUp = 0, highAfterWarmUp = 0;
    for (int i = 0; i < 500; ++i) {
        s.line("1").key(kEnter).line("B").line("").key(Key::character('0'));
        // The index starts at 0, so the marks are noted after eleven rounds, once first-time calls
        // have used their stack. If a round called deeper into the program instead of returning,
        // the remaining 489 rounds would move the marks and the comparison at the end would fail.
        if (i == 10) {
            s.then([&](Session& s) {
                lowAfterWarmUp = s.stackLow;
                highAfterWarmUp = s.stackHigh;
            });
        }
    }
    EXPECT_EQ(s.run(), Session::kWaiting);
    EXPECT_EQ(s.stackLow, lowAfterWarmUp);
    EXPECT_EQ(s.stackHigh, highAfterWarmUp);
    EXPECT_EQ(s.files().entries("open "), std::vector<std::string>{"open QUIZ.DAT"});
}

TEST(EditQuestion, F10LeavesPendingChangesUnwritten) {
    Session s;
    const std::string before = reviewFile(3);
    s.writeFile("QUIZ.DAT", before);
    openReview(s).line("1").key(Key::character('3')).line("CHANGED").key(kF10).key(kEnter);
    EXPECT_EQ(s.run(), exitCode(ProgramExit::Normal));
    EXPECT_EQ(s.readFile("QUIZ.DAT"), before);
    EXPECT_TRUE(s.files().entries("write ").empty());
}

}  // namespace
}  // namespace marvent::test
