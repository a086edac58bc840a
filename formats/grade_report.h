// The report of a graded class as PDF, drawn with cairo: the summary and the score histogram, facility
// against discrimination for every question (labelled by master number), the choice counts of the flagged
// questions, and the table of the item analysis. The page size is the system's paper (libpaper), A4 when
// it names none; the fonts are DejaVu Sans Mono. The same figures and `created` give the same bytes.
#pragma once

#include <ctime>
#include <string>

#include "quiz/item_analysis.h"

namespace marvent {

std::string gradeReportPdf(const ItemAnalysis& analysis, const Grades& grades, std::time_t created);

}  // namespace marvent
