// The files of the random sort: the scratch file Q.DAT, and the replacement through which a whole new
// QUIZ.DAT takes the place of the old one (WholeFileReplace).
#include <limits>

#include "console/fatal_error.h"
#include "quizfile/record_access.h"

namespace marvent {

namespace {
// Record numbers are 16-bit: no run reaches beyond record 32767.
constexpr std::size_t kMaxRecords = std::numeric_limits<std::int16_t>::max();
}  // namespace

// Makes Q.DAT for the other scratch methods, which refuse to work while it is not open.
void RecordAccess::openScratchFile() {
    if (scratch_.isOpen()) fatalError(console_, error::kFileAlreadyOpen);
    // Never opened through a name that is already there: a leftover, or a link to QUIZ.DAT or to any
    // other file, would have the sort write through it.
    std::unique_ptr<File> file;
    if (int e = files_.createNew(kScratchFileName, file)) fail(e, FileStep::Open);
    scratch_ = RecordFile(kScratchFileName, std::move(file));
    // Set only after the creation succeeded, so that discardScratchFile has nothing to remove when
    // no file was made here.
    scratchOnDisk_ = true;
    checkpoint();
}

// Reads record scratchRecord through scratchBuffer and decodes it into workingSet, replacing what
// was there; recordBuffer is left alone.
void RecordAccess::readScratchRecord() {
    if (scratchRecord < 1) badRecordNumber();
    if (!scratch_.isOpen()) fatalError(console_, error::kBadFileNameOrNumber);
    if (int e = scratch_.read(scratchRecord, scratchBuffer)) fail(e, FileStep::Access);
    workingSet = decodeRecord(scratchBuffer);
    checkpoint();
}

void RecordAccess::writeScratchRecord() {
    if (scratchRecord < 1) badRecordNumber();
    if (!scratch_.isOpen()) fatalError(console_, error::kBadFileNameOrNumber);
    encodeRecord(workingSet, scratchBuffer);
    if (int e = scratch_.write(scratchRecord, scratchBuffer)) fail(e, FileStep::Access);
    checkpoint();
}

void RecordAccess::deleteScratchFile() {
    if (int e = discardScratchFile()) fail(e, FileStep::Remove);
    checkpoint();
}

int RecordAccess::discardScratchFile() {
    // Its content is thrown away, so it is not synced first.
    scratch_.drop();
    if (!scratchOnDisk_) return 0;
    scratchOnDisk_ = false;  // one attempt: a removal that failed is reported once
    return files_.remove(kScratchFileName);
}

// The run methods call this before they touch a file: the span must hold whole records, all within
// 1 to 32767. An empty run counts 0 records and passes.
void RecordAccess::checkRun(std::int16_t first, std::size_t bytes, const SourceLocation& where) {
    if (bytes % kRecordSize != 0) fatalError(console_, error::kIllegalFunctionCall, where);
    const std::size_t count = bytes / kRecordSize;
    // first is tested before the cast, which would turn a negative value into a huge one. The sum
    // is the last record of the run: 32766 with 2 records gives 32767 and passes, 32767 with 2
    // gives 32768 and is refused.
    if (first < 1 || static_cast<std::size_t>(first) - 1 + count > kMaxRecords) badRecordNumber(where);
}

void RecordAccess::readRecords(std::int16_t first, std::span<char> records) {
    checkRun(first, records.size());
    if (int e = quizFile().read(first, records)) fail(e, FileStep::Access);
    checkpoint();
}

void RecordAccess::readScratchRecords(std::int16_t first, std::span<char> records) {
    checkRun(first, records.size());
    if (!scratch_.isOpen()) fatalError(console_, error::kBadFileNameOrNumber);
    if (int e = scratch_.read(first, records)) fail(e, FileStep::Access);
    checkpoint();
}

void RecordAccess::writeScratchRecords(std::int16_t first, std::span<const char> records) {
    checkRun(first, records.size());
    if (!scratch_.isOpen()) fatalError(console_, error::kBadFileNameOrNumber);
    if (int e = scratch_.write(first, records)) fail(e, FileStep::Access);
    checkpoint();
}

// Starts the new file and copies QUIZ.DAT into it from record 1 on, so that afterwards only the
// records that change need writing.
void RecordAccess::beginReplacement() {
    startReplacement();
    copyToReplacement(1);
}

void RecordAccess::startReplacement() {
    quizFile();
    if (replacement_.underWay()) fatalError(console_, error::kFileAlreadyOpen);
    if (const FileFailure f = replacement_.start(quizPath_)) fail(f.error, f.step);
    checkpoint();
}

// Copies record by record. A last of 0 stands for the end of the file; first 3 and last 5 copy
// three records, from offset 2 * kRecordSize up to, but not including, 5 * kRecordSize.
void RecordAccess::copyToReplacement(std::int16_t first, std::int16_t last) {
    RecordFile& quiz = quizFile();
    if (first < 1 || last < 0 || (last != 0 && last < first)) badRecordNumber();
    if (!replacement_.underWay()) fatalError(console_, error::kBadFileNameOrNumber);
    const std::uint64_t end = last == 0 ? std::numeric_limits<std::uint64_t>::max()
                                        : static_cast<std::uint64_t>(last) * kRecordSize;
    for (std::uint64_t offset = static_cast<std::uint64_t>(first - 1) * kRecordSize; offset < end;
         offset += kRecordSize) {
        std::size_t got = 0;
        if (int e = replacement_.file().copyFrom(quiz, offset, got)) fail(e, FileStep::Access);
        checkpoint();
        // Nothing was left to copy at this offset. An open-ended copy finishes here, and so does
        // one whose last record lies past the end of QUIZ.DAT, with no error.
        if (got == 0) break;
    }
}

void RecordAccess::writeReplacementRecord() {
    if (currentRecord < 1) badRecordNumber();
    if (!replacement_.underWay()) fatalError(console_, error::kBadFileNameOrNumber);
    encodeRecord(workingSet, recordBuffer);
    if (int e = replacement_.file().write(currentRecord, recordBuffer)) fail(e, FileStep::Access);
    checkpoint();
}

void RecordAccess::writeReplacementRecords(std::int16_t first, std::span<const char> records) {
    checkRun(first, records.size());
    if (!replacement_.underWay()) fatalError(console_, error::kBadFileNameOrNumber);
    if (int e = replacement_.file().write(first, records)) fail(e, FileStep::Access);
    checkpoint();
}

void RecordAccess::commitReplacement() {
    RecordFile& quiz = quizFile();
    if (!replacement_.underWay()) fatalError(console_, error::kBadFileNameOrNumber);
    FileAttributes attributes;
    // Taken while quiz still holds the old file: commit gives these permissions and this owner to
    // the new file and then puts that file into quiz.
    if (int e = quiz.file().attributes(attributes)) fail(e, FileStep::Access);
    // A failure up to the rename leaves the replacement under way, still to be abandoned; one in
    // the directory sync comes when quiz already holds the new file.
    if (const FileFailure f = replacement_.commit(attributes, quiz)) fail(f.error, f.step);
    checkpoint();
}

}  // namespace marvent
