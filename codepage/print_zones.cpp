/*
 * Counts the blanks to the next zone, if a whole zone fits there.
 */
#include "codepage/print_zones.h"

namespace marvent {

int zoneStep(int pos) {
    constexpr int kLine = 80, kZone = 14;
    const int blanks = kZone - pos % kZone;
    // Column 55 gives 1; column 56 gives -1, as 24 columns cannot hold 14 blanks and a zone.
    if (kLine - pos < blanks + kZone) return -1;
    return blanks;
}

}  // namespace marvent
