#include "entry/commit_question.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "console/fatal_error.h"
#include "program/record_routines.h"

namespace marvent {

namespace {

// A kill can cut the write of a record where it crosses a page of the file, leaving the new line 1 over
// the rest of the record it replaces. So the question goes down first with the "0" of an end record as
// its first byte, and only once that is on disk whole with its own first byte: the two writes differ in
// that one byte, so until the second has reached it the record still reads as an end record.
void writeQuestionRecord(Program& p, std::int16_t question) {
    std::string& line1 = p.workingSet.line1;
    const char first = line1.front();
    line1.front() = '0';
    writeRecordWithoutCheckpoint(p, question);
    line1.front() = first;
    p.records.syncFiles();
    writeRecordWithoutCheckpoint(p, question);
    p.records.syncFiles();
}

}  // namespace

void commitQuestion(Program& p) {
    const std::int16_t question = p.currentRecord;
    // The end record at question + 1 needs its own successor as nextRecord.
    if (question >= std::numeric_limits<std::int16_t>::max() - 1) fatalError(p.console, ErrorCode::Overflow);
    const auto end = static_cast<std::int16_t>(question + 1);

    // Where the question goes past the end of the file (a new file), nothing follows it for the walking
    // readers: it goes first, and an end record written first would leave a record of zeros before it.
    const bool pastTheEnd = p.records.beyondEnd(question);
    if (pastTheEnd) writeQuestionRecord(p, question);
    std::string line1 = std::exchange(p.workingSet.line1, std::string(1, '0'));
    writeEndRecordWithoutCheckpoint(p, end);
    p.workingSet.line1 = std::move(line1);
    p.records.syncFiles();

    if (!pastTheEnd) writeQuestionRecord(p, question);

    // As finishQuizFile clears it at the normal end of the append.
    p.header.gradeCount = 0;
    p.header.gradeValue = 0;
    p.header.studentName = ' ';
    writeHeaderWithoutCheckpoint(p, end);
    p.records.syncFiles();
}

}  // namespace marvent
