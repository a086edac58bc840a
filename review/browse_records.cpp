/*
 * Shows quiz records one screen at a time, starting from a question the user types. For each
 * record the loop sets currentRecord, reads it into the working set and then draws from both, so
 * the read must come before the draw. Control leaves through continueIn or a closing or reporting
 * routine, not by a return.
 */
#include "review/browse_records.h"

#include <string>

#include "codepage/format_number.h"
#include "program/record_routines.h"
#include "review/review_questions.h"

namespace marvent {

namespace {

void drawRecordScreen(Program& p) {
    Console& c = p.console;
    const WorkingSet& w = p.workingSet;
    c.writeLineAt(5, 31, "QUESTION # " + formatNumber(questionNumber(p.currentRecord)));
    if (hasGradeRecord(p.header.gradeCount)) {
        c.writeLineAt(7, 22, "STUDENT NAME " + p.header.studentName);
        c.writeAt(18, 15, "STUDENT ANS. " + w.studentAnswer);
    }
    for (int k = 1; k <= 8; ++k) {
        c.writeLineAt(8 + k, 1, w.field(k));
    }
    c.writeAt(18, 33, "ANSWER " + w.answer);
    c.writeLineAt(18, 50, "REF. " + w.reference);
    c.writeLineAt(20, 25, "MASTER QUESTION # " + formatNumber(decodeTwoByte(w.masterNumber)));
    c.moveTo(21, 1);
    c.writeLine();
    c.writeLineAt(22, 1, "               PRESS RETURN FOR NEXT RECORD, 0 TO ESCAPE ");
}

[[noreturn]] void showLastRecordMessage(Program& p) {
    Console& c = p.console;
    c.clearScreen();
    c.writeLineAt(8, 13, "SORRY, THAT IS THE LAST RECORD, TRY ANOTHER ?");
    continueIn(chooseQuestion);  // the edit prompt follows on row 10, under the message
}

}  // namespace

void browseRecords(Program& p) {
    Console& c = p.console;
    c.clearScreen();
    c.moveTo(10, 13);
    int start = c.readValue("START BROWSE AT QUESTION # ", ValueKind::Integer).number;
    if (start == 0) start = 1;
    if (start < 1) p.records.closeAndReturnToMenu();
    if (start > questionCount(p)) reportFileLengthExceeded(p);
    // The first record covers the start prompt; every later one is drawn on a cleared screen.
    for (int record = start + 1; record <= kLastBrowsedRecord; ++record) {
        // Question n is record n + 1, so start 5 reads record 6; the loop bound of 601 fits 16
        // bits.
        p.currentRecord = static_cast<std::int16_t>(record);
        readRecordGuarded(p, p.currentRecord);
        // Tests the line just read; the message call does not return, so an end record is not
        // drawn.
        if (isEndRecord(p.workingSet.line1) || recordBeyondEnd(p, p.currentRecord)) showLastRecordMessage(p);
        drawRecordScreen(p);
        const Key key = c.waitKey();
        // Cleared before the key is tested, because chooseQuestion draws its prompt without
        // clearing.
        c.clearScreen();
        if (key == Key::character('0')) break;
    }
    continueIn(chooseQuestion);
}

}  // namespace marvent
