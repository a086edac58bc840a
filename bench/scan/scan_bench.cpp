// Reading scanned answer sheets against the floor measured in the same run: the same PNG pages (filled
// sheets of 112 questions rendered at 200 dpi) decoded once. On one core, a page read is its decode, the
// code and marks found, the fit and every bubble measured and decided; then the batch on every core.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "commands/commands.h"
#include "scan/sheet_geometry.h"
#include "scanwork/page_batch.h"
#include "scanwork/sheets_run.h"
#include "scanwork/test_versions.h"
#include "tests/scan/sheet_filler.h"
#include "tests/support/temp_dir.h"

namespace marvent {
namespace {

using Clock = std::chrono::steady_clock;
// Also used as the number of students. The test has exactly as many questions as one sheet page
// holds, so each student should need one page.
constexpr int kPages = 40;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Keeps the shortest of three runs, the one least disturbed by other work on the machine. The body
// therefore runs three times and has to reset whatever it counts. The starting value only needs to
// exceed any real time.
template <typename F>
double best(F&& f) {
    double b = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        f();
        b = std::min(b, seconds(start));
    }
    return b;
}

// Sets the pages up through the real commands: import a quiz, make the answer sheets, render them
// with pdftoppm, fill them in and keep them as PNGs in memory. All three timings then work on
// those same bytes, so neither the disk nor the rendering is measured. pdftoppm has to be on the
// path.
int run() {
    namespace fs = std::filesystem;
    const fs::path dir = test::makeTempDir("marvent-scan-bench");
    auto files = openWorkingDirectory(dir.string());
    std::istringstream in;
    std::ostringstream out, err;
    CommandContext context{in, out, err, *files};
    std::string aiken;
    // Five choices for each question, matching the fives given to fillSheet and to the layout
    // below; the three must change together.
    for (int i = 1; i <= kSheetQuestionsPerPage; ++i)
        aiken += "Q" + std::to_string(i) + "?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n\n";
    std::ofstream(dir / "q.txt") << aiken;
    const char* import[] = {"marvent", "import", "aiken", "q.txt"};
    if (runCommand(4, import, context) != 0) return 1;
    SheetsOptions so;
    so.students = kPages;
    if (runSheets(context, so) != 0) return 1;
    // The resolution of 200 is repeated in the calls to fillSheet and readPages, which have to
    // agree with the rendered images. The quotes keep a directory name with spaces in one piece.
    const std::string render =
        "pdftoppm -gray -r 200 '" + (dir / "SHEETS.pdf").string() + "' '" + (dir / "p").string() + "'";
    if (std::system(render.c_str()) != 0) return 1;

    std::vector<std::vector<unsigned char>> pngs;
    // A fixed seed gives the same random sequence on every run.
    std::mt19937_64 random(5);
    for (const auto& entry : fs::directory_iterator(dir)) {
        // The directory also holds the question text, the quiz and the PDF; only the rendered
        // pages are wanted.
        if (entry.path().extension() != ".pgm") continue;
        cv::Mat grey = cv::imread(entry.path().string(), cv::IMREAD_GRAYSCALE);
        test::fillSheet(grey, 200, 595.2756, 841.8898, std::vector<int>(kSheetQuestionsPerPage, 5),
                        kDefaultDigits, "123456", random);
        pngs.emplace_back();
        cv::imencode(".png", grey, pngs.back());
    }
    Diagnostics d(err);
    ExitStatus status = ExitStatus::Done;
    auto t = readTestVersions(context, d, "QUIZ.DAT", "", status);
    // Answers five choices per question whatever the sheet's id, so looking up a test version adds
    // nothing to the timings.
    const PageLayout layout = [&](const SheetId&, std::string&) -> std::optional<std::vector<int>> {
        return std::vector<int>(kSheetQuestionsPerPage, 5);
    };
    const double floor = best([&] {
        for (const auto& png : pngs) cv::imdecode(png, cv::IMREAD_GRAYSCALE);
    });
    int read = 0;
    const double one = best([&] {
        // Without this reset the three rounds would add up, 40 pages counting as 120, and the
        // final comparison would fail.
        read = 0;
        for (const auto& png : pngs) {
            const cv::Mat grey = cv::imdecode(png, cv::IMREAD_GRAYSCALE);
            // Adds 1 for a page with no reason for refusal and 0 otherwise.
            read += decidePage(grey, readPage(grey, layout)).refused.empty();
        }
    });
    // hardware_concurrency may return 0 when the number is not known; at least one reader is
    // needed.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const double all = best([&] {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < pngs.size(); ++i) names.push_back(std::to_string(i));
        // Stands in for reading a file: the name is an index in decimal, so "7" copies the bytes
        // of pngs[7]. The vector is not changed while the readers run.
        const ReadScanFile readFile = [&](const std::string& name, std::string& bytes, std::string&) {
            const auto& png = pngs[std::stoul(name)];
            bytes.assign(png.begin(), png.end());
            return true;
        };
        readPages(names, readFile, 200, cores, layout);
    });
    // With 40 pages, a floor of 0.5 s and a scan of 1 s print as 80 and 40 pages/s, and the scan
    // as 2.00 x the floor's time.
    const double n = static_cast<double>(pngs.size());
    std::printf("pages: %zu filled sheets of %d questions, 200 dpi grey PNG, %d read\n", pngs.size(),
                kSheetQuestionsPerPage, read);
    std::printf("floor (PNG decode, one core):   %7.1f pages/s\n", n / floor);
    std::printf("scan, one core:                 %7.1f pages/s  (%.2f x the floor's time)\n", n / one,
                one / floor);
    std::printf("scan, %2d readers:               %7.1f pages/s\n", cores, n / all);
    // With an error code, a failed removal does not throw, and the result still decides the exit
    // status.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return read == static_cast<int>(pngs.size()) ? 0 : 1;
}

}  // namespace
}  // namespace marvent

int main() {
    return marvent::run();
}
