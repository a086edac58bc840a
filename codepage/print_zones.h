// The print zones of a line of 80 columns, as the screen, the printer stream and the printed pages all
// step through them: zones of 14 columns start at columns 1, 15, 29, 43 and 57.
#pragma once

namespace marvent {

// The blanks a zone step writes from a 0-based column `pos` on a line of 80, or -1 when it must end the
// line instead.
int zoneStep(int pos);

}  // namespace marvent
