#include "review/zero_grade_record.h"

#include <utility>

#include "quizfile/find_end_record.h"

namespace marvent {

void zeroGradeRecord(Program& p) {
    RecordAccess& r = p.records;
    r.openQuizFile();
    // No place for an end record: nothing is written.
    if (r.endRecord < 1) r.closeAndReturnToMenu();
    // The end record takes fields 3 to 12 of the header as it was read; the name it clears stays out of
    // them, as it stays out of the header.
    r.workingSet.line5.clear();
    // Where a damaged header names no end record, the end record is written where the list really ends,
    // never over a question nor behind a gap; the search reads aside, the header stays in the buffer.
    const RecordBuffer header = r.recordBuffer;
    WorkingSet values = std::move(r.workingSet);
    const std::int16_t end = findEndRecord(r);
    r.recordBuffer = header;
    r.workingSet = std::move(values);
    r.currentRecord = end;
    r.finishQuizFile();
}

}  // namespace marvent
