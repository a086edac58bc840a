#include "review/zero_grade_record.h"

namespace marvent {

void zeroGradeRecord(Program& p) {
    RecordAccess& r = p.records;
    r.openQuizFile();
    r.currentRecord = readInteger(r.recordBuffer, 2);
    // No place for an end record: nothing is written.
    if (r.currentRecord < 1) r.closeAndReturnToMenu();
    // The end record takes fields 3 to 12 of the header as it was read; the name it clears stays out of
    // them, as it stays out of the header.
    r.workingSet.line5.clear();
    r.finishQuizFile();
}

}  // namespace marvent
