// A sheet of answers as CSV: the columns found by their header, `student`, `version` (optional: 0 when
// absent or blank) and one per position, named 1, 2, ...; other columns are ignored, so the results of
// take and a sheet typed or scanned elsewhere both serve. Answers A to E in either case, blank for none.
// Every fault is found with its line and column; a row with one is not kept.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv.h"
#include "grading/marking.h"

namespace marvent {

struct ResponseRules {
    int positions = 0;          // the test's questions: an answer beyond them is a fault
    std::set<int> versions{0};  // the versions known
    bool keysGiven = false;     // for the message of an unknown version
    // A scan's flags (a flags column not empty, an answer MULTI or DOUBT) taken rather than refused: the
    // flagged answers count as wrong, among the blanks.
    bool acceptFlags = false;
};

// What takes each good row's answers: the row's version and `positions` letter codes by position.
using AnswerSink = std::function<void(int version, const std::uint8_t* answers)>;

// Appends the students of `content` to `roster` and gives each one's answers to `sink`, in the order of the
// rows; the faults to `faults` (a row with one goes to neither). The common rows (no quotes) are read in
// one pass over the bytes; a row with a quote goes through readCsv, so that both read the same grammar.
void readResponses(std::string_view content, const ResponseRules& rules, Roster& roster,
                   const AnswerSink& sink, std::vector<CsvFault>& faults);

}  // namespace marvent
