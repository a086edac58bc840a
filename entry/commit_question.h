// The store of one accepted question: a single step that no trap can split.
#pragma once

#include "program/program.h"

namespace marvent {

// Writes the working set as question record currentRecord, the end record behind it and the header
// naming that end record with the grade record cleared, so that QUIZ.DAT holds exactly what ending the
// append on the next screen would leave. No checkpoint is made: the caller makes the one after it.
// The working set and currentRecord are as they were; the grade values in memory are cleared as in the
// file. Each write is on disk before the next one, in an order that leaves a readable file at any crash:
// the end record behind the question first (behind the old end record, outside the list), then the
// question over the old end record (the walking readers now stop behind it), then the header.
// A question at the last record number but one or the last has no record number left for the end
// record behind it: "Overflow", before anything is written.
void commitQuestion(Program& p);

}  // namespace marvent
