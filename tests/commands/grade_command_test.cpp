// marvent grade as a user runs it: answer sheets in, scores on stdout, the item analysis in --items, the
// summary on stderr, a PDF report; bad rows and bad keys told with their places, nothing written.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "quiz/quiz_codec.h"
#include "tests/support/take_session.h"

namespace marvent::test {
namespace {

// The hand-worked class of the item analysis test (tests/unit/item_analysis_test.cpp), as a sheet.
const std::string kSheet =
    "student,version,1,2,3,4,5\r\n"
    "S1,0,B,B,C,D,A\r\n"
    "S2,0,A,B,C,D,B\r\n"
    "S3,0,A,B,C,A,C\r\n"
    "S4,0,A,C,C,B,\r\n"
    "S5,0,B,B,A,D,\r\n"
    "S6,0,A,C,B,A,B\r\n";

// The scores of kSheet against the key ABCDA. S1 answered BBCDA and misses only question 1, so 4
// of 5 is 80.0. S4 answered A, C, C, B and a blank: questions 1 and 3 are right, and the blank
// counts as wrong, which gives 40.0.
const std::string kScores =
    "student,version,right,questions,percent\r\n"
    "S1,0,4,5,80.0\r\n"
    "S2,0,4,5,80.0\r\n"
    "S3,0,3,5,60.0\r\n"
    "S4,0,2,5,40.0\r\n"
    "S5,0,2,5,40.0\r\n"
    "S6,0,1,5,20.0\r\n";

// Question 1 worked through: S2, S3, S4 and S6 chose A, so facility is 4/6. Discrimination takes
// the top two, S1 and S2 (one right), against S4 and S6 (both right): 0.5 - 1 = -0.5. The
// point-biserial uses the full score and the population deviation 1.106: (2.5 - 3) / 1.106 *
// sqrt(0.667 * 0.333) = -0.213. Flags are joined with "; " and quoted when they hold a comma. E
// has a column but is not flagged as unchosen.
const std::string kItems =
    "question,master,facility,discrimination,point_biserial,A,B,C,D,E,blank,flags\r\n"
    "1,101,0.667,-0.500,-0.213,4,2,0,0,0,0,\"negative discrimination; nobody chose C, D\"\r\n"
    "2,102,0.667,1.000,0.746,0,4,2,0,0,0,\"nobody chose A, D\"\r\n"
    "3,103,0.667,0.500,0.746,1,1,4,0,0,0,nobody chose D\r\n"
    "4,104,0.500,1.000,0.603,2,1,0,3,0,0,nobody chose C\r\n"
    "5,105,0.167,0.500,0.539,1,2,1,0,0,2,nobody chose D; facility below 0.2\r\n";

// The six scores add up to 16, so the mean is 16/6 = 2.67, or 53.3 % of 5. For KR-20 the sum of
// p(1-p) over the questions is 1.056 and the population variance of the scores 1.222, so 5/4 * (1
// - 1.056/1.222) = 0.17. A sample variance would give another figure.
const std::string kSummary =
    "marvent: grade: 6 students, mean score 2.67 of 5 (53.3 %), KR-20 0.17\n"
    "marvent: grade: question 1 (master 101): negative discrimination; nobody chose C, D\n"
    "marvent: grade: question 2 (master 102): nobody chose A, D\n"
    "marvent: grade: question 3 (master 103): nobody chose D\n"
    "marvent: grade: question 4 (master 104): nobody chose C\n"
    "marvent: grade: question 5 (master 105): nobody chose D; facility below 0.2\n";

// A directory whose question file has five questions with the right answers A, B, C, D, A. The
// expected texts of this file rest on that key and on the master numbers 101 to 105.
struct GradeDir : SittingDir {
    GradeDir() { write("QUIZ.DAT", quizWith("ABCDA")); }
};

// The three outputs are compared whole and kept apart: scores on stdout, items in their file,
// summary on stderr. A changed digit, line end or order of rows therefore fails the test.
TEST(GradeCommand, TheHandWorkedClassScoresItemsAndSummary) {
    GradeDir d;
    d.write("CLASS.CSV", kSheet);
    EXPECT_EQ(d.run({"grade", "CLASS.CSV", "--items", "ITEMS.CSV"}), 0) << d.err;
    EXPECT_EQ(d.out, kScores);
    EXPECT_EQ(d.read("ITEMS.CSV"), kItems);
    EXPECT_EQ(d.err, kSummary);
}

// Columns by their header, in any order, other columns passed over; no version column means version 0;
// lower case, blanks around answers, ';' between fields, a byte-order mark, LF line ends, quoted fields,
// and the class split over two files and standard input.
TEST(GradeCommand, ColumnsAreFoundByTheirHeaderAndSheetsFromElsewhereServe) {
    GradeDir d;
    // The answer columns run from 5 down to 1, so the row a;d;c;b;b is S1's BBCDA. The text after
    // the byte-order mark must not begin with a hex digit, or the compiler would read it as part
    // of the escape \xBF. The quoted "y; z" holds the separator and must stay one field.
    d.write("A.CSV",
            "\xEF\xBB\xBFroom;5;4;3;2;1;STUDENT;note\n"
            "12;a;d;c;b;b;S1;x\n"
            "12; b ;d;c;b;a;\"S2\";\"y; z\"\n");
    // The columns right and questions claim 9 of 9 and must be passed over, since the scores are
    // worked out from the answers. S4's empty version counts as 0.
    d.write("B.CSV",
            "finished,student,version,right,questions,1,2,3,4,5\r\n"
            "2025-01-01T10:00:00+01:00,S3,0,9,9,A,B,C,A,C\r\n"
            "2025-01-01T10:00:00+01:00,S4,,9,9,A,C,C,B,\r\n");
    // The argument "-" stands for standard input, whose text is the last argument of run. Students
    // come out in the order of the inputs, so the split class must give the same scores and items
    // as the single sheet.
    EXPECT_EQ(d.run({"grade", "A.CSV", "B.CSV", "-", "--items", "ITEMS.CSV"}, nullptr,
                    "student,1,2,3,4,5\nS5,B,B,A,D,\n\"S6\",A,C,B,A,B\n"),
              0)
        << d.err;
    EXPECT_EQ(d.out, kScores);
    EXPECT_EQ(d.read("ITEMS.CSV"), kItems);
}

TEST(GradeCommand, TheResultsOfTakeAreGraded) {
    GradeDir d;
    // The answers of S1 and S2 in kSheet, typed in two sittings that both add to RESULTS.CSV. The
    // ASSERT stops the test if a sitting fails, as the grading below needs both rows.
    for (const char* sitting : {"BBCDA", "ABCDB"}) {
        ScriptedHost h;
        h.line(std::string("S") + (sitting[0] == 'B' ? "1" : "2")).type(sitting).type("y").key(keys::kEnter);
        ASSERT_EQ(d.run({"take"}, &h), 0) << d.err;
    }
    EXPECT_EQ(d.run({"grade", "RESULTS.CSV"}), 0) << d.err;
    EXPECT_EQ(d.out, "student,version,right,questions,percent\r\nS1,0,4,5,80.0\r\nS2,0,4,5,80.0\r\n");
}

// Each version's positions, right answers and letters come from KEYS.CSV.
TEST(GradeCommand, VersionsAreGradedThroughTheirKeys) {
    // A key row says which question stands at a position and, in choices, which letter of the file
    // each printed letter stands for; empty choices keep the file's order. Traced for S1 in
    // version 1: position 1 is question 5 with BADC, so the printed B is the file's A, which is
    // right. Position 5 is question 1 with BADC, so the printed A is the file's B, which is wrong,
    // just as in kSheet.
    GradeDir d;
    // Version 1: the questions reversed; its A is the file's B, B the file's A, and so on.
    d.write(
        "KEYS.CSV",
        "version,position,question,master,answer,choices\r\n"
        "1,1,5,105,B,BADC\r\n1,2,4,104,C,ABDC\r\n1,3,3,103,B,DCBA\r\n1,4,2,102,D,CDAB\r\n1,5,1,101,B,BADC\r\n"
        "2,1,1,101,A,\r\n2,2,2,102,B,\r\n2,3,3,103,C,\r\n2,4,4,104,D,\r\n2,5,5,105,A,\r\n");
    // The class of kSheet: S1 to S3 in version 1, S4 to S6 in version 2 (the file's order).
    d.write("CLASS.CSV",
            "student,version,1,2,3,4,5\r\n"
            "S1,1,B,C,B,D,A\r\n"
            "S2,1,A,C,B,D,B\r\n"
            "S3,1,D,A,B,D,B\r\n"
            "S4,2,A,C,C,B,\r\n"
            "S5,2,B,B,A,D,\r\n"
            "S6,2,A,C,B,A,B\r\n");
    EXPECT_EQ(d.run({"grade", "CLASS.CSV", "--keys", "KEYS.CSV", "--items", "ITEMS.CSV"}), 0) << d.err;
    EXPECT_EQ(d.out,
              "student,version,right,questions,percent\r\n"
              "S1,1,4,5,80.0\r\nS2,1,4,5,80.0\r\nS3,1,3,5,60.0\r\nS4,2,2,5,40.0\r\nS5,2,2,5,40.0\r\nS6,2,1,5,"
              "20.0\r\n");
    // The analysis is made in the file's questions and letters, so two shuffled versions must give
    // the same table as the unshuffled class.
    EXPECT_EQ(d.read("ITEMS.CSV"), kItems);
}

TEST(GradeCommand, BadRowsAreToldWithTheirPlacesAndNothingIsWritten) {
    struct Case {
        std::string sheet;
        std::string err;
    };
    const std::string h = "student,version,1,2,3,4,5\r\n";
    const Case cases[] = {
        {h + "S1,0,B,F,C,D,A\r\n", "marvent: C.CSV:2:8: 'F' is not an answer (A to E, or blank)\n"},
        {h + "S1,0,B,AB,C,D,A\r\n", "marvent: C.CSV:2:8: 'AB' is not an answer (A to E, or blank)\n"},
        {h + "S1,3,B,B,C,D,A\r\n",
         "marvent: C.CSV:2:4: unknown version 3: give its keys with --keys KEYS.CSV\n"},
        {h + "S1,x,B,B,C,D,A\r\n", "marvent: C.CSV:2:4: version 'x' is not a whole number\n"},
        {"student,1,2,3,4,5,6\r\nS1,A,B,C,D,A,\r\nS2,A,B,C,D,A,E\r\n",
         "marvent: C.CSV:3:14: an answer for position 6, but the test has 5 questions\n"},
        {h + "S1,0,B\r\n", "marvent: C.CSV:2: the row has 3 fields, the header 7\n"},
        {h + "S1,0,B,B,C,D,A,E\r\n", "marvent: C.CSV:2:16: more fields than the header has (7)\n"},
        {h + ",0,B,B,C,D,A\r\n", "marvent: C.CSV:2:1: no student name\n"},
        {h + "S\xFF,0,B,B,C,D,A\r\n", "marvent: C.CSV:2:1: the student's name is not valid UTF-8\n"},
        {"name,1,2\r\nS1,A,B\r\n", "marvent: C.CSV:1: no column 'student' in the header\n"},
        {"student,name\r\nS1,A\r\n", "marvent: C.CSV:1: no answer columns (1, 2, ...) in the header\n"},
        {"student,1,1\r\nS1,A,B\r\n", "marvent: C.CSV:1:11: a second column '1'\n"},
        {"", "marvent: C.CSV:1: no header row (student, version, 1, 2, ...)\n"},
        {h, "marvent: no answers to grade: the inputs hold no rows below their headers\n"},
        // Faults inside quotes go through the CSV reader; a name over two lines keeps the lines counted.
        {h + "\"S1\"x,0,B,B,C,D,A\r\n", "marvent: C.CSV:2:5: text after the closing quote of a field\n"},
        {h + "\"Ann\r\nSmith\",0,B,B,C,D,A\r\nS2,0,B,G,C,D,A\r\n",
         "marvent: C.CSV:4:8: 'G' is not an answer (A to E, or blank)\n"},
        {h + "S1,0,\"B\",\"Z\",C,D,A\r\n", "marvent: C.CSV:2:10: 'Z' is not an answer (A to E, or blank)\n"},
        // Every fault, not just the first; and a column counted in characters.
        {h + "Jürgen,0,B,X,C,D,A\r\nS2,9,B,B,C,D,Y\r\n",
         "marvent: C.CSV:2:12: 'X' is not an answer (A to E, or blank)\n"
         "marvent: C.CSV:3:4: unknown version 9: give its keys with --keys KEYS.CSV\n"
         "marvent: C.CSV:3:14: 'Y' is not an answer (A to E, or blank)\n"},
    };
    // A new directory for each case, so that no file of an earlier run can hide or cause a
    // failure. Both output files are asked for, because the checks that they are absent would
    // otherwise prove nothing.
    for (const Case& c : cases) {
        GradeDir d;
        d.write("C.CSV", c.sheet);
        EXPECT_EQ(d.run({"grade", "C.CSV", "--items", "ITEMS.CSV", "-o", "R.PDF"}), 1) << c.sheet;
        // The whole of stderr must match, so a follow-up message caused by the first fault would
        // also fail.
        EXPECT_EQ(d.err, c.err) << c.sheet;
        EXPECT_EQ(d.out, "");
        EXPECT_FALSE(d.exists("ITEMS.CSV"));
        EXPECT_FALSE(d.exists("R.PDF"));
    }
}

TEST(GradeCommand, KeysThatDoNotFitTheFileAreRefused) {
    struct Case {
        std::string keys;
        std::string err;
    };
    const std::string h = "version,position,question,master,answer,choices\r\n";
    const std::string good = "1,1,1,101,A,\r\n1,2,2,102,B,\r\n1,3,3,103,C,\r\n1,4,4,104,D,\r\n";
    const Case cases[] = {
        {h + good + "1,5,5,7,A,\r\n",
         "marvent: K.CSV:6:7: master number 7 for question 5, but the file's question 5 has 105: these keys "
         "are not "
         "of this question file\n"},
        {h + good, "marvent: K.CSV: version 1 has 4 positions, but the file has 5 questions\n"},
        {h + good + "1,5,4,104,D,\r\n", "marvent: K.CSV:6: version 1 has question 4 twice\n"},
        {h + good + "1,4,5,105,A,\r\n", "marvent: K.CSV:6:3: version 1 has position 4 twice\n"},
        {h + good + "1,5,5,105,F,ABCE\r\n",
         "marvent: K.CSV:6:11: answer 'F' is not a letter A to E\n"
         "marvent: K.CSV:6:13: choices 'ABCE' is not an order of the letters A to E\n"},
        {h + good + "0,5,5,105,A,\r\n", "marvent: K.CSV:6:1: version 0 is not 1 to 99\n"},
        {"version,position,question,answer\r\n1,1,1,A\r\n",
         "marvent: K.CSV:1: no column 'master' in the header\n"},
    };
    for (const Case& c : cases) {
        GradeDir d;
        d.write("K.CSV", c.keys);
        // The sheet is faultless and its one row is in version 0, so the refusal comes from the
        // keys, even though no row uses them.
        d.write("C.CSV", "student,version,1,2,3,4,5\r\nS1,0,A,B,C,D,A\r\n");
        EXPECT_EQ(d.run({"grade", "C.CSV", "--keys", "K.CSV"}), 1) << c.keys;
        // Looked for inside stderr, not compared whole: a faulty key row can lead to further
        // messages, which this test leaves open.
        EXPECT_NE(d.err.find(c.err), std::string::npos) << d.err;
        EXPECT_EQ(d.out, "");
    }
}

TEST(GradeCommand, FilesThatCannotBeUsed) {
    GradeDir d;
    EXPECT_EQ(d.run({"grade", "MISSING.CSV"}), 1);
    EXPECT_EQ(d.err, "marvent: MISSING.CSV: no such file\n");
    EXPECT_EQ(d.run({"grade"}), 2);
    d.write("C.CSV", kSheet);
    // From here reads of C.CSV fail with EIO, until clearFaults. A failing read gives status 3,
    // unlike a missing file, which gives 1.
    d.files().fail(FileOp::Read, "C.CSV", EIO);
    EXPECT_EQ(d.run({"grade", "C.CSV"}), 3);
    EXPECT_EQ(d.err, "marvent: C.CSV: Input/output error\n");
    d.files().clearFaults();
    // The sheet can be read again, so the missing question file is the one fault left to report.
    EXPECT_EQ(d.run({"grade", "C.CSV", "-f", "NONE.DAT"}), 1);
    EXPECT_EQ(d.err, "marvent: NONE.DAT: no such file\n");
}

// Runs a command and returns its standard output; the exit status is dropped. If popen fails, the
// loop does not run, the result is empty, and unique_ptr does not call pclose on null. Callers add
// 2>&1 so that a tool that cannot run shows its error in the message of the failed check.
std::string shell(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    char buffer[4096];
    // The test of p comes before fread, so a null stream is not read. Appending by count is needed
    // because buffer has no terminating zero.
    for (std::size_t n; p && (n = fread(buffer, 1, sizeof buffer, p.get())) > 0;) out.append(buffer, n);
    return out;
}

TEST(GradeCommand, TheReportIsAPdfOfAFewPagesMadeTheSameEachTime) {
    GradeDir d;
    d.write("CLASS.CSV", kSheet);
    // 1735689600 is 2025-01-01 00:00:00 UTC. Fixing the time lets the two reports be compared byte
    // for byte, and gives the creation date that pdfinfo must show.
    d.environment["SOURCE_DATE_EPOCH"] = "1735689600";
    ASSERT_EQ(d.run({"grade", "CLASS.CSV", "-o", "REPORT.PDF"}), 0) << d.err;
    EXPECT_EQ(d.out, kScores);
    const std::string pdf = d.read("REPORT.PDF");
    ASSERT_TRUE(pdf.starts_with("%PDF-"));
    ASSERT_EQ(d.run({"grade", "CLASS.CSV", "-o", "AGAIN.PDF"}), 0);
    // The two runs differ in the name of the output, so this also shows that the name does not get
    // into the PDF.
    EXPECT_EQ(d.read("AGAIN.PDF"), pdf);

    const std::string path = (d.dir() / "REPORT.PDF").string();
    const std::string info = shell("pdfinfo '" + path + "' 2>&1");
    EXPECT_NE(info.find("Pages:           5"), std::string::npos) << info;
    EXPECT_NE(info.find("CreationDate:    Wed Jan  1 00:00:00 2025 UTC"), std::string::npos) << info;
    const std::string text = shell("pdftotext -layout '" + path + "' - 2>&1");
    for (const char* expected : {"The class at a glance", "KR-20", "0.17", "Facility and discrimination",
                                 "The choices of the flagged questions", "question 5 (master 105)",
                                 "The questions", "negative discrimination", "The class list"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The text of page `page` of a PDF, as pdftotext reads it, each run of blanks one blank.
std::string pageText(const std::string& path, int page) {
    const std::string n = std::to_string(page);
    // -f and -l name the same page, so the output holds that page alone.
    std::string text = shell("pdftotext -layout -f " + n + " -l " + n + " '" + path + "' - 2>&1"), out;
    // A blank is kept only after a character that is not a blank, so "KR-20    0.93" becomes
    // "KR-20 0.93" and the expected words need not know the column widths. Line breaks are kept,
    // so a phrase is found only if it stands on one line.
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
}

// The lines of `text` that hold one of `names`, as the names they hold, in order.
std::vector<std::string> namesInOrder(const std::string& text, const std::vector<std::string>& names) {
    // A line that holds two of the names gives both, in the order of `names` and not of the line,
    // so the result shows the order of the list only while each student has a line of their own.
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        for (const std::string& n : names)
            if (line.find(n) != std::string::npos) out.push_back(n);
    return out;
}

// A class of twelve whose 41 questions fall on four points of the chart: every page names the subject and
// its number of all, the class list comes in the order asked for, and the words of each page are there.
TEST(GradeCommand, TheReportOfAClassForItsTeacher) {
    // A plain SittingDir, because the questions come from the import below and not from the key of
    // GradeDir.
    SittingDir d;
    const std::string data = MARVENT_SOURCE_DIR "/tests/data/class/";
    ASSERT_EQ(d.run({"import", "aiken", data + "class.aiken"}), 0) << d.err;
    // This time falls on 2023-11-14 in UTC, the date expected on the first page.
    d.environment["SOURCE_DATE_EPOCH"] = "1700000000";
    const std::string sheet = data + "RESULTS.CSV";
    // Seven of the twelve students, chosen to cover accents, an apostrophe and a comma within a
    // name. In the order by name below, Ólafur and Łukasz come after Zoë: letters go by their
    // code, not by the rules of a language.
    const std::vector<std::string> names = {"Zoë Ångström",  "O'Brien, Seán",  "Ana María López",
                                            "Jürgen Müller", "Ólafur Þórsson", "Bob Smith",
                                            "Łukasz Wójcik"};
    const std::string path = (d.dir() / "R.pdf").string();
    struct Order {
        const char* sort;
        std::vector<std::string> names;
    } orders[] = {
        {"input", names},
        {"name",
         {"Ana María López", "Bob Smith", "Jürgen Müller", "O'Brien, Seán", "Zoë Ångström", "Ólafur Þórsson",
          "Łukasz Wójcik"}},
        // By score, ties in the order of the input.
        {"score",
         {"Ólafur Þórsson", "Zoë Ångström", "Ana María López", "Jürgen Müller", "O'Brien, Seán", "Bob Smith",
          "Łukasz Wójcik"}},
    };
    // Every run replaces R.pdf, so the checks after the loop read the report of the last order. It
    // must stay "score", as page 2 is expected to say "by score" and to show the top result, 41 of
    // 41.
    for (const Order& o : orders) {
        ASSERT_EQ(d.run({"grade", sheet, "--subject", "ALGEBRA 2", "--sort", o.sort, "-o", "R.pdf"}), 0)
            << d.err;
        EXPECT_EQ(namesInOrder(pageText(path, 2), names), o.names) << o.sort;
    }
    const std::string info = shell("pdfinfo '" + path + "' 2>&1");
    // An ASSERT, because the lists of words below are matched to pages by number and mean nothing
    // if the count differs.
    ASSERT_NE(info.find("Pages:           7"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           ALGEBRA 2, grade report"), std::string::npos) << info;
    // One list for each page, page 1 first. Phrases have single blanks, as pageText leaves them.
    // The run 1, 5, 9 up to 41 on page 3 is a group of questions that share one point of the
    // chart.
    const std::vector<std::vector<std::string>> words = {
        {"The class at a glance", "date 2023-11-14", "students 12", "median score 20.5",
         "lowest, highest 10, 41", "KR-20 0.93", "0.7 or more as reliable", "score (right answers)",
         "students"},
        {"The class list", "12 students, by score", "student", "version", "right", "percent", "41 of 41",
         "100.0 %"},
        {"Facility and discrimination", "1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41", "a flagged question",
         "a question without flags", "the usual bounds"},
        {"The questions", "question master facility discrimination point-biserial", "blank", "flags",
         "facility: the share of the class", "* marks the right answer", "nobody chose C, D"},
        {"The choices of the flagged questions", "the right answer", "question 4 (master 4)"},
        {"The choices of the flagged questions"},
        {"The choices of the flagged questions", "question 41 (master 41)"},
    };
    for (int page = 1; page <= 7; ++page) {
        const std::string text = pageText(path, page);
        EXPECT_NE(text.find("GRADE REPORT ALGEBRA 2"), std::string::npos) << page;
        EXPECT_NE(text.find("page " + std::to_string(page) + " of 7"), std::string::npos) << page;
        for (const std::string& w : words[page - 1])
            EXPECT_NE(text.find(w), std::string::npos) << page << ": " << w << "\n" << text;
    }
    // The questions that share a point are listed once.
    const std::string chart = pageText(path, 3);
    // First and last place agree, so 41 does not occur twice. The words checked for page 3 already
    // showed that it occurs at all; without them, two failed searches would also be equal.
    EXPECT_EQ(chart.find("41"), chart.rfind("41"));

    // One student: singular, and what needs two students or unequal scores is not defined.
    d.write("ONE.CSV", "student,version,1,2\r\nAnne,0,A,B\r\n");
    // No --sort is given, so page 2 must name the order of the input as the default. The sheet
    // answers two of the 41 questions and is still accepted.
    ASSERT_EQ(d.run({"grade", "ONE.CSV", "-o", "ONE.pdf"}), 0) << d.err;
    const std::string one = (d.dir() / "ONE.pdf").string();
    EXPECT_NE(pageText(one, 1).find("KR-20 not defined"), std::string::npos) << pageText(one, 1);
    EXPECT_NE(pageText(one, 2).find("1 student, in the order of the input"), std::string::npos);
    EXPECT_NE(pageText(one, 3).find("Discrimination is not defined"), std::string::npos);
    EXPECT_NE(pageText(one, 4).find("not defined"), std::string::npos);
}

}  // namespace
}  // namespace marvent::test
