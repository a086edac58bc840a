#pragma once

#include "shell/program.h"

namespace marvent {

// Shows a sketch of the top of the first printed page and reads `testSubject` between its two markers.
// Returns to the print run with the sketch still on the screen.
void setUpTestHeading(Program& p);

}  // namespace marvent
