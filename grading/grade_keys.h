// KEYS.CSV of the versions command read back for grading: "version,position,question,master,answer,
// choices", one row per question per version. It must fit the question file: every version holds each of
// its questions once at positions 1 to N, and each question's master number is the file's.
#pragma once

#include <string_view>
#include <vector>

#include "formats/csv.h"
#include "grading/marking.h"

namespace marvent {

// The keys of `content` for `quiz`; every fault in `faults` (line 0 for the file as a whole).
VersionKeys readVersionKeys(std::string_view content, const Quiz& quiz, std::vector<CsvFault>& faults);

}  // namespace marvent
