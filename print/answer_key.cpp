#include "print/answer_key.h"

#include "program/record_routines.h"

#include <cstdint>

#include "console/format_number.h"
#include "print/end_of_list.h"
#include "print/page_heading.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {

constexpr std::int16_t kLastKeyRecord = 202;  // question 201

// Question number from column 3 (its digits under the first hash sign), the letter in the next zone
// (column 15), the master number in the one after (column 29).
void printKeyLine(Program& p, std::int16_t record) {
    Printer& out = p.console.printer();
    const WorkingSet& w = p.workingSet;
    out.write("  ");
    out.write(formatNumber(questionNumber(record)));
    out.nextZone();
    out.write(w.answer);
    out.nextZone();
    out.writeLine(formatNumber(decodeTwoByte(w.masterNumber)));
}

// The lines of questions 48, 96, 134 and 182 end a stretch of the key.
bool breakAfter(std::int16_t record) {
    return record == 49 || record == 97 || record == 135 || record == 183;
}

// The run is over: the destination gets the whole key before the files close and the menu returns.
[[noreturn]] void finishKey(Program& p) {
    p.console.printer().finishRun();
    p.records.closeAndReturnToMenu();
}

}  // namespace

void printAnswerKey(Program& p) {
    Printer& out = p.console.printer();
    out.writeLine("QUESTION    ANSWER          MASTER");
    out.writeLine("   #                          #   ");
    for (std::int16_t r = 2; r <= kLastKeyRecord; ++r) {
        p.currentRecord = r;
        readRecordGuarded(p, p.currentRecord);
        // Groups of five, the first right under the heading; the end of the list gets its empty line too.
        if ((r + 3) % 5 == 0) out.writeLine();
        if (atEndOfList(p, r)) finishKey(p);
        printKeyLine(p, r);
        if (breakAfter(r)) printPageBreak(p);
    }
    // No end record among the records the key covers: it ends after the break as at one.
    printPageBreak(p);
    finishKey(p);
}

}  // namespace marvent
