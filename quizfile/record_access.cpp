#include "quizfile/record_access.h"

#include <cstdint>
#include <limits>

#include "console/fatal_error.h"
#include "console/format_number.h"

namespace marvent {

RecordAccess::RecordAccess(Console& console, FileSystem& files, Action mainMenu)
    : console_(console), files_(files), mainMenu_(mainMenu), replacement_(files) {}

void RecordAccess::fail(int errnoValue, FileStep step, const SourceLocation& where) {
    fatalError(console_, fileErrorCode(errnoValue, step), where);
}

void RecordAccess::badRecordNumber(const SourceLocation& where) {
    fatalError(console_, error::kBadRecordNumber, where);
}

// A record routine on a file that no action opened is a fault of the program: the report says so.
RecordFile& RecordAccess::quizFile(const SourceLocation& where) {
    if (!quiz_.isOpen()) fatalError(console_, error::kBadFileNameOrNumber, where);
    return quiz_;
}

void RecordAccess::openQuizFile() {
    if (quiz_.isOpen()) fatalError(console_, error::kFileAlreadyOpen);
    std::string path;
    if (int e = files_.resolve(kQuizFileName, path)) fail(e, FileStep::Open);
    // Locked for as long as it is open: a second program on the same file is refused, before it writes.
    std::unique_ptr<File> file;
    if (int e = files_.openLocked(path, file)) fail(e, FileStep::Open);
    quizPath_ = path;
    quiz_ = RecordFile(path, std::move(file));
    checkpoint();
    currentRecord = 1;
    readRecord();
    const HeaderValues h = decodeHeader(recordBuffer);
    endRecord = h.endRecord;
    headerText = h.headerText;
    gradeValue = h.gradeValue;
    studentName = h.studentName;
    gradeCount = h.gradeCount;
}

void RecordAccess::readRecord() {
    if (currentRecord < 1) badRecordNumber();
    if (int e = quizFile().read(currentRecord, recordBuffer)) fail(e, FileStep::Access);
    workingSet = decodeRecord(recordBuffer);
    checkpoint();
}

void RecordAccess::readRecordGuarded() {
    if (currentRecord < 1) closeAndReturnToMenu();
    readRecord();
}

void RecordAccess::writeBuffer() {
    if (int e = quizFile().write(currentRecord, recordBuffer)) fail(e, FileStep::Access);
}

void RecordAccess::writeRecordWithoutCheckpoint() {
    if (currentRecord < 1) badRecordNumber();
    encodeRecord(workingSet, recordBuffer);
    writeBuffer();
}

void RecordAccess::writeEndRecordWithoutCheckpoint() {
    if (currentRecord < 1) badRecordNumber();
    // nextRecord is a 16-bit value too: the last record number has no successor.
    if (currentRecord == std::numeric_limits<std::int16_t>::max()) fatalError(console_, error::kOverflow);
    encodeEndRecord(workingSet, static_cast<std::int16_t>(currentRecord + 1), recordBuffer);
    writeBuffer();
}

void RecordAccess::writeHeaderWithoutCheckpoint() {
    RecordFile& file = quizFile();
    encodeHeader({currentRecord, headerText, gradeValue, studentName, gradeCount}, recordBuffer);
    if (int e = file.write(1, recordBuffer)) fail(e, FileStep::Access);
}

void RecordAccess::writeRecord() {
    writeRecordWithoutCheckpoint();
    checkpoint();
}

void RecordAccess::writeEndRecord() {
    writeEndRecordWithoutCheckpoint();
    checkpoint();
}

void RecordAccess::writeHeader() {
    writeHeaderWithoutCheckpoint();
    checkpoint();
}

void RecordAccess::closeQuizFile() {
    if (int e = quizFile().close()) fail(e, FileStep::Access);
}

void RecordAccess::finishQuizFile() {
    workingSet.line1 = "0";
    gradeCount = 0;
    gradeValue = 0;
    studentName = " ";
    writeEndRecordWithoutCheckpoint();
    syncFiles();  // the end record is on disk before the header names it
    writeHeaderWithoutCheckpoint();
    closeQuizFile();
    checkpoint();
    continueIn(mainMenu_);
}

void RecordAccess::reportFileLengthExceeded() {
    console_.clearScreen();
    console_.writeAt(10, 12, "YOU HAVE EXCEEDED THE CURRENT QUIZ FILE LENGTH OF ");
    console_.writeLine(formatNumber(static_cast<float>(questionCount())));
    console_.pause(4.0f);
    closeAndReturnToMenu();
}

void RecordAccess::closeAndReturnToMenu() {
    closeAll();
    checkpoint();
    continueIn(mainMenu_);
}

void RecordAccess::syncFiles() {
    for (RecordFile* f : {&quiz_, &scratch_, &replacement_.file()}) {
        if (!f->isOpen()) continue;
        if (int e = f->syncIfWritten()) fail(e, FileStep::Access);
    }
}

bool RecordAccess::recordBeyondEnd(std::int16_t record) {
    if (record < 1) badRecordNumber();
    bool beyond = false;
    if (int e = quizFile().beyondEnd(record, beyond)) fail(e, FileStep::Access);
    checkpoint();
    return beyond;
}

void RecordAccess::closeAll() {
    int firstError = 0;
    FileStep step = FileStep::Access;
    const auto note = [&](int e, FileStep s) {
        if (e && !firstError) {
            firstError = e;
            step = s;
        }
    };
    // An unfinished replacement is thrown away: QUIZ.DAT stays as it was. The scratch file holds nothing
    // that outlives its sort.
    note(replacement_.abandon(), FileStep::Remove);
    note(discardScratchFile(), FileStep::Remove);
    if (quiz_.isOpen()) note(quiz_.close(), FileStep::Access);
    // During a fatal report a further failure of the same files adds nothing: the first one is reported.
    if (firstError && console_.lastReport.empty()) fail(firstError, step);
}

}  // namespace marvent
