#include "entry/commit_question.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "console/fatal_error.h"
#include "program/record_routines.h"

namespace marvent {

void commitQuestion(Program& p) {
    const std::int16_t question = p.currentRecord;
    // The end record at question + 1 needs its own successor as nextRecord.
    if (question >= std::numeric_limits<std::int16_t>::max() - 1) fatalError(p.console, ErrorCode::Overflow);
    const auto end = static_cast<std::int16_t>(question + 1);

    // Where the question goes past the end of the file (a new file), nothing follows it for the walking
    // readers: it goes first, and an end record written first would leave a record of zeros before it.
    const bool pastTheEnd = p.records.beyondEnd(question);
    if (pastTheEnd) {
        writeRecordWithoutCheckpoint(p, question);
        p.records.syncFiles();
    }
    std::string line1 = std::exchange(p.workingSet.line1, std::string(1, '0'));
    writeEndRecordWithoutCheckpoint(p, end);
    p.workingSet.line1 = std::move(line1);
    p.records.syncFiles();

    if (!pastTheEnd) {
        writeRecordWithoutCheckpoint(p, question);
        p.records.syncFiles();
    }

    // As finishQuizFile clears it at the normal end of the append.
    p.header.gradeCount = 0;
    p.header.gradeValue = 0;
    p.header.studentName = ' ';
    writeHeaderWithoutCheckpoint(p, end);
    p.records.syncFiles();
}

}  // namespace marvent
