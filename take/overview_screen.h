// After the last question: every answer at a glance (the unanswered ones marked), a question to go back
// to by its number, and "HAND IN THE TEST? (Y/N)". Y hands in; N goes back to the first unanswered
// question (or the first one); Left or PgUp before the first page goes back to the last question.
#pragma once

#include "take/sitting.h"

namespace marvent {

struct OverviewChoice {
    bool handIn = false;
    int question = 0;  // from 0: the question to go back to
};

OverviewChoice showOverview(Console& c, const Sitting& s);

}  // namespace marvent
