// Sessions of the print run into real destinations: the form feed that puts the key on a sheet of its own
// in a file or a command, a command that fails reported before the paper prompt, and a PDF with a page per
// printed page that appears whole when the run ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/fatal_error.h"
#include "platform/printer_destination.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/print_session.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

// The printout of one whole run as `destination` receives it, and what the captured stream saw.
struct Delivered {
    PrintRun run;
    std::vector<std::size_t> sheets;
};

Delivered printInto(const std::string& destinationName, int questions) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(questions)));
    PrinterDestination destination(destinationName);
    s.printer.copyTo = &destination;
    Delivered d;
    choosePrint(s).line("ALGEBRA");
    s.then([&](Session& s) { d.run.test = s.printer.bytes; });
    s.key(Key::character(' '));
    s.then([&](Session& s) {
        d.run.key = s.printer.bytes.substr(d.run.test.size());
        d.run.backInMenu = showsMainMenu(s);
        d.sheets = s.printer.sheets;
    });
    d.run.status = s.run();
    return d;
}

class PrintDestinations : public ::testing::Test {
  protected:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);  // as the program does: a command that stops reading is a write error
        dir = makeTempDir("marvent-print");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

// In a file or a command the key follows the test after one form feed, also when the test ends with the
// page that holds only a heading (a multiple of six questions).
TEST_F(PrintDestinations, AFileOrACommandGetsTheKeyAfterOneFormFeed) {
    for (int questions : {1, 6}) {
        const fs::path file = dir / "out.txt", piped = dir / "piped.txt";
        const Delivered toFile = printInto(file.string(), questions);
        ASSERT_TRUE(toFile.run.backInMenu) << questions;
        EXPECT_EQ(contents(file), toFile.run.test + "\f" + toFile.run.key) << questions;
        EXPECT_EQ(toFile.sheets, std::vector<std::size_t>{toFile.run.test.size()});
        EXPECT_TRUE(toFile.run.key.starts_with("QUESTION    ANSWER"));

        const Delivered toCommand = printInto("|cat > '" + piped.string() + "'", questions);
        ASSERT_TRUE(toCommand.run.backInMenu) << questions;
        EXPECT_EQ(contents(piped), contents(file)) << questions;
    }
    // F10 at the paper prompt: the test alone, no form feed behind it.
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(2)));
    PrinterDestination destination((dir / "f10.txt").string());
    s.printer.copyTo = &destination;
    choosePrint(s).line("ALGEBRA").key(kF10);
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(contents(dir / "f10.txt"), s.printer.bytes);
    EXPECT_EQ(s.printer.bytes.find('\f'), std::string::npos);
}

// A command that is missing or fails is reported as the printer's failure before the paper prompt, which
// never tells the user that the printer has finished.
TEST_F(PrintDestinations, AFailingCommandIsReportedBeforeThePaperPrompt) {
    struct Case {
        std::string command, report;
    } cases[] = {
        {"|no-such-command-here", "Device unavailable in module MARVENT  at address "},
        {"|false", "Device fault in module MARVENT  at address "},
    };
    for (const Case& c : cases) {
        Session s;
        const std::string file = quizFile(numberedQuestions(3));
        s.writeFile("QUIZ.DAT", file);
        PrinterDestination destination(c.command);
        s.printer.copyTo = &destination;
        bool prompted = false;
        s.display.onPresent = [&](const Screen&) { prompted = prompted || showsPaperPrompt(s); };
        choosePrint(s).line("ALGEBRA").key(Key::character(' '));
        EXPECT_EQ(s.run(), exitCode(ProgramExit::Fatal)) << c.command;
        EXPECT_FALSE(prompted) << c.command;
        EXPECT_FALSE(showsPaperPrompt(s)) << c.command << s.dump();
        EXPECT_TRUE(s.program().console.lastReport.starts_with(c.report))
            << c.command << ": " << s.program().console.lastReport;
        EXPECT_EQ(s.printer.sheets.size(), 0u) << "the key was not begun: " << c.command;
        EXPECT_EQ(s.readFile("QUIZ.DAT"), file);
    }
}

// A PDF destination: a page per printed page, the key on a page of its own, the text searchable; the
// document appears only when the run ends, and the same run gives the same bytes.
TEST_F(PrintDestinations, APdfHasAPagePerPrintedPageAndAppearsWhole) {
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    const fs::path pdf = dir / "test.pdf";
    std::string first;
    for (int round = 0; round < 2; ++round) {
        Session s;
        s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(13)));
        PrinterDestination destination(pdf.string());
        s.printer.copyTo = &destination;
        choosePrint(s).line("ALGEBRA");
        // At the paper prompt: no half document, the one before if any.
        s.then([&](Session&) {
            if (round == 0)
                EXPECT_FALSE(fs::exists(pdf));
            else
                EXPECT_EQ(contents(pdf), first);
        });
        s.key(Key::character(' '));
        s.then([&](Session& s) { EXPECT_TRUE(showsMainMenu(s)) << s.dump(); });
        EXPECT_EQ(s.run(), Session::kWaiting);
        if (round == 0)
            first = contents(pdf);
        else
            EXPECT_EQ(contents(pdf), first) << "the same bytes again";
    }
    unsetenv("SOURCE_DATE_EPOCH");
    // The test alone in test.pdf, the key in test-KEY.pdf beside it, headed as a key.
    const fs::path keyPdf = dir / "test-KEY.pdf";
    EXPECT_EQ(pdfPageCount(pdf.string()), 3);
    EXPECT_EQ(pdfPageCount(keyPdf.string()), 1);
    EXPECT_NE(pdfInfo(pdf.string()).find("Title:           ALGEBRA\n"), std::string::npos);
    EXPECT_NE(pdfInfo(keyPdf.string()).find("Title:           ALGEBRA, KEY\n"), std::string::npos);
    EXPECT_NE(pdfPageText(pdf.string(), 1).find("CIRCLE THE CORRECT ANSWER      ALGEBRA"), std::string::npos);
    EXPECT_NE(pdfPageText(pdf.string(), 3).find("Q13 LINE 8"), std::string::npos);
    EXPECT_EQ(pdfPageText(pdf.string(), 3).find("QUESTION"), std::string::npos);
    const std::string key = pdfPageText(keyPdf.string(), 1);
    EXPECT_TRUE(key.starts_with("ANSWER KEY\nALGEBRA\nDATE 2023-11-14\n\nQUESTION")) << key;
    EXPECT_NE(key.find("13"), std::string::npos) << key;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"test-KEY.pdf", "test.pdf"}))
        << "nothing else left beside them";
}

// F10 in the middle of the test leaves the pages printed so far as a complete PDF.
TEST_F(PrintDestinations, F10WhilePrintingLeavesTheFirstPagesAsACompletePdf) {
    const fs::path pdf = dir / "test.pdf";
    Session s;
    s.writeFile("QUIZ.DAT", quizFile(numberedQuestions(20)));
    PrinterDestination destination(pdf.string());
    s.printer.copyTo = &destination;
    choosePrint(s).type("ALGEBRA");
    s.then([](Session& s) { s.program().console.traps().requestAttention(); });
    s.key(kEnter).busy(kF10, 120);
    EXPECT_EQ(s.run(), 0);
    ASSERT_FALSE(s.printer.pageEnds.empty()) << "F10 came after the first page";
    ASSERT_LT(s.printer.pageEnds.size(), 3u) << "F10 came before the end of the test";
    EXPECT_EQ(pdfPageCount(pdf.string()), static_cast<int>(s.printer.pageEnds.size()) + 1);
    EXPECT_NE(pdfPageText(pdf.string(), 1).find("Q6 LINE 8"), std::string::npos);
}

}  // namespace
}  // namespace marvent::test
