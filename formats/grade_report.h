// The report of a graded class as a PDF of the printed pages' kind (formats/pdf_document.h): the summary
// and the score histogram, facility against discrimination for every question (labelled by master
// number), the choice counts of the flagged questions, and the table of the item analysis. The same
// figures and PdfInfo give the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "formats/pdf_document.h"
#include "quiz/item_analysis.h"

namespace marvent {

// The PDF's bytes, or false and the reason (the font missing, cairo failing), made by the helper
// marvent-pdf (formats/grade_report_helper.cpp); HelperUnavailable when it is missing.
bool gradeReportPdf(const ItemAnalysis& analysis, const Grades& grades, const PdfInfo& info,
                    std::string& bytes, std::string& error);
// The same, drawn in this process with cairo: what the helper runs.
bool drawGradeReport(const ItemAnalysis& analysis, const Grades& grades, const PdfInfo& info,
                     std::string& bytes, std::string& error);

// The figures of a report as they travel to the helper, and back into values.
std::string gradeReportFigures(const ItemAnalysis& analysis, const Grades& grades);
bool readGradeReportFigures(std::string_view bytes, ItemAnalysis& analysis, Grades& grades);

}  // namespace marvent
