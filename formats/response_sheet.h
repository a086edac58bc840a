// A sheet of answers as CSV: the columns found by their header, `student`, `version` (optional: 0 when
// absent or blank) and one per position, named 1, 2, ...; other columns are ignored, so the results of
// take and a sheet typed or scanned elsewhere both serve. Answers A to E in either case, blank for none.
// Every fault is found with its line and column; a row with one is not kept.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv.h"
#include "quiz/grading.h"

namespace marvent {

struct ResponseRules {
    int positions = 0;          // the test's questions: an answer beyond them is a fault
    std::set<int> versions{0};  // the versions known
    bool keysGiven = false;     // for the message of an unknown version
};

// Appends the rows of `content` to `out` (whose `positions` is set from the rules); the faults to `faults`.
// The common rows (no quotes) are read in one pass over the bytes; a row with a quote goes through
// readCsv, so that both read the same grammar.
void readResponses(std::string_view content, const ResponseRules& rules, Responses& out,
                   std::vector<CsvFault>& faults);

}  // namespace marvent
