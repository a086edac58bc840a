// The files of the random sort: the scratch file Q.DAT, and the replacement through which a whole new
// QUIZ.DAT takes the place of the old one.
#include "console/fatal_error.h"
#include "quizfile/record_access.h"

namespace marvent {

void RecordAccess::openScratchFile() {
    if (scratch_.isOpen()) fatalError(console_, error::kFileAlreadyOpen);
    scratch_ = openFile(kScratchFileName, false);  // only reached with QUIZ.DAT locked
    checkpoint();
}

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
    // Its content is thrown away, so it is not synced first.
    scratch_.drop();
    if (int e = files_.remove(kScratchFileName)) fail(e, FileStep::Remove);
    checkpoint();
}

void RecordAccess::beginReplacement() {
    RecordFile& quiz = quizFile();
    if (replacementOnDisk_) fatalError(console_, error::kFileAlreadyOpen);
    std::unique_ptr<File> file;
    if (int e = files_.createNew(kReplacementFileName, file)) fail(e, FileStep::Open);
    replacement_ = RecordFile(kReplacementFileName, std::move(file));
    replacementOnDisk_ = true;
    checkpoint();
    for (std::uint64_t offset = 0;; offset += kRecordSize) {
        std::size_t got = 0;
        if (int e = replacement_.copyFrom(quiz, offset, got)) fail(e, FileStep::Access);
        if (got == 0) break;
        checkpoint();
    }
}

void RecordAccess::writeReplacementRecord() {
    if (currentRecord < 1) badRecordNumber();
    if (!replacement_.isOpen()) fatalError(console_, error::kBadFileNameOrNumber);
    encodeRecord(workingSet, recordBuffer);
    if (int e = replacement_.write(currentRecord, recordBuffer)) fail(e, FileStep::Access);
    checkpoint();
}

void RecordAccess::commitReplacement() {
    RecordFile& quiz = quizFile();
    if (!replacement_.isOpen()) fatalError(console_, error::kBadFileNameOrNumber);
    FileAttributes attributes;
    if (int e = quiz.file().attributes(attributes)) fail(e, FileStep::Access);
    if (int e = replacement_.file().setAttributes(attributes)) fail(e, FileStep::Access);
    // Data and attributes are on disk before the name replaces the old file's.
    if (int e = replacement_.sync()) fail(e, FileStep::Access);
    if (int e = files_.rename(kReplacementFileName, kQuizFileName)) fail(e, FileStep::Open);
    replacementOnDisk_ = false;
    // The new file stays open, locked since it was created, so no other program can take QUIZ.DAT between
    // the rename and here. The old descriptor names the replaced file; what it holds is gone with it.
    quiz.drop();
    quiz_ = std::move(replacement_);
    quiz_.renameTo(kQuizFileName);
    if (int e = files_.syncDirectory()) fail(e, FileStep::Access);
    checkpoint();
}

}  // namespace marvent
