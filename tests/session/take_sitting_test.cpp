// Whole sittings of `marvent take`, keys in, the screen model, RESULTS.CSV and QUIZ.DAT out.
#include <gtest/gtest.h>

#include <regex>

#include "codepage/file_text.h"
#include "codepage/utf8.h"
#include "commands/take_command.h"
#include "quiz/quiz_codec.h"
#include "tests/support/take_session.h"

namespace marvent::test {
namespace {

using namespace keys;

// Kept as a string without anchors because it's joined into larger patterns: resultLines puts "^"
// before it and a comma after it, and the cut-line test sets it in the middle of a pattern for a
// whole file.
const std::string kTimeRe = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)";
// The header depends on the quiz: one numbered column per question, so this one fits four
// questions only. A one-question quiz ends in "questions,1".
const std::string kHeader4 = "finished,student,version,right,questions,1,2,3,4\r\n";

std::string trimmedRow(const ScriptedHost& h, int r) {
    std::string s = h.row(r);
    // A row of blanks gives npos here, and npos + 1 wraps to 0, so the whole row is erased and an
    // empty string comes back.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The result lines of RESULTS.CSV without their times.
std::vector<std::string> resultLines(const std::string& csv) {
    std::vector<std::string> lines;
    // Starts behind the header, which is skipped and not compared. Without any line end, npos + 2
    // wraps to 1; the loop then finds nothing, and the size check at the end fails for an empty
    // text.
    std::size_t at = csv.find("\r\n") + 2;
    // Each turn leaves `at` behind the two bytes of the line end, so after the last turn it stands
    // on the first byte that no line end closes.
    for (std::size_t end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::string line = csv.substr(at, end - at);
        EXPECT_TRUE(std::regex_search(line, std::regex("^" + kTimeRe + ","))) << line;
        // The time holds no comma, so the first comma ends it:
        // "2025-01-01T10:00:00+00:00,EARLIER,0,..." becomes "EARLIER,0,...".
        lines.push_back(line.substr(line.find(',') + 1));
    }
    // A last line without "\r\n" isn't returned by the loop; it shows up only here, as bytes left
    // over.
    EXPECT_EQ(at, csv.size()) << "a line without its end";
    return lines;
}

// The keys and checks are queued first and play only inside d.run; a check sees the screen as the
// keys queued before it left it. Reordering the chain therefore changes which screen is checked.
TEST(TakeSitting, AWholeSittingFromTheNameToTheHandIn) {
    SittingDir d;
    const std::string quiz = quizWith("BCAD");
    d.write("QUIZ.DAT", quiz);
    ScriptedHost h;
    h.then([](ScriptedHost& h) {
         // Rows are compared as code page 437 bytes, where B3 is the vertical line of the frame.
         // Offsets into a row count from 0, so 66 plus 14 characters reaches the right edge of 80
         // columns.
         EXPECT_EQ(h.row(2).substr(0, 16), "  \xB3 MARVENT TEST");
         EXPECT_EQ(h.row(2).substr(66, 14), " 4 QUESTIONS \xB3");
         EXPECT_TRUE(h.shows("TYPE YOUR NAME AND PRESS ENTER (AT MOST 25 CHARACTERS)"));
         EXPECT_EQ(h.row(10).substr(15, 12), "YOUR NAME:  ");
         // Cell columns count from 1, unlike the offsets into row(): the prompt fills offsets 15
         // to 26, so the field begins at offset 27, which is column 28.
         EXPECT_EQ(h.screen().cell(10, 28).bg, 7) << "the name field";
         EXPECT_EQ(h.screen().cell(2, 5).bg, 1);
         EXPECT_EQ(h.screen().cell(1, 3).fg, 13) << "the frame";
         EXPECT_EQ(h.screen().cell(22, 5).fg, 10) << "the keys";
     })
        .line("  Ann Smith ")
        .then([](ScriptedHost& h) {
            // The name typed with blanks around it is accepted; the results line at the end must
            // hold it without them.
            EXPECT_EQ(h.row(2).substr(0, 19), "  \xB3 QUESTION 1 OF 4");
            EXPECT_TRUE(h.row(2).ends_with("ANSWERED 0 OF 4 \xB3")) << h.dump();
            EXPECT_EQ(trimmedRow(h, 5), "QUESTION 1");
            EXPECT_EQ(trimmedRow(h, 6), "A. CHOICE 1A");
            EXPECT_EQ(trimmedRow(h, 9), "D. CHOICE 1D");
            EXPECT_EQ(trimmedRow(h, 15), "    YOUR ANSWER SO FAR: NONE");
            EXPECT_EQ(trimmedRow(h, 17), "    YOUR ANSWER (A-E):");
            EXPECT_EQ(h.screen().cursorRow(), 17);
            // The prompt is 22 characters long and one blank follows, so the cursor waits at
            // offset 23, column 24.
            EXPECT_EQ(h.screen().cursorColumn(), 24);
        })
        .type("b")
        .then([](ScriptedHost& h) {
            // An answer key stores the letter and moves on by itself, without Enter. The
            // lower-case b is shown as B when the student comes back.
            EXPECT_TRUE(h.shows("QUESTION 2 OF 4"));
            EXPECT_TRUE(h.shows("ANSWERED 1 OF 4"));
        })
        .key(kLeft)
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("YOUR ANSWER SO FAR: B")) << h.dump(); })
        .key(kRight)
        .type("x")  // no answer: a beep
        .type("C")
        .key(kPgDn)  // question 3 passed over
        .type("d")
        .then([](ScriptedHost& h) {
            // Answering the last question leads to the overview even though question 3 is still
            // open.
            EXPECT_EQ(h.row(2).substr(0, 16), "  \xB3 YOUR ANSWERS");
            EXPECT_EQ(h.row(5).substr(0, 30), "    1 B    2 C    3 -    4 D  ");
            // Each question takes 7 columns, number then answer, so the answers stand in columns
            // 7, 14, 21 and 28. Column 21 is the "-" of question 3, column 7 the B of question 1.
            EXPECT_EQ(h.screen().cell(5, 21).bg, 7) << "the unanswered one marked";
            EXPECT_EQ(h.screen().cell(5, 7).bg, 1);
            EXPECT_TRUE(h.shows("1 QUESTION IS NOT ANSWERED (MARKED -)"));
            EXPECT_TRUE(h.shows("GO BACK TO QUESTION #:"));
            EXPECT_TRUE(h.shows("HAND IN THE TEST? (Y/N)"));
        })
        .line("9")  // no such question
        .line("3")
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("QUESTION 3 OF 4")); })
        .type("a")
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("YOUR ANSWER SO FAR: D")); })
        .key(kRight)
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("EVERY QUESTION IS ANSWERED")); })
        .type("y")
        .then([](ScriptedHost& h) {
            EXPECT_TRUE(h.shows("YOUR TEST HAS BEEN HANDED IN.")) << h.dump();
            EXPECT_TRUE(h.shows("4 OF 4 RIGHT"));
        })
        .key(kEnter);
    EXPECT_EQ(d.run({"take", "--show-score"}, &h), 0) << d.err;
    // One beep for the x that is no answer and one for question number 9; the other keys must make
    // no sound.
    EXPECT_EQ(h.beeps(), 2);
    EXPECT_EQ(d.err, std::string("marvent: ") + kSittingFolderNote + "\n");
    const std::string results = d.read("RESULTS.CSV");
    EXPECT_TRUE(results.starts_with(kHeader4));
    // The fields after the name are version 0, 4 right, 4 questions, then the answers in question
    // order. The A given on the second visit to question 3 is the one counted.
    EXPECT_EQ(resultLines(results), std::vector<std::string>{"Ann Smith,0,4,4,B,C,A,D"});
    EXPECT_EQ(d.read("QUIZ.DAT"), quiz) << "only read";
}

TEST(TakeSitting, WithoutShowScoreTheStudentSeesOnlyTheHandInAndBlanksStandForNone) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("BCAD"));
    // A line from an earlier sitting is put there first, so the test also shows that the new line
    // is added behind it.
    d.write("RESULTS.CSV", kHeader4 + "2025-01-01T10:00:00+00:00,EARLIER,0,1,4,B,,,\r\n");
    ScriptedHost h;
    // Question 1 gets A, then Del blanks it and stays there. Right leads to question 2, which gets
    // C, and question 3 gets B; Left goes back to it and the blank takes the B away. Question 4 is
    // never answered, so the line ends in ",C,," with 1 right.
    h.line("Bo").type("a").key(kLeft).key(kDel).key(kRight).type("cb").key(kLeft).type(" ");
    h.key(Key::extendedKey(scan::kEnd)).type("y").then([](ScriptedHost& h) {
        EXPECT_TRUE(h.shows("YOUR TEST HAS BEEN HANDED IN."));
        // No row may contain the word, so neither the score nor any other wording of it can slip
        // in without --show-score.
        EXPECT_FALSE(h.shows("RIGHT"));
    });
    h.key(kEnter);
    EXPECT_EQ(d.run({"take"}, &h), 0);
    EXPECT_EQ(resultLines(d.read("RESULTS.CSV")),
              (std::vector<std::string>{"EARLIER,0,1,4,B,,,", "Bo,0,1,4,,C,,"}));
}

// F10 leaves at once from every screen, and nothing is written.
TEST(TakeSitting, F10LeavesAtOnceFromAnyScreenWritingNothing) {
    // `reach` queues the keys that lead to the screen, and `where` names that screen when a check
    // fails.
    struct Case {
        const char* where;
        std::function<void(ScriptedHost&)> reach;
    };
    const Case cases[] = {
        {"name, half typed", [](ScriptedHost& h) { h.type("Ann"); }},
        {"a question", [](ScriptedHost& h) { h.line("Ann").type("b"); }},
        {"the overview", [](ScriptedHost& h) { h.line("Ann").type("bcad"); }},
        {"the overview's number", [](ScriptedHost& h) { h.line("Ann").type("bcad").type("2"); }},
    };
    for (const Case& c : cases) {
        SittingDir d;
        const std::string quiz = quizWith("BCAD");
        d.write("QUIZ.DAT", quiz);
        ScriptedHost h;
        c.reach(h);
        // F10 follows with no Enter between, so in the first and last case it arrives while a
        // field is half typed.
        h.key(kF10);
        // Run with --record so that QUIZ.DAT could have been written too; leaving must keep both
        // files out of it and give status 1.
        EXPECT_EQ(d.run({"take", "--record"}, &h), 1) << c.where;
        EXPECT_FALSE(d.exists("RESULTS.CSV")) << c.where;
        EXPECT_EQ(d.read("QUIZ.DAT"), quiz);
        EXPECT_EQ(d.err,
                  std::string("marvent: take: nothing was handed in\nmarvent: ") + kSittingFolderNote + "\n")
            << c.where;
    }
}

TEST(TakeSitting, AnEndAskedForFromOutsideLeavesWithNothingHandedIn) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("BCAD"));
    ScriptedHost h;
    h.line("Ann").type("b").terminate();
    // 143 is 128 + 15, the usual exit status for an end by SIGTERM. It differs from the 1 that F10
    // gives.
    EXPECT_EQ(d.run({"take"}, &h), 143);
    EXPECT_FALSE(d.exists("RESULTS.CSV"));
}

// A cell that begins with one of these signs is taken as a formula by spreadsheet programs, and
// the name goes into a CSV file. Each refusal leaves the field open, so the next name is typed on
// the same screen after emptying it.
TEST(TakeSitting, TheNameIsOneTo25CharactersWithoutAFormulaStart) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("A"));
    ScriptedHost h;
    h.line("   ")
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("PLEASE TYPE YOUR NAME FIRST")) << h.dump(); })
        .key(Key::character(21))  // Ctrl+U: the field emptied
        .line("=HYPERLINK(1)")
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("A NAME CANNOT BEGIN WITH = + - OR @")); })
        .key(Key::character(27))     // Esc empties it too
        .type(std::string(26, 'X'))  // the 26th is refused
        .key(Key::character(1))      // and a control character
        .then([](ScriptedHost& h) {
            // The blank in the 26th place shows that the extra X was dropped and didn't run past
            // the field.
            EXPECT_EQ(h.row(10).substr(27, 26), std::string(25, 'X') + " ");
            // The 26th X and the control character beep once each. The two names refused at Enter
            // are told in words, without a beep.
            EXPECT_EQ(h.beeps(), 2);
        })
        .key(kEnter)
        .type("a")
        .type("y")
        .key(kEnter);
    EXPECT_EQ(d.run({"take"}, &h), 0);
    EXPECT_EQ(resultLines(d.read("RESULTS.CSV")),
              std::vector<std::string>{std::string(25, 'X') + ",0,1,1,A"});
}

// A name with letters beyond ASCII is stored as the file's bytes and written to the CSV as UTF-8.
TEST(TakeSitting, ANameBeyondAsciiGoesToTheResultsAsUtf8AndToTheRecordAsTheFilesBytes) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("A"));
    ScriptedHost h;
    h.line("J\x81rgen M\x94").type("a").type("y").key(kEnter);  // ü and ö in code page 437
    EXPECT_EQ(d.run({"take", "--record"}, &h), 0) << d.err;
    EXPECT_EQ(resultLines(d.read("RESULTS.CSV")),
              std::vector<std::string>{"J\xC3\xBCrgen M\xC3\xB6,0,1,1,A"});
    // The name is 9 bytes in the code page, one for each letter, so 16 blanks fill the field of
    // 25. In UTF-8 it would be 11 bytes.
    EXPECT_EQ(decodeQuiz(d.read("QUIZ.DAT")).header.studentName, "J\x81rgen M\x94" + std::string(16, ' '));
}

TEST(TakeSitting, RecordWritesTheGradeRecordThatTheBrowseShows) {
    SittingDir d;
    const std::string before = quizWith("BCAD");
    d.write("QUIZ.DAT", before);
    ScriptedHost h;
    // Gives B, A, nothing and D against the key B, C, A, D: questions 1 and 4 are right, so the
    // grade value is 2 while the grade count stays 4, the number of questions.
    h.line("Ann Smith").type("b").type("a").key(kRight).type("d").type("y").key(kEnter);
    EXPECT_EQ(d.run({"take", "--record"}, &h), 0) << d.err;
    const std::string after = d.read("QUIZ.DAT");
    // Must hold before the fixed offsets below are used: a shorter file would make the indexing
    // run past its end.
    ASSERT_EQ(after.size(), before.size());
    // The header: grade value (bytes 237-238) = right answers, the name (316-340), grade count (395-396).
    EXPECT_EQ(after.substr(237, 2), std::string("\x02\x00", 2));
    // The name is padded with blanks to the full field, so nothing of a longer earlier name can
    // remain behind it.
    EXPECT_EQ(after.substr(316, 25), "Ann Smith" + std::string(16, ' '));
    EXPECT_EQ(after.substr(395, 2), std::string("\x04\x00", 2));
    // Byte 639 of each question record: the student's answer, blank for none.
    std::string answers;
    // Records are 640 bytes and the header is record 0, so question q begins at q * 640. For
    // question 1 the answer is byte 1279.
    for (int q = 1; q <= 4; ++q) answers += after[q * 640 + 639];
    EXPECT_EQ(answers, "BA D");
    // Nothing else changed.
    std::string expected = before;
    // The bytes allowed to change are copied from the new file, their values having been checked
    // above. The comparison at the end then fails for a change anywhere else.
    for (int i : {237, 238, 395, 396}) expected[i] = after[i];
    expected.replace(316, 25, after.substr(316, 25));
    for (int q = 1; q <= 4; ++q) expected[q * 640 + 639] = after[q * 640 + 639];
    EXPECT_EQ(after, expected);
}

TEST(TakeSitting, AGradeRecordPresentIsRefusedBeforeTheSittingUnlessReplace) {
    SittingDir d;
    const std::string graded = quizWith("BCAD", 4, "EARLIER STUDENT");
    d.write("QUIZ.DAT", graded);
    // Serves both refused runs: neither gets as far as a screen, so it needs no keys.
    ScriptedHost none;
    EXPECT_EQ(d.run({"take", "--record"}, &none), 1);
    EXPECT_FALSE(none.ran()) << "no screen was shown";
    EXPECT_EQ(d.err,
              "marvent: QUIZ.DAT holds the grade record of 'EARLIER STUDENT' already; clear it with the "
              "menu's ZERO "
              "OUT item, or give --replace\n");
    // A wrong combination of options gives status 2, while a refusal because of what the file
    // holds gives 1.
    EXPECT_EQ(d.run({"take", "--replace"}, &none), 2) << "--replace needs --record";

    ScriptedHost h;
    h.line("Ann").type("bcad").type("y").key(kEnter);
    EXPECT_EQ(d.run({"take", "--record", "--replace"}, &h), 0) << d.err;
    const Quiz q = decodeQuiz(d.read("QUIZ.DAT"));
    // "Ann" is shorter than "EARLIER STUDENT", so this also shows that the rest of the old name is
    // blanked.
    EXPECT_EQ(q.header.studentName, "Ann" + std::string(22, ' '));
    EXPECT_EQ(q.header.gradeValue, 4);
}

// The teacher changed a question while the student worked: the results line is written, the record not.
TEST(TakeSitting, QuestionsChangedSinceTheSittingBeganAreNotRecorded) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("BCAD"));
    // Only the right answer to question 4 differs, D before and A now, so even a change in one
    // letter must be noticed.
    const std::string changed = quizWith("BCAA");
    ScriptedHost h;
    h.line("Ann")
        .type("bcad")
        .then([&](ScriptedHost&) { d.write("QUIZ.DAT", changed); })
        .type("y")
        .then([](ScriptedHost& h) {
            EXPECT_TRUE(h.shows("YOUR TEST HAS BEEN HANDED IN."));
            EXPECT_TRUE(h.shows("NOT RECORDED IN THE QUESTION FILE: QUIZ.DAT: the questions changed"))
                << h.dump();
        });
    h.key(kEnter);
    // Status 1 although the student is told the test was handed in: the results line was stored,
    // but the record asked for with --record was not.
    EXPECT_EQ(d.run({"take", "--record"}, &h), 1);
    EXPECT_EQ(
        d.err,
        "marvent: QUIZ.DAT: the questions changed while the test was taken; the sitting is not recorded\n" +
            std::string("marvent: ") + kSittingFolderNote + "\n");
    // The teacher's new file must stand exactly as written during the sitting, without a name or
    // answers added.
    EXPECT_EQ(d.read("QUIZ.DAT"), changed);
    // 4 right shows that the sitting is graded by the questions it began with; by the changed file
    // the D would be wrong and the count 3.
    EXPECT_EQ(resultLines(d.read("RESULTS.CSV")), std::vector<std::string>{"Ann,0,4,4,B,C,A,D"});
}

TEST(TakeSitting, AResultsFileOfAnotherTestIsRefusedBeforeTheSitting) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("BCAD"));
    // A header for three questions against a quiz of four. Lines of both kinds in one file would
    // put answers under columns that don't fit.
    const std::string other = "finished,student,version,right,questions,1,2,3\r\nX,Y,0,0,3,,,\r\n";
    d.write("OTHER.CSV", other);
    ScriptedHost h;
    EXPECT_EQ(d.run({"take", "--results", "OTHER.CSV"}, &h), 1);
    // The check comes before the first screen, so no student works through a test whose results
    // can't be stored.
    EXPECT_FALSE(h.ran());
    EXPECT_EQ(
        d.err,
        "marvent: OTHER.CSV: its first line is not the header of the results of this test (4 questions: "
        "finished,student,version,right,questions,1,...,4); give another file with --results\n");
    EXPECT_EQ(d.read("OTHER.CSV"), other);
}

TEST(TakeSitting, TheResultsGoBesideTheQuestionFile) {
    SittingDir d;
    std::filesystem::create_directory(d.dir() / "class");
    d.write("class/QUIZ.DAT", quizWith("A"));
    ScriptedHost h;
    // With one question, the a answers it and brings up the overview, where the y hands the test
    // in.
    h.line("Ann").type("ay").key(kEnter);
    EXPECT_EQ(d.run({"take", "-f", "class/QUIZ.DAT"}, &h), 0) << d.err;
    EXPECT_TRUE(d.exists("class/RESULTS.CSV"));
    // The command runs in the directory above, so a results file placed by the working directory
    // would turn up here.
    EXPECT_FALSE(d.exists("RESULTS.CSV"));
}

// A failed hand-in keeps the answers; trying again stores them once.
TEST(TakeSitting, AFailedHandInCanBeTriedAgainAndStoresTheLineOnce) {
    // The two failures leave different states: after a failed sync the line may already be in the
    // file, so a second try that merely added it again would store it twice.
    for (const FileOp op : {FileOp::Write, FileOp::Sync}) {
        SittingDir d;
        d.write("QUIZ.DAT", quizWith("BCAD"));
        d.write("RESULTS.CSV", kHeader4);
        d.files().fail(op, "RESULTS.CSV", ENOSPC);
        ScriptedHost h;
        h.line("Ann").type("bcad").type("y").then([&](ScriptedHost& h) {
            EXPECT_TRUE(h.shows("YOUR TEST COULD NOT BE HANDED IN:"));
            EXPECT_TRUE(h.shows("RESULTS.CSV: No space left on device")) << h.dump();
            EXPECT_TRUE(h.shows("YOUR ANSWERS ARE KEPT. TRY AGAIN? (Y/N)"));
        });
        h.type("n").then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("HAND IN THE TEST? (Y/N)")); });
        // The first y hands in again from the overview. The faults are cleared before the second
        // y, which answers the question whether to try again, so that attempt can succeed.
        h.type("y").then([&](ScriptedHost&) { d.files().clearFaults(); }).type("y").then([](ScriptedHost& h) {
            EXPECT_TRUE(h.shows("YOUR TEST HAS BEEN HANDED IN."));
        });
        h.key(kEnter);
        // The status is that of the last attempt; the earlier failures remain visible only in the
        // messages on standard error.
        EXPECT_EQ(d.run({"take"}, &h), 0);
        EXPECT_EQ(resultLines(d.read("RESULTS.CSV")), std::vector<std::string>{"Ann,0,4,4,B,C,A,D"});
        EXPECT_NE(d.err.find("marvent: RESULTS.CSV: No space left on device\n"), std::string::npos) << d.err;
    }
}

TEST(TakeSitting, ALastLineWithoutItsEndGetsOneSoNoTwoLinesRunTogether) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("A"));
    // The last line stops after "CUT" with no line end, as a writer stopped halfway would leave
    // it.
    d.write("RESULTS.CSV", "finished,student,version,right,questions,1\r\n2025-01-01T10:00:00+00:00,CUT");
    ScriptedHost h;
    h.line("Ann").type("ay").key(kEnter);
    EXPECT_EQ(d.run({"take"}, &h), 0);
    const std::string r = d.read("RESULTS.CSV");
    // The pattern must match the whole file: the broken line is kept as it was, exactly one line
    // end follows it, and nothing comes after the new line. The plus of the fixed time is escaped
    // because it is an operator in a regex.
    EXPECT_TRUE(std::regex_match(r, std::regex("finished,student,version,right,questions,1\r\n"
                                               "2025-01-01T10:00:00\\+00:00,CUT\r\n" +
                                               kTimeRe + ",Ann,0,1,1,A\r\n")))
        << r;
}

TEST(TakeSitting, AnOverviewOfManyQuestionsHasPages) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith(std::string(115, 'A')));
    ScriptedHost h;
    h.line("Ann").key(Key::extendedKey(scan::kEnd)).then([](ScriptedHost& h) {
        EXPECT_TRUE(h.shows("PAGE 1 OF 2   ANSWERED 0 OF 115")) << h.dump();
        // Ten questions to a row from row 5 on: row 15 is the eleventh and begins with 101. A page
        // thus holds 110, and 111 to 115 go to the second.
        EXPECT_EQ(h.row(15).substr(0, 14), "  101 -  102 -");
        EXPECT_TRUE(h.shows("115 QUESTIONS ARE NOT ANSWERED (MARKED -)"));
    });
    h.key(kPgDn).then([](ScriptedHost& h) {
        EXPECT_TRUE(h.shows("PAGE 2 OF 2"));
        EXPECT_EQ(h.row(5).substr(0, 14), "  111 -  112 -");
    });
    // The first PgUp returns to page 1; the second, with no page before it, leaves the overview
    // for the last question.
    h.key(kPgUp).key(kPgUp).then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("QUESTION 115 OF 115")); });
    // The b answers question 115 and so leads back to the overview. There n declines the hand-in
    // and returns to question 1.
    h.type("b").type("n").then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("QUESTION 1 OF 115")); });
    // The keys run out while the program waits for the next one, which is the expected end here:
    // nothing is handed in.
    EXPECT_EQ(d.run({"take"}, &h), ScriptedHost::kWaiting);
}

TEST(TakeSitting, WhatIsRefusedBeforeAnyScreen) {
    struct Case {
        const char* quiz;  // nullptr: no file
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string empty;
    SittingDir d;
    for (const Case& c : {
             Case{nullptr, {"take"}, 1, "marvent: QUIZ.DAT: no such file\n"},
             Case{"", {"take"}, 1, "marvent: QUIZ.DAT: no questions to take\n"},
             Case{"A", {"take", "--bogus"}, 2, ""},
         }) {
        // The cases share one directory, so the file of the case before has to go, or the first
        // message could not be tested apart from the order of the cases.
        std::filesystem::remove(d.dir() / "QUIZ.DAT");
        // An empty string stands for a file of no bytes, a null pointer for no file at all; the
        // two get different messages.
        if (c.quiz) d.write("QUIZ.DAT", *c.quiz ? quizWith(c.quiz) : "");
        ScriptedHost h;
        EXPECT_EQ(d.run(c.args, &h), c.status) << d.err;
        // An empty `err` means that the text isn't compared, not that nothing may be printed.
        if (!c.err.empty()) {
            EXPECT_EQ(d.err, c.err);
        }
        EXPECT_FALSE(h.ran());
    }
    d.write("QUIZ.DAT", quizWith("A"));
    // No host stands for no terminal. The quiz is written first so that the missing terminal is
    // the only reason left to refuse.
    EXPECT_EQ(d.run({"take"}, nullptr), 2);
    EXPECT_EQ(d.err, "marvent: take: needs a terminal on standard input and output\n");
}

// Names in any script, typed as a terminal sends them: the characters that code page 437 lacks come as
// Key::typed. RESULTS.CSV carries the name as typed; the grade record its code-page form (letters folded,
// "?" where nothing folds, cut to 25 bytes), and the hand-in screen says so when the two differ.
TEST(TakeSitting, NamesAreKeptAsTypedAndRecordedInTheCodePagesForm) {
    // Feeds the name one code point at a time, moving on by the bytes each one took. "ü" takes two
    // bytes of UTF-8 but becomes a single key, because code page 437 has it.
    const auto typeName = [](ScriptedHost& h, std::string_view utf8) {
        for (std::size_t pos = 0; pos < utf8.size();) {
            const Utf8Char c = decodeUtf8(utf8, pos);
            pos += c.length;
            const auto byte = unicodeToFileByte(c.code);
            h.key(byte ? Key::character(*byte) : Key::typed(c.code));
        }
    };
    // `told` is a part of the message, or empty where the name needs no folding and none may
    // appear. The name beginning with U+0152 is 25 characters as typed, so it is accepted; folding
    // that letter to "OE" makes 26 bytes, and the final "l" is cut.
    const struct {
        const char* typed;
        const char* recorded;  // UTF-8 of the record's bytes; nullptr: refused
        const char* told;      // on the name screen (refused) or the hand-in screen (recorded)
    } cases[] = {
        {"Piotr \u0141ukasz", "Piotr Lukasz", "RECORDS YOUR NAME AS Piotr Lukasz"},  // Polish
        {"\u0141ucja \u00D8deg\u00E5rd", "Lucja Odeg\u00E5rd", "AS Lucja Odeg"},     // Nordic: å stays
        {"J\u00FCrgen M\u00F6", "J\u00FCrgen M\u00F6", ""},                          // all in the code page
        {"\u0394\u03B7\u03BC\u03AE\u03C4\u03C1\u03B7\u03C2", "Deme\u03C4res", "AS Deme"},  // Greek: τ stays
        {"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432", "Ivan Petrov", "AS Ivan Petrov"},
        {"\u738B\u5C0F\u660E", "wangxiaoming", "AS wangxiaoming"},  // CJK, width 2
        {"Ann \U0001F600", "Ann ?", "AS Ann ?"},                    // an emoji: nothing folds it
        {"\u0152dipe Jean-Baptiste Morel", "OEdipe Jean-Baptiste More", "(CUT TO 25)"},
        {"Ann\u0007", nullptr, "U+0007 IS A CONTROL CHARACTER"},
        {"=1+1", nullptr, "A NAME CANNOT BEGIN WITH = + - OR @ (U+003D)"},
    };
    for (const auto& c : cases) {
        for (const bool record : {false, true}) {
            // Names the case and the mode in every failure below, since the same checks run for
            // each name with and without --record.
            SCOPED_TRACE(std::string(c.typed) + (record ? " --record" : ""));
            SittingDir d;
            d.write("QUIZ.DAT", quizWith("A"));
            ScriptedHost h;
            typeName(h, c.typed);
            if (!c.recorded) {
                // Told as the character is typed (a control character) or at Enter (a formula's start).
                bool told = false;
                // Looks at both moments and remembers a hit in either, so one script serves both
                // kinds of refusal. `told` outlives the run that calls these checks.
                h.then([&](ScriptedHost& h) { told |= h.shows(c.told); })
                    .key(kEnter)
                    .then([&](ScriptedHost& h) { told |= h.shows(c.told); });
                // The refused name keeps the program on the name screen, waiting for another key,
                // and no results file is begun.
                EXPECT_EQ(d.run({"take"}, &h), ScriptedHost::kWaiting);
                EXPECT_TRUE(told) << h.dump();
                EXPECT_FALSE(d.exists("RESULTS.CSV"));
                continue;
            }
            h.key(kEnter);
            h.type("a").type("y").key(kEnter).then([&](ScriptedHost& h) {
                // With an empty `told` the general wording is searched for instead, because an
                // empty text would be no test. It must then be absent.
                const std::string told = *c.told ? c.told : "RECORDS YOUR NAME";
                // The notice is due only when a record is written and its name differs from the
                // typed one; without --record, even a folded name brings no message.
                EXPECT_EQ(h.shows(told), record && *c.told) << h.dump();
            });
            EXPECT_EQ(d.run(record ? std::vector<std::string>{"take", "--record"}
                                   : std::vector<std::string>{"take"},
                            &h),
                      0)
                << d.err;
            // Holds in both modes: folding and cutting affect the grade record alone.
            EXPECT_EQ(resultLines(d.read("RESULTS.CSV")),
                      std::vector<std::string>{std::string(c.typed) + ",0,1,1,A"});
            if (!record) continue;
            std::string stored = decodeQuiz(d.read("QUIZ.DAT")).header.studentName;
            // Removes the padding to 25 bytes, so that the table can give the names without it.
            stored.erase(stored.find_last_not_of(' ') + 1);
            // The record holds code-page bytes and the table UTF-8, so the stored name is
            // converted before comparing.
            EXPECT_EQ(fileTextToUtf8(stored), c.recorded);
        }
    }
}

}  // namespace
}  // namespace marvent::test
