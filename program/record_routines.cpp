/*
 * Moves single records between QUIZ.DAT and the program's record state. A read fills the record
 * buffer and decodes the working set from it. A write first encodes the working set or the header
 * values into that same buffer, so writing changes the buffer too. QUIZ.DAT must be open before a
 * record is touched. The forms without a checkpoint let finishQuizFile write end record and header
 * as one step.
 */
#include "program/record_routines.h"

#include <limits>

#include "codepage/format_number.h"
#include "console/fatal_error.h"
#include "quizfile/list_end.h"

namespace marvent {

void openQuizFile(Program& p) {
    p.records.openQuizFile();
    p.currentRecord = 1;
    readRecord(p, 1);
    // Decoded from the buffer readRecord has just filled, so no other record may be read in
    // between.
    p.header = decodeHeader(p.recordBuffer);
}

void readRecord(Program& p, std::int16_t record) {
    p.records.read(record, p.recordBuffer);
    p.workingSet = decodeRecord(p.recordBuffer);
    p.console.checkpoint();
}

void readRecordGuarded(Program& p, std::int16_t record) {
    if (record < 1) p.records.closeAndReturnToMenu();
    readRecord(p, record);
}

void writeRecordWithoutCheckpoint(Program& p, std::int16_t record) {
    if (record < 1) fatalError(p.console, ErrorCode::BadRecordNumber);
    encodeRecord(p.workingSet, p.recordBuffer);
    p.records.write(record, p.recordBuffer);
}

void writeRecord(Program& p, std::int16_t record) {
    writeRecordWithoutCheckpoint(p, record);
    p.console.checkpoint();
}

void writeEndRecordWithoutCheckpoint(Program& p, std::int16_t record) {
    if (record < 1) fatalError(p.console, ErrorCode::BadRecordNumber);
    // nextRecord is a 16-bit value too: the last record number has no successor.
    if (record == std::numeric_limits<std::int16_t>::max()) fatalError(p.console, ErrorCode::Overflow);
    encodeEndRecord(p.workingSet, static_cast<std::int16_t>(record + 1), p.recordBuffer);
    p.records.write(record, p.recordBuffer);
}

void writeHeaderWithoutCheckpoint(Program& p, std::int16_t endRecord) {
    // Only the copy names endRecord; p.header.endRecord keeps its old value, and questionCount
    // goes on answering from that.
    HeaderValues h = p.header;
    h.endRecord = endRecord;
    encodeHeader(h, p.recordBuffer);
    p.records.write(1, p.recordBuffer);
}

bool recordBeyondEnd(Program& p, std::int16_t record) {
    const bool beyond = p.records.beyondEnd(record);
    p.console.checkpoint();
    return beyond;
}

std::int16_t findEndRecord(Program& p, int headerEnd) {
    RecordBuffer aside;
    return locateEndRecord(headerEnd, p.records.recordsHeld(), [&](int record) {
        p.records.read(static_cast<std::int16_t>(record), aside);
        p.console.checkpoint();
        return isEndRecord(readText(aside, 1));
    });
}

void finishQuizFile(Program& p, std::int16_t endRecord) {
    p.workingSet.line1 = std::string(1, '0');
    p.header.gradeCount = 0;
    p.header.gradeValue = 0;
    p.header.studentName = ' ';
    writeEndRecordWithoutCheckpoint(p, endRecord);
    p.records.syncFiles();  // the end record is on disk before the header names it
    // The buffer still holds the end record here, so fields 7 to 12 of the header record come from
    // it.
    writeHeaderWithoutCheckpoint(p, endRecord);
    p.records.closeQuizFile();
    p.records.closeAndReturnToMenu();
}

int questionCount(const Program& p) {
    // Record 1 is the header and the end record is no question: end record 12 leaves records 2 to
    // 11, which is 10 questions.
    return p.header.endRecord - 2;
}

void reportFileLengthExceeded(Program& p) {
    Console& c = p.console;
    c.clearScreen();
    c.writeAt(10, 12, "YOU HAVE EXCEEDED THE CURRENT QUIZ FILE LENGTH OF ");
    c.writeLine(formatNumber(static_cast<float>(questionCount(p))));
    c.pause(4.0f);
    p.records.closeAndReturnToMenu();
}

}  // namespace marvent
