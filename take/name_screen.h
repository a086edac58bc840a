// The first screen of a sitting: the student types a name of 1 to 25 characters in any script and
// Enter begins the test. The field shows each character that a cell can hold; the others stand as a
// block there, and the name's folded form is shown below the field.
#pragma once

#include "take/sitting.h"

namespace marvent {

// The name as typed, without blanks at either end, into s.name, and its form for the grade record into
// s.fileName (formats/text_folding.h: letters folded).
// Ctrl+C leaves (exit status 130), but not a kiosk.
void askName(Console& c, Sitting& s, bool kiosk = false);

}  // namespace marvent
