// The pages of a batch joined into sheets, one row of RESPONSES.csv each: a numbered sheet by its serial,
// a copied one by its version and student number. A page scanned twice (same sheet, page and student) is
// read once; the same numbered page with another student flags the sheet; a page missing from a sheet of
// several flags it too.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "scanwork/page_result.h"

namespace marvent {

struct SheetRow {
    std::string student;  // the number read, or the roster's name
    int version = 0;
    std::vector<std::string> answers;  // per question of the test
    std::string file;                  // of its first page
    int page = 1;
    int serial = 0;
    std::vector<std::string> flags;  // "q12:MULTI", "student:DOUBT", "page2:MISSING", "sheet:TWICE"
    std::vector<const Flagged*> review;
};

struct BatchNotes {
    std::vector<std::string> twice;    // pages read once of two scans
    std::vector<std::string> missing;  // sheets' missing pages
    std::vector<std::string> clashes;  // numbered pages with two students
};

// `roster`: number to name; empty for none.
std::vector<SheetRow> joinSheets(const std::vector<PageResult>& pages,
                                 const std::map<std::string, std::string>& roster, BatchNotes& notes);

// RESPONSES.csv of `rows` for a test of `questions` questions.
std::string responsesCsv(const std::vector<SheetRow>& rows, int questions);

}  // namespace marvent
