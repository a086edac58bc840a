// Sessions of the browse: the start prompt, the record screens, the keys between them and every way the
// browse ends.
#include <gtest/gtest.h>

#include <string>

#include "codepage/format_number.h"
#include "tests/support/review_fixture.h"

namespace marvent::test {
namespace {

// The 15 leading blanks belong to the text: the row is compared from column 1.
const std::string kNextPrompt = "               PRESS RETURN FOR NEXT RECORD, 0 TO ESCAPE ";
const std::string kLastRecord = "SORRY, THAT IS THE LAST RECORD, TRY ANOTHER ?";

// Narrowing to 16 bits is harmless for the numbers used here; the largest is the master number of
// question 600, 6000. A positive number comes back with a blank on either side, so 2 gives " 2 ".
std::string fmt(int n) {
    return formatNumber(static_cast<std::int16_t>(n));
}

// The record screen of fixture question q; with a grade record, the student's name and answer too.
Rows recordScreen(int q, const std::string& name = "", bool grade = false) {
    // Builds the expected screen from the question number alone, on the fixture's own rules, so a
    // test needs to name just the question it should see. Without a grade record the name is
    // ignored.
    Rows rows;
    rows.put(5, 31, "QUESTION # " + fmt(q));
    if (grade) {
        std::string n = name;
        // Pads a short name to 25 columns and would cut a longer one.
        n.resize(25, ' ');
        rows.put(7, 22, "STUDENT NAME " + n);
        // The fixture's student answers run through the alphabet and start again: question 1 has
        // 'a', 26 has 'z', 27 has 'a'.
        rows.put(18, 15, std::string("STUDENT ANS. ") + static_cast<char>('a' + (q - 1) % 26));
    }
    for (int k = 1; k <= 8; ++k) rows.put(8 + k, 1, lineOf(q, k));
    rows.put(18, 33, std::string("ANSWER ") + answerOf(q));
    std::string ref = "R" + std::to_string(q);
    // The reference is three columns wide: "R1" gets a blank, while "R600" is cut to "R60".
    ref.resize(3, ' ');
    rows.put(18, 50, "REF. " + ref);
    rows.put(20, 25, "MASTER QUESTION # " + fmt(10 * q));
    rows.put(22, 1, kNextPrompt);
    return rows;
}

// The message stands above the edit prompt because running off the list leads back to that prompt,
// not to the menu.
Rows lastRecordScreen() {
    return Rows().put(8, 13, kLastRecord).put(10, 13, kEditPrompt);
}

// Leaves the session at the start prompt, so the next line a test adds is the start entry.
Session& openBrowse(Session& s) {
    return openReview(s).line("b");
}

TEST(BrowseRecords, AnEmptyOr0StartShowsQuestion1WithTheGradeRecordWhenThereIsOne) {
    // The grade record shows for a count above 0; the -1 case checks that a negative count is
    // treated like none.
    struct Case {
        std::string entry;
        std::int16_t gradeCount;
    } cases[] = {{"", 0}, {"0", 2}, {" 1 ", -1}, {"0", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.entry + "\" with grade count " + std::to_string(c.gradeCount));
        Session s;
        s.writeFile("QUIZ.DAT", reviewFile(3, c.gradeCount, "JANE Q. STUDENT"));
        // The check runs inside s.run() below, while c is still alive, so capturing by reference
        // is sound.
        openBrowse(s).line(c.entry).then([&](Session& s) {
            expectScreen(s, recordScreen(1, "JANE Q. STUDENT", c.gradeCount > 0), 23, 1);
        });
        // kWaiting means the script ran out while the program still waited for a key; an ended
        // program would give its exit status instead.
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

TEST(BrowseRecords, TheFirstRecordIsDrawnOverTheStartPromptWithoutClearing) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3));
    // Three refused entries bring the prompt down to row 19, which no record row covers.
    openBrowse(s).line("X").line("Y").line("Z").line("").then([](Session& s) {
        Rows rows = recordScreen(1);
        // The refusal text survives in columns 1 to 15 of row 18 because, without a grade record,
        // that row is written from column 33 on. A student answer would start in column 15 and
        // overwrite its last letter.
        rows.put(18, 1, "Redo from start").put(19, 1, kStartPrompt);
        expectScreen(s, rows, 23, 1);
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(BrowseRecords, EveryKeyBut0ShowsTheNextRecordOnAClearedScreenUpToTheLastRecordMessage) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3, 1, "AL"));
    openBrowse(s)
        .line("1")
        .key(kEnter)
        .then([](Session& s) { expectScreen(s, recordScreen(2, "AL", true), 23, 1); })
        .key(Key::character(' '))
        .then([](Session& s) { expectScreen(s, recordScreen(3, "AL", true), 23, 1); })
        .key(Key::character('Q'))
        .then([](Session& s) {
            expectScreen(s, lastRecordScreen(), 10, 66);
            // Record 1 is the header and question q is record q + 1, so questions 1 to 3 are
            // records 2 to 4. Record 5 is the end record, which has to be read to find that the
            // list is over.
            EXPECT_EQ(s.files().entries("read "),
                      (std::vector<std::string>{"read QUIZ.DAT 1", "read QUIZ.DAT 2", "read QUIZ.DAT 3",
                                                "read QUIZ.DAT 4", "read QUIZ.DAT 5"}));
            // The file stays open for the edit prompt. The 2 entered next is therefore a question
            // to edit, and its heading stands on row 6, not on row 5 as in the browse.
            EXPECT_TRUE(s.program().records.quizFileOpen());
        })
        .line("2")
        .then([](Session& s) { EXPECT_EQ(s.text(6, 31, 14), "QUESTION #  2 "); });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(BrowseRecords, StartAtTheLastQuestionThenTheLastRecordMessage) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3));
    openBrowse(s)
        .line("3")
        .then([](Session& s) { expectScreen(s, recordScreen(3), 23, 1); })
        .key(kEnter)
        .then([](Session& s) { expectScreen(s, lastRecordScreen(), 10, 66); });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(BrowseRecords, The0KeyReturnsToTheEditPromptOnAClearedScreen) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3));
    openBrowse(s).line("2").key(Key::character('0')).then([](Session& s) {
        // Escaping gives the edit prompt alone, without the last record message.
        expectScreen(s, Rows().put(10, 13, kEditPrompt), 10, 66);
        EXPECT_TRUE(s.program().records.quizFileOpen());
        EXPECT_TRUE(s.files().entries("write ").empty());
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(BrowseRecords, StartBeyondTheLastQuestionReportsAndBelow1ReturnsToTheMenu) {
    // The entries include both limits of a 16-bit number. A start that is too high is reported
    // before the menu returns; one below 1 goes back silently.
    struct Case {
        std::string entry;
        bool report;
    } cases[] = {{"4", true}, {"32767", true}, {"-1", false}, {"-32768", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Session s;
        s.writeFile("QUIZ.DAT", reviewFile(3));
        std::string reportRow;
        // The report is gone once the menu is drawn, so it is caught as the screen is presented.
        // For a start below 1, reportRow must stay empty.
        s.display.onPresent = [&](const Screen& screen) {
            if (screen.rowText(10).find("EXCEEDED") != std::string::npos) reportRow = screen.rowText(10);
        };
        openBrowse(s).line(c.entry).then([&](Session& s) {
            EXPECT_TRUE(showsMainMenu(s)) << s.dump();
            EXPECT_FALSE(s.program().records.quizFileOpen());
            EXPECT_EQ(reportRow,
                      c.report
                          ? blanks(11) + "YOU HAVE EXCEEDED THE CURRENT QUIZ FILE LENGTH OF  3 " + blanks(16)
                          : "");
            // The start is judged against the length in the header, before a question record is
            // read.
            EXPECT_EQ(s.files().entries("read "), std::vector<std::string>{"read QUIZ.DAT 1"});
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

TEST(BrowseRecords, AQuestionWhoseLine1BeginsWith0EndsTheListLikeTheEndRecord) {
    Session s;
    std::string file = reviewFile(3);
    // Offset 2 * 640 is the third record, which is question 2. Question 3 still follows it in the
    // file, but the last read must be record 3.
    file.replace(2 * 640, 640, questionRecord({"0 IS THE ANSWER", "SECOND"}, 'B', 20));
    s.writeFile("QUIZ.DAT", file);
    openBrowse(s).line("").key(kEnter).then([](Session& s) {
        expectScreen(s, lastRecordScreen(), 10, 66);
        EXPECT_EQ(s.files().entries("read ").back(), "read QUIZ.DAT 3");
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

// The header's number counts the header and the end record too, so 10 stands for 8 questions.
TEST(BrowseRecords, ARecordWhollyBeyondTheEndOfTheFileEndsTheList) {
    // The header claims 8 questions; the file ends after question 3, without an end record.
    const std::string file = headerRecord(10) + questionOf(1) + questionOf(2) + questionOf(3);
    {
        Session s;
        s.writeFile("QUIZ.DAT", file);
        openBrowse(s)
            .line("3")
            .then([](Session& s) { expectScreen(s, recordScreen(3), 23, 1); })
            .key(kEnter)
            .then([](Session& s) { expectScreen(s, lastRecordScreen(), 10, 66); });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
    {
        Session s;
        s.writeFile("QUIZ.DAT", file);
        // Start 6 is within the claimed 8 and passes the length check, but its record 7 lies
        // beyond the four in the file.
        openBrowse(s).line("6").then([](Session& s) { expectScreen(s, lastRecordScreen(), 10, 66); });
        EXPECT_EQ(s.run(), Session::kWaiting);
        // Meeting the short file must not extend it or correct its header.
        EXPECT_EQ(s.readFile("QUIZ.DAT"), file);
    }
}

// 600 questions and no end record, under a header that claims 698.
std::string sixHundredQuestions() {
    std::string file = headerRecord(700);
    for (int q = 1; q <= 600; ++q) file += questionOf(q);
    return file;
}

// Question 600 is record 601, the last one the browse reads. The next key leads to the edit prompt
// without the last record message and without trying record 602.
TEST(BrowseRecords, NoRecordBeyond601IsShown) {
    Session s;
    s.writeFile("QUIZ.DAT", sixHundredQuestions());
    openBrowse(s)
        .line("599")
        .key(kEnter)
        .then([](Session& s) { expectScreen(s, recordScreen(600), 23, 1); })
        .key(kEnter)
        .then([](Session& s) {
            expectScreen(s, Rows().put(10, 13, kEditPrompt), 10, 66);
            EXPECT_EQ(s.files().entries("read ").back(), "read QUIZ.DAT 601");
        });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

// 601 is below the claimed 698, so no length report appears, yet it is past the browse's own
// limit. The header is the one record read.
TEST(BrowseRecords, AStartAbove600ShowsNoRecordAndTheEditPromptCoversTheStartPrompt) {
    Session s;
    s.writeFile("QUIZ.DAT", sixHundredQuestions());
    openBrowse(s).line("601").then([](Session& s) {
        expectScreen(s, Rows().put(10, 13, kEditPrompt), 10, 66);
        EXPECT_EQ(s.files().entries("read "), std::vector<std::string>{"read QUIZ.DAT 1"});
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

}  // namespace
}  // namespace marvent::test
