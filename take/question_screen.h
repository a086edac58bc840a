// One question of the sitting: "QUESTION 3 OF 20", its eight lines, the answer so far and "YOUR ANSWER
// (A-E):". A letter A to E (either case) answers it and moves on; Left and Right (or PgUp and PgDn) move
// without answering, Home to the first question and End to the overview; Del or the space bar takes the
// answer back.
#pragma once

#include "take/sitting.h"

namespace marvent {

// Shows question `at` (from 0) until a key moves away; the question to show next, or questions() for the
// overview.
int showQuestion(Console& c, Sitting& s, int at);

}  // namespace marvent
