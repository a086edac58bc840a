#include "print/answer_key.h"

#include <cstdint>

#include "print/end_of_list.h"
#include "print/page_heading.h"
#include "program/record_routines.h"
#include "quiz/page_layout.h"
#include "quiz/quiz_codec.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {

constexpr std::int16_t kLastKeyRecord = 202;  // question 201

void printKeyLine(Program& p, std::int16_t record) {
    p.console.printer().writeLine(keyLine(questionOfRecord(record), questionOf(p.workingSet)));
}

// The run is over: the destination gets the whole key before the files close and the menu returns.
[[noreturn]] void finishKey(Program& p) {
    p.console.printer().finishRun();
    p.records.closeAndReturnToMenu();
}

}  // namespace

void printAnswerKey(Program& p) {
    // The paper has been set: a destination whose paper cannot be set by hand begins a new sheet.
    p.console.printer().newSheet();
    printLines(p, keyHeading());
    for (std::int16_t r = 2; r <= kLastKeyRecord; ++r) {
        p.currentRecord = r;
        readRecordGuarded(p, p.currentRecord);
        const int n = questionOfRecord(r);
        // Groups of five, the first right under the heading; the end of the list gets its empty line too.
        if (keyGroupStarts(n)) p.console.printer().writeLine();
        if (atEndOfList(p, r)) finishKey(p);
        printKeyLine(p, r);
        if (keyBreakAfter(n)) printPageBreak(p);
    }
    // No end record among the records the key covers: it ends after the break as at one.
    printPageBreak(p);
    finishKey(p);
}

}  // namespace marvent
