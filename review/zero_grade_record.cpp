#include "review/zero_grade_record.h"

#include <utility>

namespace marvent {

namespace {

// Whether the record that the header names (currentRecord) is an end record. It is read aside: the record
// buffer and the working set keep the header for what the reset writes.
bool namesEndRecord(RecordAccess& r) {
    if (r.currentRecord == 1 || r.recordBeyondEnd(r.currentRecord)) return false;
    const RecordBuffer header = r.recordBuffer;
    WorkingSet values = std::move(r.workingSet);
    r.readRecord();
    const bool end = isEndRecord(r.workingSet.line1);
    r.recordBuffer = header;
    r.workingSet = std::move(values);
    return end;
}

}  // namespace

void zeroGradeRecord(Program& p) {
    RecordAccess& r = p.records;
    r.openQuizFile();
    r.currentRecord = readInteger(r.recordBuffer, 2);
    // No place for an end record: nothing is written.
    if (r.currentRecord < 1) r.closeAndReturnToMenu();
    // The end record takes fields 3 to 12 of the header as it was read; the name it clears stays out of
    // them, as it stays out of the header.
    r.workingSet.line5.clear();
    if (!namesEndRecord(r)) {
        // A damaged header names a question, itself or a record beyond the file: the reset clears the grade
        // record in the header alone and writes no end record over a question or behind a gap.
        r.gradeCount = 0;
        r.gradeValue = 0;
        r.studentName.assign(1, ' ');  // blanks when written
        r.writeHeader();
        r.closeAndReturnToMenu();
    }
    r.finishQuizFile();
}

}  // namespace marvent
