// marvent-pdf: draws the grade report's PDF for marvent with cairo (pdf/pdf_helper.h tells what it reads
// and writes); printed pages alone are marvent-text-pdf's.
#include <cstdio>
#include <string>

#include "grading/grade_report.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_helper.h"

namespace marvent {
namespace {

int fail(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 1;
}

int run() {
    std::string head, body, error, bytes;
    if (!readPdfFrame(head)) return fail("marvent-pdf: no document asked for");
    WireReader r(head);
    const std::string kind = r.text();
    const PdfInfo info = readPdfInfo(r);
    if (!r.ok() || kind != "report") return fail("marvent-pdf: a malformed request");
    // The report is drawn whole once its figures are in; the font is looked for first all the same.
    if (!PdfDocument::create(info, error)) return fail(error);
    if (!writePdfOutput("R")) return 1;
    ItemAnalysis analysis;
    Grades grades;
    ReportClass cls;
    if (!readPdfFrame(body) || !readGradeReportFigures(body, analysis, grades, cls))
        return fail("marvent-pdf: malformed report figures");
    if (!drawGradeReport(analysis, grades, cls, info, bytes, error)) return fail(error);
    return writePdfOutput(bytes) ? 0 : 1;
}

}  // namespace
}  // namespace marvent

int main() {
    return marvent::run();
}
