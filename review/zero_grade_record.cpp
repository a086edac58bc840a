#include "review/zero_grade_record.h"

#include "program/record_routines.h"

namespace marvent {

void zeroGradeRecord(Program& p) {
    openQuizFile(p);
    // No place for an end record: nothing is written.
    if (p.header.endRecord < 1) p.records.closeAndReturnToMenu();
    // The end record takes fields 3 to 12 of the header as it was read; the name it clears stays out of
    // them, as it stays out of the header.
    p.workingSet.line5.clear();
    // Where a damaged header names no end record, the end record is written where the list really ends,
    // never over a question nor behind a gap; the search reads aside, the header stays in the buffer.
    p.currentRecord = findEndRecord(p, p.header.endRecord);
    finishQuizFile(p, p.currentRecord);
}

}  // namespace marvent
