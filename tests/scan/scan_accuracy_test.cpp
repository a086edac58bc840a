// The scan command against pages of known answers: sheets printed by the sheets command, rendered by
// pdftoppm, filled by a seeded hand and degraded as scanners, copiers and phones degrade them, then
// read back and compared with the truth, per kind of degradation. MARVENT_SCAN_QUESTIONS sets the
// sample (the tests' default is small; bench/scan_accuracy.sh runs 100,000 questions).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <thread>

#include "formats/csv.h"
#include "scan/sheet_geometry.h"
#include "scanwork/scan_run.h"
#include "scanwork/sheets_run.h"
#include "scanwork/test_versions.h"
#include "tests/scan/degrade.h"
#include "tests/scan/sheet_filler.h"
#include "tests/support/command_dir.h"

#ifndef MARVENT_SCAN_SAMPLE
// A build may define its own default; the environment variable overrides either.
#define MARVENT_SCAN_SAMPLE 2000
#endif

namespace marvent::test {
namespace {

// Counts for one kind of degradation, or sums over several. A refused page adds to `pages` and
// `refused` but to no question count. `wrong` leaves out flagged answers, which a person would
// still look at.
struct Tally {
    long questions = 0, wrong = 0, flagged = 0, clear = 0, clearFlagged = 0, light = 0, lightWrong = 0;
    long pages = 0, refused = 0, badIdentity = 0;
};

std::string aikenQuiz(int questions) {
    std::string text;
    for (int i = 1; i <= questions; ++i) {
        // Mixes rows of three, four and five choices. Seven is tested first, so question 35 gets 3
        // choices, while 5 gets 4 and 1 gets 5. Choice A exists in every case, so the fixed answer
        // is always valid.
        const int n = i % 7 == 0 ? 3 : (i % 5 == 0 ? 4 : 5);
        text += "Question " + std::to_string(i) + "?\n";
        for (int c = 0; c < n; ++c) text += std::string(1, static_cast<char>('A' + c)) + ". choice\n";
        text += "ANSWER: A\n\n";
    }
    return text;
}

long sampleSize() {
    const char* v = std::getenv("MARVENT_SCAN_QUESTIONS");
    return v ? std::atol(v) : MARVENT_SCAN_SAMPLE;
}

TEST(ScanAccuracy, SeededSheetsReadBackUnderEveryDegradation) {
    CommandDir dir;
    // The quiz fills exactly one page, so each student has one sheet and sheet `i` is page i + 1
    // of the PDF. The rendering and the serial lookup below both rely on this.
    const int perSheet = kSheetQuestionsPerPage;
    dir.write("q.txt", aikenQuiz(perSheet));
    ASSERT_EQ(dir.run({"import", "aiken", "q.txt"}).status, 0);
    ASSERT_EQ(dir.run({"versions", "3", "--seed", "7", "--shuffle-choices"}).status, 0);
    // Rounded up to whole sheets, so the sample is never smaller than asked.
    const int sheets = static_cast<int>((sampleSize() + perSheet - 1) / perSheet);

    std::istringstream in;
    std::ostringstream out, err;
    // The sheets and scan commands run in this process on one context, so their messages gather in
    // `err` and can be shown when a check fails.
    CommandContext context{in, out, err, *dir.files};
    SheetsOptions so;
    so.keys = "KEYS.CSV";
    so.students = sheets;
    so.output = "SHEETS.pdf";
    ASSERT_EQ(runSheets(context, so), 0) << err.str();
    Diagnostics d(err);
    ExitStatus status = ExitStatus::Done;
    auto t = readTestVersions(context, d, "QUIZ.DAT", "KEYS.CSV", status);
    ASSERT_TRUE(t);
    std::vector<int> versions;
    // Sheet `i` is taken to carry version i modulo the number of versions. The same rule picks the
    // choices to fill and the version expected back, so it must match how the sheets were dealt.
    for (const auto& [v, order] : t->orders) versions.push_back(v);

    const double widthPt = 595.2756, heightPt = 841.8898;  // the tests' paper is A4
    // Sized before the threads start: each writes only the elements of its own sheets, so the
    // vectors never reallocate and need no lock.
    std::vector<PageTruth> truth(static_cast<std::size_t>(sheets));
    std::vector<std::string> files(static_cast<std::size_t>(sheets));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> makers;
    // hardware_concurrency may return 0 when the number is unknown; at least one thread must run.
    for (unsigned j = 0; j < std::max(1u, std::thread::hardware_concurrency()); ++j)
        makers.emplace_back([&] {
            // The atomic counter hands each sheet to one thread, and a failure anywhere stops the
            // others before their next sheet.
            for (int i; (i = next++) < sheets && !failed;) {
                try {
                    const Degradation& kind =
                        degradations()[static_cast<std::size_t>(i) % degradations().size()];
                    const std::string stem = "sheet-" + std::to_string(i + 1);
                    const std::string render = (dir.path / stem).string();
                    // With -singlefile the output name gets no page number, so it is exactly the
                    // name read back below. The resolution must be the kind's own, as filling and
                    // degrading both measure by it.
                    const std::string cmd = "pdftoppm -gray -singlefile -r " + std::to_string(kind.dpi) +
                                            " -f " + std::to_string(i + 1) + " -l " + std::to_string(i + 1) +
                                            " '" + (dir.path / "SHEETS.pdf").string() + "' '" + render +
                                            "-render'";
                    if (std::system(cmd.c_str()) != 0) throw std::runtime_error(cmd);
                    cv::Mat grey = cv::imread(render + "-render.pgm", cv::IMREAD_GRAYSCALE);
                    std::filesystem::remove(render + "-render.pgm");
                    // The seed depends on the sheet's index alone (17 for the first, 1000020 for
                    // the second), so the pages do not depend on which thread made them.
                    std::mt19937_64 random(1000003ull * static_cast<unsigned>(i) + 17);
                    const VersionOrder& order =
                        t->orders.at(versions[static_cast<std::size_t>(i) % versions.size()]);
                    const std::vector<int> choices = choiceCounts(t->quiz, order);
                    char number[16];
                    // Leading zeros are kept, as every digit has its own column: 42 becomes
                    // 000042.
                    std::snprintf(number, sizeof number, "%06u", static_cast<unsigned>(random() % 1000000));
                    // Filling comes before degrading and draws from the same generator, so a
                    // change in the number of draws here also changes the damage done to the page.
                    truth[static_cast<std::size_t>(i)] =
                        fillSheet(grey, kind.dpi, widthPt, heightPt, choices, kDefaultDigits, number, random);
                    files[static_cast<std::size_t>(i)] =
                        (dir.path / writeScan(kind, grey, dir.path, stem, random)).string();
                } catch (const std::exception& e) {
                    // An exception that left the thread's function would end the whole program, so
                    // it is recorded as a test failure here.
                    ADD_FAILURE() << e.what();
                    failed = true;
                }
            }
        });
    // All threads are joined before the assertion, which may return: destroying a thread still
    // joinable would end the program.
    for (auto& m : makers) m.join();
    ASSERT_FALSE(failed);

    // Copied before the scan runs, so its responses and review files are not among them.
    if (const char* keep = std::getenv("MARVENT_SCAN_KEEP")) {  // the scans kept, to look at
        std::filesystem::create_directories(keep);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            std::filesystem::copy(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                  std::filesystem::copy_options::overwrite_existing);
    }
    ScanOptions sc;
    sc.scans = files;
    sc.keys = "KEYS.CSV";
    sc.output = "RESPONSES.csv";
    sc.review = "REVIEW.pdf";
    const int scanned = runScan(context, sc);  // 1 when a page was not read, checked below

    std::vector<CsvFault> faults;
    const std::string responses = dir.read("RESPONSES.csv");
    const std::vector<CsvRow> rows = readCsv(responses, ',', faults);
    ASSERT_FALSE(rows.empty());
    // Columns are found by heading, so the test does not depend on their order.
    std::map<std::string, int> column;
    for (std::size_t c = 0; c < rows[0].fields.size(); ++c)
        column[rows[0].fields[c].text] = static_cast<int>(c);
    std::map<std::string, Tally> tally;
    // Keyed by the serial, the sheet's number from 1. The pointers stay valid because `rows` is
    // not changed after this. Row 0 is the heading.
    std::map<int, const CsvRow*> bySerial;
    for (std::size_t r = 1; r < rows.size(); ++r)
        bySerial[std::stoi(rows[r].fields[static_cast<std::size_t>(column["serial"])].text)] = &rows[r];
    for (int i = 0; i < sheets; ++i) {
        const std::string& kind = degradations()[static_cast<std::size_t>(i) % degradations().size()].name;
        Tally& k = tally[kind];
        ++k.pages;
        auto row = bySerial.find(i + 1);
        // No row for a serial means the page was not read; its answers are not compared.
        if (row == bySerial.end()) {
            ++k.refused;
            continue;
        }
        auto cell = [&](const std::string& name) {
            return row->second->fields[static_cast<std::size_t>(column[name])].text;
        };
        const int version = versions[static_cast<std::size_t>(i) % versions.size()];
        const bool studentFlagged = cell("flags").find("student:") != std::string::npos;
        if (std::getenv("MARVENT_SCAN_VERBOSE") &&
            cell("student") != truth[static_cast<std::size_t>(i)].student)
            std::printf("student: sheet %d read '%s' meant '%s' flags %s\n", i + 1, cell("student").c_str(),
                        truth[static_cast<std::size_t>(i)].student.c_str(), cell("flags").c_str());
        // A wrong version always counts, a wrong student number only when the row does not flag
        // it.
        if (cell("version") != std::to_string(version) ||
            (!studentFlagged && cell("student") != truth[static_cast<std::size_t>(i)].student))
            ++k.badIdentity;
        for (int q = 0; q < perSheet; ++q) {
            const QuestionTruth& qt =
                truth[static_cast<std::size_t>(i)].questions[static_cast<std::size_t>(q)];
            const std::string read = cell(std::to_string(q + 1));
            const bool flagged = read == "DOUBT" || read == "MULTI";
            ++k.questions;
            k.flagged += flagged;
            if (qt.clear()) {
                ++k.clear;
                k.clearFlagged += flagged;
            }
            // Only a wrong answer given without a flag counts, since that one would be graded
            // unnoticed.
            const bool wrong = !flagged && read != expectedAnswer(qt);
            k.wrong += wrong;
            if (qt.kind == QuestionTruth::LightPencil) {
                ++k.light;
                k.lightWrong += wrong;
            }
            if (wrong && std::getenv("MARVENT_SCAN_VERBOSE"))
                std::printf("wrong: %s sheet %d q%d kind %d read '%s' meant '%s'\n", kind.c_str(), i + 1,
                            q + 1, qt.kind, read.c_str(), expectedAnswer(qt).c_str());
        }
    }

    Tally clean, degraded;
    std::printf("%-15s %6s %7s %9s %6s %8s %8s %6s %6s %6s\n", "kind", "pages", "refused", "questions",
                "wrong", "flagged", "clear-fl", "light", "l-wrong", "ids");
    for (const auto& [kind, k] : tally) {
        std::printf("%-15s %6ld %7ld %9ld %6ld %8ld %8ld %6ld %6ld %6ld\n", kind.c_str(), k.pages, k.refused,
                    k.questions, k.wrong, k.flagged, k.clearFlagged, k.light, k.lightWrong, k.badIdentity);
        // The three clean kinds share the name's start and are summed apart, as their limit is
        // stricter.
        Tally& sum = kind.rfind("clean", 0) == 0 ? clean : degraded;
        sum.questions += k.questions, sum.wrong += k.wrong, sum.clear += k.clear,
            sum.clearFlagged += k.clearFlagged;
        sum.lightWrong += k.lightWrong, sum.refused += k.refused, sum.badIdentity += k.badIdentity;
    }
    // Written as products, so small samples need no division: at most 1 wrong in 10,000 clean
    // answers, then 1 in 1,000 degraded. With 500 clean answers a single wrong one fails.
    EXPECT_LE(clean.wrong * 10000, clean.questions);
    EXPECT_LE(degraded.wrong * 1000, degraded.questions);
    // At most 1 in 100 clear answers may be flagged, or the flags would cost more checking than
    // they save.
    EXPECT_LE((clean.clearFlagged + degraded.clearFlagged) * 100, clean.clear + degraded.clear);
    EXPECT_EQ(clean.lightWrong + degraded.lightWrong, 0);
    EXPECT_EQ(clean.badIdentity + degraded.badIdentity, 0);
    // A phone photo may be refused (and is listed); every other page must be read.
    EXPECT_EQ(clean.refused + degraded.refused - tally["phone"].refused, 0) << dir.read("SCANFAIL.csv");
    // The sum is the condition: status 1 is expected if at least one page was refused, otherwise
    // 0.
    EXPECT_EQ(scanned, clean.refused + degraded.refused ? 1 : 0) << err.str();
}

}  // namespace
}  // namespace marvent::test
