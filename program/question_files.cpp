/*
 * Gives the program checked access to QUIZ.DAT, a scratch file and a replacement for QUIZ.DAT.
 * Reads and writes get their file through an accessor that raises a fatal report unless it is
 * open, and system errors become fatal reports through fail(), so callers see no error codes. A
 * rewrite goes from startReplacement() through copies and runs to commitReplacement(); before the
 * commit, closeAll() throws the new file away. Checkpoints, where a requested action may take
 * over, come after a file step and not inside it.
 */
#include "program/question_files.h"

#include <cerrno>
#include <limits>

#include "console/fatal_error.h"
#include "program/file_errors.h"

namespace marvent {

namespace {
// Record numbers are 16-bit: no run reaches beyond record 32767.
constexpr std::size_t kMaxRecords = std::numeric_limits<std::int16_t>::max();
}  // namespace

Records::Records(Console& console, FileSystem& files, Action mainMenu)
    : console_(console), files_(files), mainMenu_(mainMenu), scratch_(files), replacement_(files) {}

void Records::fail(FileFailure failure, const SourceLocation& where) {
    fatalError(console_, fileErrorCode(failure.error, failure.step), where);
}

void Records::fail(int errnoValue, FileStep step, const SourceLocation& where) {
    fail(FileFailure{errnoValue, step}, where);
}

void Records::badRecordNumber(const SourceLocation& where) {
    fatalError(console_, ErrorCode::BadRecordNumber, where);
}

RecordFile& Records::quizFile(const SourceLocation& where) {
    if (!quiz_.isOpen()) fatalError(console_, ErrorCode::BadFileNameOrNumber, where);
    return quiz_.file();
}

RecordFile& Records::scratchFile(const SourceLocation& where) {
    if (!scratch_.isOpen()) fatalError(console_, ErrorCode::BadFileNameOrNumber, where);
    return scratch_.file();
}

RecordFile& Records::replacementFile(const SourceLocation& where) {
    if (!replacement_.underWay()) fatalError(console_, ErrorCode::BadFileNameOrNumber, where);
    return replacement_.file();
}

// Only the lower bound needs a test: the 16-bit type itself stops at 32767.
void Records::checkRecord(std::int16_t record, const SourceLocation& where) {
    if (record < 1) badRecordNumber(where);
}

// A run must be whole records and end by record 32767. From record 32767 one record passes (32766
// + 1) and two are refused; an empty run passes with any first record from 1.
void Records::checkRun(std::int16_t first, std::size_t bytes, const SourceLocation& where) {
    if (bytes % kRecordSize != 0) fatalError(console_, ErrorCode::IllegalFunctionCall, where);
    const std::size_t count = bytes / kRecordSize;
    if (first < 1 || static_cast<std::size_t>(first) - 1 + count > kMaxRecords) badRecordNumber(where);
}

void Records::openQuizFile() {
    if (quiz_.isOpen()) fatalError(console_, ErrorCode::FileAlreadyOpen);
    // Locked for as long as it is open: a second program on the same file is refused, before it writes.
    if (const FileFailure f = quiz_.open(files_)) fail(f);
    console_.checkpoint();
}

// Unlike the run transfers, a single read or write has no checkpoint of its own. The record number
// is tested before the file, so a number below 1 is reported even when QUIZ.DAT is closed.
void Records::read(std::int16_t record, RecordBuffer& into) {
    checkRecord(record);
    if (int e = quizFile().read(record, into)) fail(e, FileStep::Access);
}

void Records::write(std::int16_t record, const RecordBuffer& from) {
    checkRecord(record);
    if (int e = quizFile().write(record, from)) fail(e, FileStep::Access);
}

bool Records::beyondEnd(std::int16_t record) {
    checkRecord(record);
    bool beyond = false;
    if (int e = quizFile().beyondEnd(record, beyond)) fail(e, FileStep::Access);
    return beyond;
}

int Records::recordsHeld() {
    int held = 0;
    if (int e = quizFile().recordsHeld(held)) fail(e, FileStep::Access);
    return held;
}

void Records::closeQuizFile() {
    if (int e = quizFile().close()) fail(e, FileStep::Access);
}

void Records::readRun(std::int16_t first, std::span<char> records) {
    checkRun(first, records.size());
    if (int e = quizFile().read(first, records)) fail(e, FileStep::Access);
    console_.checkpoint();
}

void Records::openScratchFile() {
    if (scratch_.isOpen()) fatalError(console_, ErrorCode::FileAlreadyOpen);
    if (const FileFailure f = scratch_.create()) fail(f);
    console_.checkpoint();
}

void Records::readScratchRun(std::int16_t first, std::span<char> records) {
    checkRun(first, records.size());
    if (int e = scratchFile().read(first, records)) fail(e, FileStep::Access);
    console_.checkpoint();
}

void Records::writeScratchRun(std::int16_t first, std::span<const char> records) {
    checkRun(first, records.size());
    if (int e = scratchFile().write(first, records)) fail(e, FileStep::Access);
    console_.checkpoint();
}

void Records::deleteScratchFile() {
    if (int e = scratch_.discard()) fail(e, FileStep::Remove);
    // The directory is synced so that the removal itself reaches the disk.
    if (int e = files_.syncDirectory(kScratchFileName)) fail(e, FileStep::Access);
    console_.checkpoint();
}

void Records::startReplacement() {
    // Called for its check alone: a replacement can only be started while QUIZ.DAT is open.
    quizFile();
    if (replacement_.underWay()) fatalError(console_, ErrorCode::FileAlreadyOpen);
    if (const FileFailure f = replacement_.start(quiz_.path())) fail(f);
    console_.checkpoint();
}

// Copies records first to last, or to the end of QUIZ.DAT when last is 0. With first 3 and last 5
// the offsets are 2, 3 and 4 record sizes. A last beyond the end is no error: copying stops at the
// first step that gets nothing.
void Records::copyToReplacement(std::int16_t first, std::int16_t last) {
    RecordFile& quiz = quizFile();
    if (first < 1 || last < 0 || (last != 0 && last < first)) badRecordNumber();
    RecordFile& replacement = replacementFile();
    const std::uint64_t end = last == 0 ? std::numeric_limits<std::uint64_t>::max()
                                        : static_cast<std::uint64_t>(last) * kRecordSize;
    for (std::uint64_t offset = static_cast<std::uint64_t>(first - 1) * kRecordSize; offset < end;
         offset += kRecordSize) {
        std::size_t got = 0;
        if (int e = replacement.copyFrom(quiz, offset, got)) fail(e, FileStep::Access);
        // A long copy can be cut off between steps; closeAll() then discards the partial
        // replacement.
        console_.checkpoint();
        if (got == 0) break;
    }
}

void Records::writeReplacementRun(std::int16_t first, std::span<const char> records) {
    checkRun(first, records.size());
    if (int e = replacementFile().write(first, records)) fail(e, FileStep::Access);
    console_.checkpoint();
}

void Records::commitReplacement() {
    RecordFile& quiz = quizFile();
    replacementFile();
    FileAttributes attributes;
    // The attributes of the present QUIZ.DAT are fetched first because commit() takes them.
    if (int e = quiz.file().attributes(attributes)) fail(e, FileStep::Access);
    if (const FileFailure f = replacement_.commit(attributes, quiz)) fail(f);
    console_.checkpoint();
}

void Records::syncFiles() {
    for (RecordFile* f : {&quiz_.file(), &scratch_.file(), &replacement_.file()}) {
        if (!f->isOpen()) continue;
        if (int e = f->syncIfWritten()) fail(e, FileStep::Access);
    }
}

void Records::closeAll() {
    FileFailure first;
    // Keeps the first failure and goes on, so that an error with one file does not keep the others
    // from being closed. If abandon() and close() both fail, the report is about abandon().
    const auto note = [&](int e, FileStep step) {
        if (e && !first) first = {e, step};
    };
    // An unfinished replacement is thrown away: QUIZ.DAT stays as it was. The scratch file holds nothing
    // that outlives its sort.
    note(replacement_.abandon(), FileStep::Remove);
    note(scratch_.discard(), FileStep::Remove);
    if (quiz_.isOpen()) note(quiz_.file().close(), FileStep::Access);
    // During a fatal report a further failure of the same files adds nothing: the first one is reported.
    if (first && console_.lastReport.empty()) fail(first);
}

void Records::closeAndReturnToMenu() {
    closeAll();
    // The files are closed by now, so an action taking over here finds none open; otherwise
    // continueIn() leads back to runProgram(), which starts the menu.
    console_.checkpoint();
    continueIn(mainMenu_);
}

}  // namespace marvent
