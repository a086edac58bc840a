// The record routines on the open question file: one record buffer, one working set, one current record
// and the header values, for the whole run. The routines take no arguments: they act on `currentRecord`,
// the working set, the buffer and the header values. A failure of the file system ends the program with
// the fatal report of its kind; records written before it stay written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/console.h"
#include "console/continuation.h"
#include "console/source_location.h"
#include "quizfile/file_errors.h"
#include "quizfile/file_system.h"
#include "quizfile/record_file.h"
#include "quizfile/record_layout.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

inline constexpr const char* kQuizFileName = "QUIZ.DAT";
inline constexpr const char* kScratchFileName = "Q.DAT";
// A new QUIZ.DAT is built under this name and then renamed over the old one (when QUIZ.DAT is a symbolic
// link, the new file is named after the real file and stands beside it).
inline constexpr const char* kReplacementFileName = "QUIZ.DAT.new";

class RecordAccess {
  public:
    // `mainMenu` is where the closing routines continue.
    RecordAccess(Console& console, FileSystem& files, Action mainMenu);
    RecordAccess(const RecordAccess&) = delete;
    RecordAccess& operator=(const RecordAccess&) = delete;

    // The program-wide record state; nothing clears it between actions.
    RecordBuffer recordBuffer{};
    WorkingSet workingSet;
    std::int16_t currentRecord = 0;
    // The header values loaded by openQuizFile.
    std::int16_t endRecord = 0;
    std::string headerText;
    std::int16_t gradeValue = 0;
    std::string studentName;
    std::int16_t gradeCount = 0;
    // endRecord - 2, the number of questions the header claims (negative for a file without an end record).
    int questionCount() const { return endRecord - 2; }

    // The routines. Each makes a checkpoint once it has completed.
    // Opens QUIZ.DAT as file 1 (created empty when missing), reads record 1, loads the header values. A
    // symbolic link is followed once, here: every routine then works on the real file, and a replacement
    // takes the real file's place, so the link stays a link; a link to nothing is refused. The file is
    // locked while it is open; when another program has it, the report is "Permission denied".
    void openQuizFile();
    // Record currentRecord into the buffer and the working set; below 1 is the fatal "Bad record number".
    void readRecord();
    // readRecord, but a currentRecord below 1 closes every file and shows the main menu, silently.
    void readRecordGuarded();
    // The working set as record currentRecord (the file grows when it lies beyond the end).
    void writeRecord();
    // The working set as record currentRecord, field 2 holding currentRecord + 1.
    void writeEndRecord();
    // The header values as record 1 with currentRecord as endRecord; fields 7 to 12 as the buffer holds them.
    void writeHeader();
    // Writes the end record at currentRecord, clears the grade record, writes the header, closes file 1 and
    // shows the main menu. End record and header are one step (no trap comes between them) and the end
    // record is on disk before the header names it.
    [[noreturn]] void finishQuizFile();
    // "YOU HAVE EXCEEDED THE CURRENT QUIZ FILE LENGTH OF " and questionCount, a 4-second pause (F10 live),
    // then closeAndReturnToMenu.
    [[noreturn]] void reportFileLengthExceeded();
    // Closes every open file and shows the main menu.
    [[noreturn]] void closeAndReturnToMenu();

    // The same writes without the closing checkpoint, for a commit of several records that no trap may
    // split; the commit makes its one checkpoint after its last write (Console::checkpoint).
    void writeRecordWithoutCheckpoint();
    void writeEndRecordWithoutCheckpoint();
    void writeHeaderWithoutCheckpoint();
    // Every record written so far is on disk. Also run before every wait for the user (Console::present)
    // and at every close; a commit calls it between writes whose order must survive a crash. No checkpoint.
    void syncFiles();

    // Whether record `record` lies wholly beyond the end of QUIZ.DAT, so that a reader walking the records
    // has come to the end of the list (a new file holds no zero records to walk). Below 1 is fatal.
    bool recordBeyondEnd(std::int16_t record);
    bool quizFileOpen() const { return quiz_.isOpen(); }

    // The scratch file Q.DAT (file 2) of the random sort, with a record buffer of its own.
    RecordBuffer scratchBuffer{};
    std::int16_t scratchRecord = 0;
    // Creates Q.DAT anew, empty and readable only by its owner: whatever bore the name is removed first (a
    // leftover, a hard or symbolic link; never what a link leads to).
    void openScratchFile();
    // Scratch record scratchRecord into the working set, all twelve fields unchanged.
    void readScratchRecord();
    // The working set as scratch record scratchRecord.
    void writeScratchRecord();
    // Closes Q.DAT if it is open and deletes it.
    void deleteScratchFile();
    bool scratchFileOnDisk() const { return scratchOnDisk_; }

    // Runs of whole records as they stand, for moving many records in one transfer: `records.size()` is a
    // multiple of the record size, the run starts at record `first` and may not reach beyond record
    // 32767. Each makes a checkpoint once the run has moved; the working set and the buffers are untouched.
    // Records of QUIZ.DAT; what lies beyond its end reads as zero bytes.
    void readRecords(std::int16_t first, std::span<char> records);
    void readScratchRecords(std::int16_t first, std::span<char> records);
    void writeScratchRecords(std::int16_t first, std::span<const char> records);

    // A whole new QUIZ.DAT, built beside the real file and put in its place in one step (WholeFileReplace),
    // so that an interruption at any point leaves either the old file or the new one. QUIZ.DAT must be
    // open.
    // Starts the new file as a copy of QUIZ.DAT, byte for byte.
    void beginReplacement();
    // Starts the new file empty, to be written in order with copyToReplacement and writeReplacementRecords.
    void startReplacement();
    // Records `first` to `last` of QUIZ.DAT into the new file at their places, byte for byte and only as
    // far as QUIZ.DAT holds them (a partial last record stays partial); `last` 0 copies up to its end.
    void copyToReplacement(std::int16_t first, std::int16_t last = 0);
    // The working set as record currentRecord of the new file.
    void writeReplacementRecord();
    // A run of whole records from record `first` of the new file (as for readRecords).
    void writeReplacementRecords(std::int16_t first, std::span<const char> records);
    // Syncs the new file, gives it QUIZ.DAT's permissions and owner, renames it over the real file, syncs
    // that directory; the new file, locked since it was created, is file 1 from then on.
    void commitReplacement();

    // Closes every open file (QUIZ.DAT and Q.DAT), syncing what QUIZ.DAT was written; a replacement not
    // yet committed and the scratch file are deleted, being of no use once their action is over. Safe at
    // any time, also twice and with nothing open. A failure is reported (fatal) once everything is
    // closed, unless a fatal report is already under way.
    void closeAll();

  private:
    void checkpoint() { console_.checkpoint(); }
    [[noreturn]] void fail(int errnoValue, FileStep step,
                           const SourceLocation& where = SourceLocation::current());
    [[noreturn]] void badRecordNumber(const SourceLocation& where = SourceLocation::current());
    RecordFile& quizFile(const SourceLocation& where = SourceLocation::current());
    int discardScratchFile();
    void checkRun(std::int16_t first, std::size_t bytes,
                  const SourceLocation& where = SourceLocation::current());
    void writeBuffer();
    void closeQuizFile();

    Console& console_;
    FileSystem& files_;
    Action mainMenu_;
    std::string quizPath_;          // QUIZ.DAT with its links followed, while it is open
    RecordFile quiz_;               // file 1
    RecordFile scratch_;            // file 2
    bool scratchOnDisk_ = false;    // created and not yet deleted
    WholeFileReplace replacement_;  // the new QUIZ.DAT while it is built
};

}  // namespace marvent
