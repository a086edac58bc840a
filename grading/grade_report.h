// The report of a graded class as a PDF for the teacher (pdf/pdf_document.h): the class at a glance
// (the figures, the score histogram, KR-20 and what it means), the class list, facility against
// discrimination for every question (every label readable), the table of the item analysis with a key to
// it, and the choice counts of the flagged questions; the subject and "page N of M" on every page, and a
// legend for every colour. The same figures and PdfInfo give the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grading/item_analysis.h"
#include "pdf/pdf_document.h"

namespace marvent {

// The class beside its figures: what the report says of it and the order of its list.
struct ReportClass {
    std::string subject;             // UTF-8; none when empty
    std::string date;                // YYYY-MM-DD
    std::vector<std::string> names;  // per student, in the order of the input (UTF-8)
    std::vector<int> versions;       // per student
    std::vector<int> order;          // the students of the class list, in its order
    std::string orderName;           // "in the order of the input", "by name", "by score"
};

// The PDF's bytes, or false and the reason (the font missing, cairo failing), made by the helper
// marvent-pdf (grading/grade_report_helper.cpp); HelperUnavailable when it is missing.
bool gradeReportPdf(const ItemAnalysis& analysis, const Grades& grades, const ReportClass& cls,
                    const PdfInfo& info, std::string& bytes, std::string& error);
// The same, drawn in this process with cairo: what the helper runs.
bool drawGradeReport(const ItemAnalysis& analysis, const Grades& grades, const ReportClass& cls,
                     const PdfInfo& info, std::string& bytes, std::string& error);

// The figures of a report as they travel to the helper, and back into values.
std::string gradeReportFigures(const ItemAnalysis& analysis, const Grades& grades, const ReportClass& cls);
bool readGradeReportFigures(std::string_view bytes, ItemAnalysis& analysis, Grades& grades, ReportClass& cls);

}  // namespace marvent
