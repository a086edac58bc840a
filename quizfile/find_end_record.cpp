/*
 * Walks forward through the shared currentRecord, each record read replacing the working set; an
 * endRecord below 1 returns before either is touched.
 */
#include "quizfile/find_end_record.h"

#include <limits>

namespace marvent {

std::int16_t findEndRecord(RecordAccess& r) {
    if (r.endRecord < 1) return r.endRecord;
    const bool inFile = r.endRecord > 1 && !r.recordBeyondEnd(r.endRecord);
    constexpr std::int16_t kLast = std::numeric_limits<std::int16_t>::max();
    for (r.currentRecord = inFile ? r.endRecord : std::int16_t{2};; ++r.currentRecord) {
        // Asked before the read, because a record beyond the end would read as zero bytes and
        // never look like an end record.
        if (r.recordBeyondEnd(r.currentRecord)) return r.currentRecord;
        r.readRecord();
        if (isEndRecord(r.workingSet.line1) || r.currentRecord == kLast) return r.currentRecord;
    }
}

}  // namespace marvent
