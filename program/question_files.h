// The question files as the actions at the console use them: QUIZ.DAT, the sort's Q.DAT and a new
// QUIZ.DAT being built, each held by an object of the quizfile layer, read and written a whole record (or
// a run of records) at a time at the record numbers given. A failure of the file system ends the program
// with the fatal report of its kind; records written before it stay written. Nothing here is program
// state: the record buffer, the working set and the header values belong to Program.
#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "console/continuation.h"
#include "console/source_location.h"
#include "quizfile/file_failure.h"
#include "quizfile/quiz_file.h"
#include "quizfile/record_layout.h"
#include "quizfile/scratch_file.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

class Records {
  public:
    // `mainMenu` is where closeAndReturnToMenu continues.
    Records(Console& console, FileSystem& files, Action mainMenu);
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    // The single records of QUIZ.DAT (read, write, beyondEnd, recordsHeld) make no checkpoint: the
    // routines of program/record_routines.h make the one after each step, and a commit of several records
    // its one after its last write. Every other operation makes a checkpoint once it has completed
    // (copyToReplacement one for each record it copies).

    // QUIZ.DAT (file 1), opened: created empty when missing; when another program has it, the report is
    // "Permission denied". Open twice is "File already open".
    void openQuizFile();
    bool quizFileOpen() const { return quiz_.isOpen(); }
    // Record `record` (1 and up; below 1 is "Bad record number"); what the file lacks reads as zeros.
    void read(std::int16_t record, RecordBuffer& into);
    // The file grows when the record lies beyond its end.
    void write(std::int16_t record, const RecordBuffer& from);
    // Whether record `record` lies wholly beyond the end of QUIZ.DAT (below 1 is fatal).
    bool beyondEnd(std::int16_t record);
    // How many records QUIZ.DAT holds, a partial last one included.
    int recordsHeld();
    // Closes QUIZ.DAT, syncing what was written.
    void closeQuizFile();

    // Runs of whole records as they stand, for moving many records in one transfer: `records.size()` is a
    // multiple of the record size, the run starts at record `first` and may not reach beyond record 32767.
    void readRun(std::int16_t first, std::span<char> records);

    // Q.DAT (file 2): created anew (scratch_file.h), its runs, and deleted for good at the end of the sort
    // (removed and its directory synced, so that a power loss does not bring it back).
    void openScratchFile();
    void readScratchRun(std::int16_t first, std::span<char> records);
    void writeScratchRun(std::int16_t first, std::span<const char> records);
    void deleteScratchFile();

    // A whole new QUIZ.DAT, built beside the real file and put in its place in one step (WholeFileReplace).
    // QUIZ.DAT must be open. The new file starts empty; records `first` to `last` of QUIZ.DAT are copied
    // into it at their places, byte for byte and only as far as QUIZ.DAT holds them (`last` 0: to its
    // end); runs are written into it; the commit gives it QUIZ.DAT's permissions and owner, syncs it,
    // renames it over the real file and syncs that directory, and it is file 1 from then on.
    void startReplacement();
    void copyToReplacement(std::int16_t first, std::int16_t last = 0);
    void writeReplacementRun(std::int16_t first, std::span<const char> records);
    void commitReplacement();

    // Every record written so far is on disk. Run before every wait for the user (Console::present) and
    // at every close; a commit runs it between writes whose order must survive a crash.
    void syncFiles();
    // Closes every open file, syncing what QUIZ.DAT was written; a replacement not yet committed and the
    // scratch file are deleted, being of no use once their action is over. Safe at any time, also twice
    // and with nothing open. A failure is reported (fatal) once everything is closed, unless a fatal
    // report is already under way.
    void closeAll();
    // Closes every open file and shows the main menu.
    [[noreturn]] void closeAndReturnToMenu();

  private:
    [[noreturn]] void fail(FileFailure failure, const SourceLocation& where = SourceLocation::current());
    [[noreturn]] void fail(int errnoValue, FileStep step,
                           const SourceLocation& where = SourceLocation::current());
    [[noreturn]] void badRecordNumber(const SourceLocation& where = SourceLocation::current());
    // A routine on a file that no action opened is a fault of the program: "Bad file name or number".
    RecordFile& quizFile(const SourceLocation& where = SourceLocation::current());
    RecordFile& scratchFile(const SourceLocation& where = SourceLocation::current());
    RecordFile& replacementFile(const SourceLocation& where = SourceLocation::current());
    void checkRecord(std::int16_t record, const SourceLocation& where = SourceLocation::current());
    void checkRun(std::int16_t first, std::size_t bytes,
                  const SourceLocation& where = SourceLocation::current());

    Console& console_;
    FileSystem& files_;
    Action mainMenu_;
    QuizFile quiz_;
    ScratchFile scratch_;
    WholeFileReplace replacement_;
};

}  // namespace marvent
