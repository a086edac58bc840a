// One question's entry screen: the eight lines of text, then the answer (enter_answer.h).
#pragma once

#include "program/program.h"

namespace marvent {

// Enters the question that goes to record currentRecord (record 2 when the header named record 1).
[[noreturn]] void enterQuestion(Program& p);

// The F5 restart point of the question: arms and enables F5 with itself as the handler, draws the entry
// screen for question currentRecord - 1 and reads line 1 again. Lines typed before a restart stay in the
// working set until they are typed again; nothing is written.
[[noreturn]] void startQuestionOver(Program& p);

}  // namespace marvent
