// The tables of a graded class as CSV: one row per student ("student,version,right,questions,percent")
// and one per question ("question,master,facility,discrimination,point_biserial,A,B,C,D,E,blank,flags").
#pragma once

#include <iosfwd>
#include <string>

#include "grading/item_analysis.h"

namespace marvent {

// Written in pieces: ten thousand rows never stand in memory twice.
void writeScoresCsv(std::ostream& out, const Roster& roster, const Grades& grades);
std::string itemsCsv(const ItemAnalysis& analysis);

// `value` with `decimals` places ("0.750"); never "-0.000".
std::string fixed(double value, int decimals);
// The share right of `right` answers out of `questions`, in per cent with one place, a half rounded up
// ("66.7").
std::string percent(int right, int questions);
void appendPercent(std::string& out, int right, int questions);
// The flags of a question joined by "; ".
std::string flagText(const ItemStats& item);

}  // namespace marvent
