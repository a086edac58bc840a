// The record routines of the actions on the program's record state: the record buffer, the working set
// and the header values of Program, at the record numbers given. Each makes a checkpoint once it has
// completed, but for those "WithoutCheckpoint", which a commit of several records that no trap may split
// uses; the commit makes its one checkpoint after its last write.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace marvent {

// Opens QUIZ.DAT (Records::openQuizFile), reads record 1 and loads the header values.
void openQuizFile(Program& p);
// Record `record` into the buffer and the working set; below 1 is the fatal "Bad record number".
void readRecord(Program& p, std::int16_t record);
// readRecord, but a record below 1 closes every file and shows the main menu, silently.
void readRecordGuarded(Program& p, std::int16_t record);
// The working set as record `record` (the file grows when it lies beyond the end).
void writeRecord(Program& p, std::int16_t record);
void writeRecordWithoutCheckpoint(Program& p, std::int16_t record);
// The working set as record `record`, field 2 holding record + 1 (the last record number has none:
// "Overflow", before anything is written).
void writeEndRecordWithoutCheckpoint(Program& p, std::int16_t record);
// The header values as record 1 naming `endRecord`; fields 7 to 12 as the buffer holds them.
void writeHeaderWithoutCheckpoint(Program& p, std::int16_t endRecord);
// Whether record `record` lies wholly beyond the end of QUIZ.DAT, so that a reader walking the records
// has come to the end of the list (a new file holds no zero records to walk). Below 1 is fatal.
bool recordBeyondEnd(Program& p, std::int16_t record);

// The record that closes the list (quizfile/list_end.h): the one the header names when it is an end
// record, else the first end record at or behind it (from record 2 when it names the header, a record
// below it or one beyond the file), else the first record the file does not hold. Each record looked at
// is read aside, with a checkpoint; the buffer and the working set are untouched.
std::int16_t findEndRecord(Program& p, int headerEnd);

// Writes the end record at `endRecord` (line 1 "0"), clears the grade record, writes the header naming
// it, closes QUIZ.DAT and shows the main menu. End record and header are one step (no trap comes between
// them) and the end record is on disk before the header names it.
[[noreturn]] void finishQuizFile(Program& p, std::int16_t endRecord);

// endRecord - 2, the number of questions the header claims (negative for a file without an end record).
int questionCount(const Program& p);
// "YOU HAVE EXCEEDED THE CURRENT QUIZ FILE LENGTH OF " and questionCount, a 4-second pause (F10 live),
// then every file closed and the main menu.
[[noreturn]] void reportFileLengthExceeded(Program& p);

}  // namespace marvent
