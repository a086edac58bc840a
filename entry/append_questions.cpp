#include "entry/append_questions.h"

#include "entry/enter_question.h"
#include "program/record_routines.h"

namespace marvent {

void appendQuestions(Program& p) {
    p.console.clearScreen();
    if (p.colourMonitor) p.console.setColours(15, 1, 1);
    openQuizFile(p);
    findAppendPoint(p);
}

// The search for the end of the list (findEndRecord) is not cut off after a fixed number of records: it
// ends at the first end record or at the end of the file, so a file whose header has lost its end record
// gets its new questions behind the last one it holds and never over one. A named record that holds a
// question (a header left behind by an interrupted commit, or a damaged file) is not written over: the
// entry goes on to the end record behind it. A named record that the file does not hold is no end record
// either: a question stored there would stand behind a gap, where the readers that walk the records never
// find it. Record numbers are 16-bit: a file with no end record up to the last number leaves the entry at
// that number, where storing a question or an end record ends in "Overflow" before anything is written.
void findAppendPoint(Program& p) {
    readRecordGuarded(p, 1);
    // Record 1 was just read: field 2 holds the header's endRecord.
    const int named = p.headerPointerTried ? 0 : decodeTwoByte(p.workingSet.line2);
    p.headerPointerTried = true;
    p.currentRecord = findEndRecord(p, named);
    // A header naming itself in a file that ends there: the first question goes to record 2 with record 1
    // still in the working set.
    if (named == 1 && p.currentRecord == 2 && recordBeyondEnd(p, 2)) enterQuestion(p);
    readRecordGuarded(p, p.currentRecord);
    enterQuestion(p);
}

}  // namespace marvent
