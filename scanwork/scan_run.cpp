/*
 * Runs a scan batch from the options to the written files, or hands over to settleFlags when a
 * responses file is to be fixed. Options, test versions, roster and scan files are all loaded
 * before any page is read, so a bad input ends the run early. readPages then turns the files into
 * page results, asking the layout lambda how many bubbles each row of a page has, and joinSheets
 * makes sheets of them. The outputs are prepared from both, the pages supplying the refusals and
 * the sheets the responses.
 */
#include "scanwork/scan_run.h"

#include <thread>

#include "commands/input_file.h"
#include "commands/output_file.h"
#include "commands/pdf_settings.h"
#include "formats/csv.h"
#include "quiz/choices.h"
#include "scan/sheet_geometry.h"
#include "scanwork/page_batch.h"
#include "scanwork/review_pdf.h"
#include "scanwork/scan_fixes.h"
#include "scanwork/test_versions.h"

namespace marvent {

namespace {

// CLASS.csv: number,name; every fault told.
bool readRoster(CommandContext& context, Diagnostics& d, const std::string& path,
                std::map<std::string, std::string>& roster, ExitStatus& status) {
    auto bytes = readInputFile(context, d, path, status);
    if (!bytes) return false;
    std::vector<CsvFault> faults;
    const std::vector<CsvRow> rows = readCsv(*bytes, detectSeparator(*bytes), faults);
    // Both stay -1 until the header names them, so an empty file is refused with the same message
    // as a wrong header.
    int number = -1, name = -1;
    if (!rows.empty())
        for (std::size_t i = 0; i < rows[0].fields.size(); ++i) {
            if (rows[0].fields[i].text == "number") number = static_cast<int>(i);
            if (rows[0].fields[i].text == "name") name = static_cast<int>(i);
        }
    if (number < 0 || name < 0) faults.push_back({1, 1, "the header must name the columns number and name"});
    for (std::size_t r = 1; faults.empty() && r < rows.size(); ++r) {
        const auto& f = rows[r].fields;
        // The row must reach the further of the two columns; with number in column 0 and name in
        // column 2 it needs at least three fields.
        if (static_cast<int>(f.size()) <= std::max(number, name)) {
            faults.push_back({rows[r].line, 1, "the row has no number or no name"});
            continue;
        }
        // emplace does not overwrite, so a repeated number is noticed here instead of silently
        // replacing the first name.
        if (!roster.emplace(f[static_cast<std::size_t>(number)].text, f[static_cast<std::size_t>(name)].text)
                 .second)
            faults.push_back({rows[r].line, f[static_cast<std::size_t>(number)].column,
                              "the number is on the roster twice"});
    }
    for (const CsvFault& f : faults) d.error(InputLocation{path, f.line, f.column}, f.message);
    if (!faults.empty()) status = ExitStatus::InputFault;
    return faults.empty();
}

// Puts `name` in the directory of `output`: "out/RESPONSES.csv" gives "out/SCANFAIL.csv", and a
// path without a slash gives the bare name.
std::string besideOutput(const std::string& output, const std::string& name) {
    const std::size_t slash = output.rfind('/');
    return slash == std::string::npos ? name : output.substr(0, slash + 1) + name;
}

// Without refused pages this is the header alone. A page number of 0 stands for no particular page
// and leaves the cell empty.
std::string scanFailCsv(const std::vector<PageResult>& pages) {
    std::string out = csvRow({"file", "page", "reason"});
    for (const PageResult& p : pages)
        if (!p.refused.empty()) out += csvRow({p.file, p.page ? std::to_string(p.page) : "", p.refused});
    return out;
}

}  // namespace

int runScan(CommandContext& context, const ScanOptions& o) {
    if (!o.fix.empty()) return settleFlags(context, o);
    Diagnostics d(context.err);
    if (o.scans.empty()) {
        d.error("scan: no scans given; see marvent scan --help");
        return exitCode(ExitStatus::Usage);
    }
    if (!o.fixes.empty()) {
        d.error("scan: --fixes goes with --fix RESPONSES.csv");
        return exitCode(ExitStatus::Usage);
    }
    PdfInfo info;
    // The paper and date are needed only for the review, but they are settled here so that a bad
    // setting ends the run before the scans are read.
    if (!o.review.empty() && !pdfPaperAndDate(context, d, "MARVENT scan review", info))
        return exitCode(ExitStatus::Usage);
    ExitStatus status = ExitStatus::Done;
    auto t = readTestVersions(context, d, o.file, o.keys, status);
    if (!t) return exitCode(status);
    std::map<std::string, std::string> roster;
    if (!o.roster.empty() && !readRoster(context, d, o.roster, roster, status)) return exitCode(status);
    const int questions = static_cast<int>(t->quiz.questions.size());

    // Every scan read whole first: a file that cannot be used stops the batch before anything is written.
    std::vector<ScanFile> files;
    for (const std::string& name : o.scans) {
        ExitStatus s = ExitStatus::Done;
        auto bytes = readInputFile(context, d, name, s);
        if (!bytes) {
            // The loop goes on after a failure so that each unusable file is reported.
            // FileUnusable takes precedence over other statuses; otherwise the first failure
            // decides the exit code.
            if (s == ExitStatus::FileUnusable || status == ExitStatus::Done) status = s;
            continue;
        }
        files.push_back({name, std::move(*bytes)});
    }
    if (status != ExitStatus::Done) return exitCode(status);

    // Per version, the number of bubbles at each position of the sheet. This has to follow the
    // same rule as choiceCounts in sheets_run.cpp, or pages would be read with other bubbles than
    // were printed.
    std::map<int, std::vector<int>> choices;
    for (const auto& [version, order] : t->orders) {
        std::vector<int>& counts = choices[version];
        for (std::size_t i = 0; i < order.questions.size(); ++i) {
            int n = static_cast<int>(order.choices[i].size());
            // The order lists no choices for this position, so they are counted in the question
            // itself, with 5 when none are recognised. Question numbers in the order start at 1,
            // hence the subtraction.
            if (n == 0) {
                auto r =
                    recogniseChoices(t->quiz.questions[static_cast<std::size_t>(order.questions[i] - 1)]);
                n = r ? static_cast<int>(r->choices.size()) : 5;
            }
            // A row has two to five bubbles: a question with 7 choices counts as 5, one with a
            // single choice as 2.
            counts.push_back(std::clamp(n, 2, 5));
        }
    }
    // Gives the bubble counts of the rows on one page, or no value and the reason in `why` when
    // the sheet does not belong to this test. It looks things up with find() and at(), which
    // insert nothing; keep it free of changes to the captured maps, since readPages is given a
    // number of jobs to work with.
    const PageLayout layout = [&](const SheetId& id, std::string& why) -> std::optional<std::vector<int>> {
        auto hash = t->hashes.find(id.version);
        if (hash == t->hashes.end()) {
            why = "a sheet of version " + std::to_string(id.version) + ", which " +
                  (o.keys.empty() ? "needs --keys" : "the keys do not have");
            return std::nullopt;
        }
        if (hash->second != id.test || id.questions != questions) {
            why = "a sheet of another test (test " + id.test + ", not " + hash->second + ")";
            return std::nullopt;
        }
        const auto& all = choices.at(id.version);
        const auto first = all.begin() + (firstQuestionOnPage(id.page) - 1);
        return std::vector<int>(first, first + questionsOnPage(questions, id.page));
    };
    // hardware_concurrency() may return 0 when the count is unknown, so at least one job is asked
    // for.
    const int jobs = o.jobs ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // `pages` must outlive `rows`, whose review entries point at the flagged items inside it.
    const std::vector<PageResult> pages = readPages(std::move(files), o.dpi, jobs, layout);

    BatchNotes notes;
    const std::vector<SheetRow> rows = joinSheets(pages, roster, notes);
    std::string review;
    if (!o.review.empty()) {
        std::string error;
        // Drawn into memory ahead of the writes below, so a review that cannot be made leaves no
        // responses file behind it.
        if (!reviewPdf(info, rows, pages, review, error)) {
            d.error("scan: " + o.review + ": " + error);
            return exitCode(ExitStatus::FileUnusable);
        }
    }
    // Written in this order, stopping at the first failure: if SCANFAIL.csv cannot be written, the
    // responses are already there and the review is not attempted.
    if ((status = writeOutputFile(context, d, o.output, responsesCsv(rows, questions))) != ExitStatus::Done ||
        (status = writeOutputFile(context, d, besideOutput(o.output, "SCANFAIL.csv"), scanFailCsv(pages))) !=
            ExitStatus::Done ||
        (!o.review.empty() && (status = writeOutputFile(context, d, o.review, review)) != ExitStatus::Done))
        return exitCode(status);

    int read = 0, refused = 0, flagged = 0;
    for (const PageResult& p : pages) {
        if (!p.refused.empty()) {
            ++refused;
            d.note("scan: not read: " + p.file + (p.page ? " page " + std::to_string(p.page) : "") + ": " +
                   p.refused);
        } else {
            ++read;
        }
    }
    for (const SheetRow& r : rows) flagged += static_cast<int>(r.flags.size());
    for (const auto& list : {notes.twice, notes.clashes, notes.missing})
        for (const std::string& n : list) d.note("scan: " + n);
    d.note("scan: " + std::to_string(read) + " of " + std::to_string(read + refused) + " pages read into " +
           std::to_string(rows.size()) + " sheets, " + std::to_string(flagged) + " flags to settle" +
           (refused ? "; the pages not read are in SCANFAIL.csv" : ""));
    // Refused pages make the exit code InputFault even though all the outputs were written, so a
    // calling script can tell an incomplete batch from a full one.
    return exitCode(refused ? ExitStatus::InputFault : ExitStatus::Done);
}

}  // namespace marvent
