// The answer-sheet commands as a teacher uses them: sheets printed, filled pages scanned, bad pages
// listed and the batch going on, flags settled by --fix or --fixes, and grade refusing unsettled flags.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <regex>

#include "scan/bubble_decision.h"
#include "scan/sheet_geometry.h"
#include "scan/sheet_payload.h"
#include "scanwork/scan_run.h"
#include "scanwork/sheets_run.h"
#include "tests/scan/sheet_filler.h"
#include "tests/support/command_dir.h"

namespace marvent::test {
namespace {

TEST(SheetPayload, RoundTripsAndRefusesWhatNoSheetHolds) {
    const SheetId id{"0123456789abcdef", 2, 17, 2, 2, 150, 6};
    EXPECT_EQ(parseSheetPayload(sheetPayload(id)), id);
    // The texts fail in different ways: nothing at all, a T of 4 digits where the good one has 16,
    // page 2 of 1, a Q of 300, words after the last field, and a QR code of something else.
    for (const char* bad :
         {"", "MARVENT1 T=0123 V=1 S=0 P=1/1 Q=3 D=6", "MARVENT1 T=0123456789abcdef V=1 S=0 P=2/1 Q=3 D=6",
          "MARVENT1 T=0123456789abcdef V=1 S=0 P=1/1 Q=300 D=6",
          "MARVENT1 T=0123456789abcdef V=1 S=0 P=1/1 Q=3 D=6 more", "https://example.org"})
        EXPECT_FALSE(parseSheetPayload(bad)) << bad;
}

// Above the upper cut a bubble is marked, below the lower one it is empty. One in between makes
// the row doubtful even beside a clear mark, as 0.14 next to 0.6 does. Only a Marked row names a
// choice; the others give -1.
TEST(BubbleDecision, ARowIsItsMarkBlankMultiOrDoubt) {
    const Cuts cuts;  // 0.12 and 0.28
    struct Case {
        std::vector<double> excess;
        RowReading::Kind kind;
        int choice;
    } cases[] = {
        {{0.0, 0.02, 0.01, 0.0}, RowReading::Blank, -1},
        {{0.0, 0.55, 0.01, 0.0}, RowReading::Marked, 1},
        {{0.5, 0.60, 0.01, 0.0}, RowReading::Multi, -1},
        {{0.0, 0.20, 0.01, 0.0}, RowReading::Doubt, -1},  // a light mark
        {{0.14, 0.6, 0.0, 0.0}, RowReading::Doubt, -1},   // an erasure's residue beside a mark
    };
    for (const Case& c : cases) {
        const RowReading r = decideRow(c.excess, cuts);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.choice, c.choice);
    }
}

// Twenty rows marked at 0.32 must give a lower cut than twenty at 0.9, and one no higher than
// 0.32, so that a page filled with a light pencil is still read.
TEST(BubbleDecision, CutsFollowThePagesOwnMarks) {
    std::vector<std::vector<double>> light(20, {0.0, 0.32, 0.0});
    std::vector<std::vector<double>> dark(20, {0.0, 0.9, 0.0});
    EXPECT_LT(pageCuts(light).marked, pageCuts(dark).marked);
    EXPECT_LE(pageCuts(light).marked, 0.32);
}

// A new folder, new streams and a twelve-question quiz for each test. The context refers to the
// streams and to the folder's files, so it is declared last and destroyed first.
struct Pipeline : ::testing::Test {
    CommandDir dir;
    std::istringstream in;
    std::ostringstream out, err;
    std::unique_ptr<CommandContext> context;

    void SetUp() override {
        std::string aiken;
        // Four choices and B as every answer, so the right count of a filled sheet is the number
        // of its Bs.
        for (int i = 1; i <= 12; ++i)
            aiken += "Q" + std::to_string(i) + "?\nA. a\nB. b\nC. c\nD. d\nANSWER: B\n\n";
        dir.write("q.txt", aiken);
        ASSERT_EQ(dir.run({"import", "aiken", "q.txt"}).status, 0);
        context = std::make_unique<CommandContext>(CommandContext{in, out, err, *dir.files});
    }
    // Runs a shell command inside the test's folder, so bare file names work, and returns what it
    // printed. The exit status is not looked at; a failed command shows up in the checks on its
    // output or files.
    std::string run(const std::string& command) {
        // Longer lines arrive in several pieces and are joined again.
        std::array<char, 4096> buffer;
        std::string text;
        FILE* p = popen(("cd '" + dir.path.string() + "' && " + command).c_str(), "r");
        while (p && std::fgets(buffer.data(), buffer.size(), p)) text += buffer.data();
        if (p) pclose(p);
        return text;
    }
    // Sheet `n` (from 1) of SHEETS.pdf rendered, filled with `answers` ('-' none) for student `student`.
    std::string filled(int n, const std::string& answers, const std::string& student,
                       const std::string& name) {
        // Writes render.pgm, which the next call overwrites; the filled page is saved under
        // `name`.
        run("pdftoppm -gray -singlefile -r 150 -f " + std::to_string(n) + " -l " + std::to_string(n) +
            " SHEETS.pdf render");
        cv::Mat grey = cv::imread((dir.path / "render.pgm").string(), cv::IMREAD_GRAYSCALE);
        const Point o = frameOrigin(595.2756, 841.8898);
        // Two units meet here: the frame's origin is in points (72 to the inch), bubbles are in
        // millimetres from it. At 150 dpi, 72 points or 25.4 mm make 150 pixels, and the 1.8 mm
        // radius comes to 10.
        const double px = 150 / 25.4;
        for (std::size_t q = 0; q < answers.size(); ++q)
            if (answers[q] != '-') {
                // Position in the string is the question, the letter is the column: 'C' gives
                // choice 2.
                const Point c = bubbleCentre(static_cast<int>(q), answers[q] - 'A');
                cv::circle(grey,
                           cv::Point(static_cast<int>(o.x / 72 * 150 + c.x * px),
                                     static_cast<int>(o.y / 72 * 150 + c.y * px)),
                           static_cast<int>(1.8 * px), 20, cv::FILLED);
            }
        // One bubble per digit, the first digit in column 0.
        for (std::size_t d = 0; d < student.size(); ++d) {
            const Point c = digitBubble(static_cast<int>(d), student[d] - '0');
            cv::circle(grey,
                       cv::Point(static_cast<int>(o.x / 72 * 150 + c.x * px),
                                 static_cast<int>(o.y / 72 * 150 + c.y * px)),
                       static_cast<int>(1.8 * px), 20, cv::FILLED);
        }
        cv::imwrite((dir.path / name).string(), grey);
        return name;
    }
};

TEST_F(Pipeline, SheetLettersAreRealTextOnTheirBubbles) {
    SheetsOptions so;
    so.output = "SHEETS.pdf";
    ASSERT_EQ(runSheets(*context, so), 0) << err.str();
    // With -bbox each word comes with its box, and "-" sends the result to standard output. Only
    // real text is listed, so letters drawn as shapes would not be found.
    const std::string xml = run("pdftotext -bbox SHEETS.pdf -");
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([A-E])</word>");
    const Point o = frameOrigin(595.2756, 841.8898);
    int letters = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator(); ++it) {
        // The middle of the word's box, in points.
        const double x = (std::stod((*it)[1]) + std::stod((*it)[3])) / 2,
                     y = (std::stod((*it)[2]) + std::stod((*it)[4])) / 2;
        double best = 1e9;
        // Compares only with bubbles of the same letter, so an A printed on a B bubble is far from
        // all of them and fails.
        for (int q = 0; q < 12; ++q) {
            const Point c = bubbleCentre(q, (*it)[5].str()[0] - 'A');
            best = std::min(
                best, std::hypot(o.x + c.x * kPointsPerMm - x, o.y + c.y * kPointsPerMm - y) / kPointsPerMm);
        }
        EXPECT_LT(best, 0.5) << (*it)[0];
        ++letters;
    }
    // Twelve questions of four choices make 48, so a missing letter or a stray one elsewhere on
    // the sheet is noticed too.
    EXPECT_EQ(letters, 12 * 4);
}

TEST_F(Pipeline, ScannedSheetsGoToGradeOnlyOnceTheirFlagsAreSettled) {
    SheetsOptions so;
    so.output = "SHEETS.pdf";
    so.students = 3;
    ASSERT_EQ(runSheets(*context, so), 0) << err.str();
    // Sheet 1 clean; sheet 2 with two marks on question 3; sheet 1 again (scanned twice); a page of
    // nothing; a file that is no image.
    std::vector<std::string> scans = {filled(1, "BBBBBBBBBBBB", "123456", "one.png"),
                                      filled(2, "ABCDABCDABCD", "654321", "two.png"), "one.png"};
    // A readable image without a QR code, while notes.txt cannot be opened as an image at all: two
    // different reasons for a page to fail.
    cv::imwrite((dir.path / "white.png").string(), cv::Mat(400, 300, CV_8UC1, cv::Scalar(255)));
    dir.write("notes.txt", "not a scan\n");
    scans.push_back("white.png");
    scans.push_back("notes.txt");
    // The second sheet's question 3 gets a second mark.
    cv::Mat two = cv::imread((dir.path / "two.png").string(), cv::IMREAD_GRAYSCALE);
    const Point o = frameOrigin(595.2756, 841.8898);
    // Question 3, choice A. The sheet already has C there, the third letter of ABCD, so the row
    // now holds two marks.
    const Point c = bubbleCentre(2, 0);
    cv::circle(two,
               cv::Point(static_cast<int>(o.x / 72 * 150 + c.x * 150 / 25.4),
                         static_cast<int>(o.y / 72 * 150 + c.y * 150 / 25.4)),
               static_cast<int>(1.8 * 150 / 25.4), 20, cv::FILLED);
    // Saved under the same name before the scan, which therefore sees both marks.
    cv::imwrite((dir.path / "two.png").string(), two);

    ScanOptions sc;
    sc.scans = scans;
    sc.output = "RESPONSES.csv";
    sc.review = "REVIEW.pdf";
    // The two unreadable files make the status 1, yet the good pages are still written.
    EXPECT_EQ(runScan(*context, sc), 1) << err.str();
    const std::string responses = dir.read("RESPONSES.csv");
    // No versions were made, so the version is 0. After the file come page 1 and serial 1, then
    // empty flags.
    EXPECT_NE(responses.find("123456,0,B,B,B,B,B,B,B,B,B,B,B,B,one.png,1,1,\r\n"), std::string::npos)
        << responses;
    EXPECT_NE(responses.find("654321,0,A,B,MULTI,D,A,B,C,D,A,B,C,D,two.png,1,2,q3:MULTI\r\n"),
              std::string::npos)
        << responses;
    const std::string fails = dir.read("SCANFAIL.csv");
    // The white image is listed with its page number, the text file with none, as it has no pages.
    EXPECT_NE(fails.find("white.png,1,no QR code found"), std::string::npos) << fails;
    EXPECT_NE(fails.find("notes.txt,,\"no PDF, PNG, JPEG or TIFF file\""), std::string::npos) << fails;
    EXPECT_NE(err.str().find("scanned twice and is read once"), std::string::npos) << err.str();
    EXPECT_TRUE(dir.exists("REVIEW.pdf"));

    // grade refuses the flagged row, names it, and takes it with --accept-flags.
    CommandResult g = dir.run({"grade", "RESPONSES.csv"});
    EXPECT_EQ(g.status, 1);
    EXPECT_NE(g.err.find("RESPONSES.csv:3:"), std::string::npos) << g.err;
    EXPECT_NE(g.err.find("--accept-flags"), std::string::npos) << g.err;
    g = dir.run({"grade", "RESPONSES.csv", "--accept-flags"});
    EXPECT_EQ(g.status, 0) << g.err;
    // ABCD three times has B at questions 2, 6 and 10, so 3 of 12 are right; the doubly marked
    // question 3 earns nothing.
    EXPECT_NE(g.out.find("654321,0,3,12,"), std::string::npos) << g.out;

    // Settled by --fixes, then graded as usual.
    dir.write("FIXES.csv", "serial,question,answer\n2,3,c\n");
    // The fix names sheet 2, question 3 and a small c. The row must then hold a capital C and no
    // flag.
    ScanOptions fx;
    fx.fix = "RESPONSES.csv";
    fx.fixes = "FIXES.csv";
    EXPECT_EQ(runScan(*context, fx), 0) << err.str();
    EXPECT_NE(dir.read("RESPONSES.csv").find("654321,0,A,B,C,D,A,B,C,D,A,B,C,D,two.png,1,2,\r\n"),
              std::string::npos);
    g = dir.run({"grade", "RESPONSES.csv"});
    EXPECT_EQ(g.status, 0) << g.err;
    // With no flags left, grade takes the file without --accept-flags.
    EXPECT_NE(g.out.find("123456,0,12,12,"), std::string::npos) << g.out;
}

TEST_F(Pipeline, TypedFixesSettleWhatTheyAnswerAndLeaveTheRest) {
    dir.write(
        "R.csv",
        "student,version,1,2,file,page,serial,flags\r\n7,0,MULTI,DOUBT,a.png,1,4,q1:MULTI;q2:DOUBT\r\n");
    // One line per flag in the order of the row: "a" answers question 1, "?" leaves question 2 as
    // it is.
    std::istringstream typed("a\n?\n");
    // A context of its own, because the answers come from its input stream.
    CommandContext typing{typed, out, err, *dir.files};
    ScanOptions fx;
    fx.fix = "R.csv";
    // The status is 0 although one flag is left open.
    EXPECT_EQ(runScan(typing, fx), 0) << err.str();
    EXPECT_EQ(dir.read("R.csv"),
              "student,version,1,2,file,page,serial,flags\r\n7,0,A,DOUBT,a.png,1,4,q2:DOUBT\r\n");
}

}  // namespace
}  // namespace marvent::test
