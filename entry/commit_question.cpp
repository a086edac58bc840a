#include "entry/commit_question.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "console/fatal_error.h"

namespace marvent {

void commitQuestion(Program& p) {
    RecordAccess& r = p.records;
    const std::int16_t question = r.currentRecord;
    // The end record at question + 1 needs its own successor as nextRecord.
    if (question >= std::numeric_limits<std::int16_t>::max() - 1) fatalError(p.console, error::kOverflow);
    const auto end = static_cast<std::int16_t>(question + 1);

    std::string line1 = std::exchange(r.workingSet.line1, std::string(1, '0'));
    r.currentRecord = end;
    r.writeEndRecordWithoutCheckpoint();
    r.workingSet.line1 = std::move(line1);
    r.syncFiles();

    r.currentRecord = question;
    r.writeRecordWithoutCheckpoint();
    r.syncFiles();

    // As finishQuizFile clears it at the normal end of the append.
    r.gradeCount = 0;
    r.gradeValue = 0;
    r.studentName = ' ';
    r.currentRecord = end;
    r.writeHeaderWithoutCheckpoint();
    r.syncFiles();

    r.currentRecord = question;
}

}  // namespace marvent
