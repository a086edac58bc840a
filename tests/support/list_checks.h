// What every reader of a question file must agree on after an interruption (a kill, a power loss): the
// list as the walking readers see it, and the actions that read and repair the file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "quizfile/record_layout.h"

namespace marvent::test {

// The list as the walking readers see it: records 2 up to the first end record or the end of the file.
// `end` is the record where it ends.
std::vector<WorkingSet> walk(const std::string& file, int& end);

// On a copy of `file` (the list `list`), with copies of `others` beside it: a print run, then the next normal
// append ended at once or, with `reset`, a grade reset. The print run prints the list (up to 200 questions)
// and the append or reset leaves the header naming the end record that the walk finds, with the same list (a
// reset leaves a file whose header names no end record as it is). The problems found, empty when none.
std::string readersAgree(const std::string& file, const std::vector<WorkingSet>& list, bool reset,
                         const std::map<std::string, std::string>& others = {});

}  // namespace marvent::test
