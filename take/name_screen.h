// The first screen of a sitting: the student types a name of 1 to 25 characters (the program's line
// editor, in a field of that width) and Enter begins the test.
#pragma once

#include <string>

#include "take/sitting.h"

namespace marvent {

// The name as typed, without blanks at either end. Ctrl+C leaves (exit status 130), but not a kiosk.
std::string askName(Console& c, const Sitting& s, bool kiosk = false);

}  // namespace marvent
