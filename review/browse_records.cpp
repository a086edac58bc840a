#include "review/browse_records.h"

#include <string>

#include "console/format_number.h"
#include "review/review_questions.h"

namespace marvent {

namespace {

void drawRecordScreen(Program& p) {
    Console& c = p.console;
    const RecordAccess& r = p.records;
    const WorkingSet& w = r.workingSet;
    c.moveTo(5, 31);
    c.writeLine("QUESTION # " + formatNumber(static_cast<std::int16_t>(r.currentRecord - 1)));
    if (hasGradeRecord(r.gradeCount)) {
        c.moveTo(7, 22);
        c.writeLine("STUDENT NAME " + r.studentName);
        c.moveTo(18, 15);
        c.write("STUDENT ANS. " + w.studentAnswer);
    }
    for (int k = 1; k <= 8; ++k) {
        c.moveTo(8 + k, 1);
        c.writeLine(w.field(k));
    }
    c.moveTo(18, 33);
    c.write("ANSWER " + w.answer);
    c.moveTo(18, 50);
    c.writeLine("REF. " + w.reference);
    c.moveTo(20, 25);
    c.writeLine("MASTER QUESTION # " + formatNumber(decodeTwoByte(w.masterNumber)));
    c.moveTo(21, 1);
    c.writeLine();
    c.moveTo(22, 1);
    c.writeLine("               PRESS RETURN FOR NEXT RECORD, 0 TO ESCAPE ");
}

[[noreturn]] void showLastRecordMessage(Program& p) {
    Console& c = p.console;
    c.clearScreen();
    c.moveTo(8, 13);
    c.writeLine("SORRY, THAT IS THE LAST RECORD, TRY ANOTHER ?");
    continueIn(chooseQuestion);  // the edit prompt follows on row 10, under the message
}

}  // namespace

void browseRecords(Program& p) {
    Console& c = p.console;
    RecordAccess& r = p.records;
    c.clearScreen();
    c.moveTo(10, 13);
    int start = c.readValue("START BROWSE AT QUESTION # ", ValueKind::Integer).number;
    if (start == 0) start = 1;
    if (start < 1) r.closeAndReturnToMenu();
    if (start > r.questionCount()) r.reportFileLengthExceeded();
    // The first record covers the start prompt; every later one is drawn on a cleared screen.
    for (int record = start + 1; record <= kLastBrowsedRecord; ++record) {
        r.currentRecord = static_cast<std::int16_t>(record);
        r.readRecordGuarded();
        if (isEndRecord(r.workingSet.line1) || r.recordBeyondEnd(r.currentRecord)) showLastRecordMessage(p);
        drawRecordScreen(p);
        const std::string key = c.waitKey();
        c.clearScreen();
        if (key.front() == '0') break;
    }
    continueIn(chooseQuestion);
}

}  // namespace marvent
