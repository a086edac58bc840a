// The report of a graded class as a PDF of the printed pages' kind (formats/pdf_document.h): the summary
// and the score histogram, facility against discrimination for every question (labelled by master
// number), the choice counts of the flagged questions, and the table of the item analysis. The same
// figures and PdfInfo give the same bytes.
#pragma once

#include <string>

#include "formats/pdf_document.h"
#include "quiz/item_analysis.h"

namespace marvent {

// The PDF's bytes, or false and the reason (the font missing, cairo failing).
bool gradeReportPdf(const ItemAnalysis& analysis, const Grades& grades, const PdfInfo& info,
                    std::string& bytes, std::string& error);

}  // namespace marvent
