// marvent-pdf: sets PDFs for marvent with cairo (pdf/pdf_helper.h tells what it reads and writes).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "grading/grade_report.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_helper.h"

namespace marvent {
namespace {

// Reads exactly `count` bytes from standard input; false at its end.
bool readInput(std::string& into, std::size_t count) {
    into.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(STDIN_FILENO, into.data() + got, count - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

// The next frame's body; false at the end of the input (or a frame cut short).
bool readFrame(std::string& body) {
    std::string length;
    if (!readInput(length, 8)) return false;
    WireReader r(length);
    const std::int64_t n = r.number();
    return n >= 0 && readInput(body, static_cast<std::size_t>(n));
}

bool writeOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0)
            bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 1;
}

int run() {
    std::string head, body, error, bytes;
    if (!readFrame(head)) return fail("marvent-pdf: no document asked for");
    WireReader r(head);
    const std::string kind = r.text();
    const PdfInfo info = readPdfInfo(r);
    if (!r.ok() || (kind != "pages" && kind != "report")) return fail("marvent-pdf: a malformed request");
    if (kind == "report") {
        // The report is drawn whole once its figures are in; the font is looked for first all the same.
        if (!PdfDocument::create(info, error)) return fail(error);
        if (!writeOutput("R")) return 1;
        ItemAnalysis analysis;
        Grades grades;
        ReportClass cls;
        if (!readFrame(body) || !readGradeReportFigures(body, analysis, grades, cls))
            return fail("marvent-pdf: malformed report figures");
        if (!drawGradeReport(analysis, grades, cls, info, bytes, error)) return fail(error);
        return writeOutput(bytes) ? 0 : 1;
    }
    auto doc = PdfDocument::create(info, error);
    if (!doc) return fail(error);
    if (!writeOutput("R")) return 1;
    while (readFrame(body)) {
        WireReader page(body);
        const std::vector<std::string> lines = page.texts();
        if (!page.ok()) return fail("marvent-pdf: a malformed page");
        doc->addPrintedPage(lines);
    }
    if (!doc->finish(bytes, error)) return fail(error);
    return writeOutput(bytes) ? 0 : 1;
}

}  // namespace
}  // namespace marvent

int main() {
    return marvent::run();
}
