#include "entry/append_questions.h"

#include <cstdint>
#include <limits>

#include "entry/enter_question.h"

namespace marvent {

void appendQuestions(Program& p) {
    p.console.clearScreen();
    if (p.colourMonitor) p.console.setColours(15, 1, 1);
    p.records.openQuizFile();
    findAppendPoint(p);
}

namespace {

// The walk for the end of the list. It is not cut off after a fixed number of records: it ends at the
// first end record or at the end of the file, so a file whose header has lost its end record gets its new
// questions behind the last one it holds and never over one. Record numbers are 16-bit: a file with no
// end record up to the last number leaves the entry at that number, where storing a question or an end
// record ends in "Overflow" before anything is written.
[[noreturn]] void walkToEndOfList(Program& p, std::int16_t from) {
    RecordAccess& r = p.records;
    constexpr std::int16_t kLast = std::numeric_limits<std::int16_t>::max();
    for (r.currentRecord = from;; ++r.currentRecord) {
        const bool beyond = r.recordBeyondEnd(r.currentRecord);
        r.readRecordGuarded();
        if (beyond || isEndRecord(r.workingSet.line1) || r.currentRecord == kLast) enterQuestion(p);
    }
}

}  // namespace

void findAppendPoint(Program& p) {
    RecordAccess& r = p.records;
    r.currentRecord = 1;
    r.readRecordGuarded();
    if (p.headerPointerTried) walkToEndOfList(p, 2);
    p.headerPointerTried = true;
    // Record 1 was just read: field 2 holds the header's endRecord.
    const std::int16_t named = decodeTwoByte(r.workingSet.line2);
    if (named < 1) walkToEndOfList(p, 2);  // a new or empty file, or a header that names no end record
    if (named == 1) {
        // Record 1 still in the working set; the entry starts at record 2, unless that holds a question.
        if (r.recordBeyondEnd(2)) enterQuestion(p);
        walkToEndOfList(p, 2);
    }
    // A named record that the file does not hold is no end record either: a question stored there would
    // stand behind a gap, where the readers that walk the records never find it.
    if (r.recordBeyondEnd(named)) walkToEndOfList(p, 2);
    // A named record that holds a question (a header left behind by an interrupted commit, or a damaged
    // file) is not written over: the entry goes on to the end record behind it.
    walkToEndOfList(p, named);
}

}  // namespace marvent
