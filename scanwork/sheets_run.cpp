/*
 * Prints answer sheets for a test into one PDF. The chosen versions are checked against the test,
 * the bubble counts of each are worked out once, and each sheet is then drawn page by page with an
 * identity that the scan side later reads back. The document is built in memory and written only
 * after the last page, so a drawing error leaves no output file.
 */
#include "scanwork/sheets_run.h"

#include <charconv>

#include "commands/output_file.h"
#include "commands/pdf_settings.h"
#include "quiz/choices.h"
#include "scan/sheet_geometry.h"
#include "scan/sheet_pdf.h"
#include "scanwork/test_versions.h"

namespace marvent {

namespace {

// The versions of --versions: "all", or numbers joined by commas, each one of `known`.
bool chooseVersions(Diagnostics& d, const std::string& text, const TestVersions& t,
                    std::vector<int>& chosen) {
    // Numbers are kept as typed, in their order and with repeats: "2,1,2" chooses three entries,
    // which also sets how the versions are dealt out later.
    if (text == "all") {
        for (const auto& [version, order] : t.orders) chosen.push_back(version);
        return true;
    }
    std::size_t at = 0;
    bool good = true;
    // The comparison includes the end of the text, so an empty text or a trailing comma yields an
    // empty word and is refused: "1," fails like "1,,3".
    while (at <= text.size()) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        const std::string word = text.substr(at, comma - at);
        int v = -1;
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        // The whole word must be a number: "2x" stops short of its end, and a number too large for
        // int sets ec. Checking goes on after a bad word so that the others are reported too.
        if (word.empty() || ec != std::errc() || p != word.data() + word.size()) {
            d.error("sheets: --versions: '" + printable(word) + "' is no version number");
            good = false;
        } else if (!t.orders.count(v)) {
            d.error("sheets: --versions: there is no version " + word +
                    (t.keys.empty() ? " without --keys (only 0, the file's order)" : " in the keys"));
            good = false;
        } else {
            chosen.push_back(v);
        }
        at = comma + 1;
    }
    return good;
}

// The bubbles of each position of `order`: as many as the question has choices (5 when none are found).
std::vector<int> choiceCounts(const Quiz& quiz, const VersionOrder& order) {
    std::vector<int> counts;
    for (std::size_t i = 0; i < order.questions.size(); ++i) {
        int n = static_cast<int>(order.choices[i].size());
        if (n == 0) {
            // Used when the order lists no choices for this position. Question numbers in the
            // order start at 1, the vector at 0.
            auto r = recogniseChoices(quiz.questions[static_cast<std::size_t>(order.questions[i] - 1)]);
            n = r ? static_cast<int>(r->choices.size()) : 5;
        }
        // Kept between 2 and 5. runScan repeats this rule for reading, so the two must change
        // together.
        counts.push_back(n < 2 ? 2 : (n > 5 ? 5 : n));
    }
    return counts;
}

}  // namespace

int runSheets(CommandContext& context, const SheetsOptions& o) {
    Diagnostics d(context.err);
    if (o.subject.size() > 255) {
        d.error("sheets: --subject: longer than 255 characters");
        return exitCode(ExitStatus::Usage);
    }
    PdfInfo info;
    if (!pdfPaperAndDate(context, d, "MARVENT answer sheets", info)) return exitCode(ExitStatus::Usage);
    ExitStatus status = ExitStatus::Done;
    auto t = readTestVersions(context, d, o.file, o.keys, status);
    if (!t) return exitCode(status);
    const int questions = static_cast<int>(t->quiz.questions.size());
    if (questions > kMostSheetQuestions) {
        d.error("sheets: " + o.file + " has " + std::to_string(questions) + " questions; a sheet holds " +
                std::to_string(kMostSheetQuestions) + " at most");
        return exitCode(ExitStatus::Usage);
    }
    std::vector<int> versions;
    if (!chooseVersions(d, o.versions, *t, versions)) return exitCode(ExitStatus::Usage);

    std::string error;
    auto doc = PdfDocument::create(info, error);
    if (!doc) {
        d.error("sheets: " + error);
        return exitCode(ExitStatus::FileUnusable);
    }
    std::map<int, std::vector<int>> counts;
    // chooseVersions accepted only versions that are in `orders`, so the lookup with [] adds no
    // entry.
    for (int v : versions) counts[v] = choiceCounts(t->quiz, t->orders[v]);
    // Without a number of students there is one sheet per chosen version, to be copied; with one,
    // that many numbered sheets.
    const int sheets = o.students ? o.students : static_cast<int>(versions.size());
    const int pages = sheetPages(questions);
    for (int s = 0; s < sheets; ++s) {
        // Versions are dealt out in turn: five students with versions 1, 2 and 3 get 1, 2, 3, 1,
        // 2.
        const int v = versions[static_cast<std::size_t>(s) % versions.size()];
        for (int p = 1; p <= pages; ++p) {
            SheetPage page;
            // Filled by position, so the values must follow the field order of SheetId. The pages
            // of a sheet share version and serial, by which joinSheets brings them together again;
            // serial 0 marks a sheet for copying, and with a first serial of 100 the third student
            // gets 102.
            page.id = {t->hashes[v], v, o.students ? o.firstSerial + s : 0, p, pages, questions, o.digits};
            page.subject = printable(o.subject);
            const auto& all = counts[v];
            const int first = firstQuestionOnPage(p) - 1;
            // Takes this page's part of the version's counts, using the same two functions as the
            // layout in runScan, so that row n of the page means the same question in both.
            page.choices.assign(all.begin() + first, all.begin() + first + questionsOnPage(questions, p));
            if (!drawSheetPage(*doc, page, error)) {
                d.error("sheets: " + error);
                return exitCode(ExitStatus::FileUnusable);
            }
        }
    }
    std::string bytes;
    if (!doc->finish(bytes, error)) {
        d.error("sheets: " + error);
        return exitCode(ExitStatus::FileUnusable);
    }
    if ((status = writeOutputFile(context, d, o.output, bytes)) != ExitStatus::Done) return exitCode(status);
    d.note("sheets: " + std::to_string(sheets) + (sheets == 1 ? " sheet" : " sheets") + " of " +
           std::to_string(pages) + (pages == 1 ? " page" : " pages") + " written to " + o.output);
    return exitCode(ExitStatus::Done);
}

}  // namespace marvent
