// The two passes of the sort over the open files (Q.DAT and QUIZ.DAT), each question record moved whole,
// its master number with it, in transfers of many records at a time.
#pragma once

#include "program/program.h"
#include "sort/shuffle_plan.h"

namespace marvent {

// Question records 2 to m of QUIZ.DAT into the stretches of Q.DAT: the question that goes to place t
// becomes scratch record 2 + stretchStart + slotOf(t) of t's stretch.
void scatterToScratch(Program& p, const ShufflePlan& plan);

// The new QUIZ.DAT: record 1 of the old file as it stands, the questions from Q.DAT in their new order as
// records 2 to m, then the old file from record endRecord to its end as it stands. Afterwards the last
// question moved (now record m) is in the working set and the record buffer, and currentRecord is m, as a
// copy back one record at a time would leave them.
void gatherIntoReplacement(Program& p, const ShufflePlan& plan);

}  // namespace marvent
