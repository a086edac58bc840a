// How the records of a question file's bytes fall into the list of questions when the file may be damaged:
// which are questions, which are stray end records among them, which hold nothing, where the list really
// ends. What `check` reports and `check --repair` mends both start from here. Pure: no file is touched.
//
// The header's end record is sound when it names a record of the file whose line 1 begins with "0". The
// header's list is then records 2 to it; a header naming a record beyond the file claims every record the
// file holds (as when the file was cut short), but for a last one that is an end record; one naming
// record 1 or below claims none. The list really ends at the first stray end record
// ("0" and 78 blanks on line 1) behind the header's list, or at the first record wholly beyond the file,
// and never behind record 32767; with a sound header it ends where the header says. Records between the
// header's end and the real end are questions when they hold text (a line with a byte other than a blank
// or 0) and are passed over when they hold none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marvent {

enum class RecordRole : std::uint8_t {
    Question,  // a question (its line 1 may begin with "0": then it is hidden from the walking readers)
    StrayEnd,  // a stray end record inside the header's list: no question
    NoText,    // between the header's end and the real end, holding no text: no question
};

struct FileRecords {
    std::string_view bytes;  // the file as read
    int held = 0;            // records the file holds, a partial last one included
    int partial = 0;         // the partial last record, 0 when the length is a multiple of 640
    int partialBytes = 0;    // how many of its bytes the file holds
    int headerEnd = 0;       // the end record the header names
    bool headerSound = false;
    int headerListEnd = 2;  // records 2 to headerListEnd - 1 are the header's list
    int listEnd = 2;        // where the list really ends (a record of the file or the first beyond it)
    std::vector<RecordRole> roles;  // records 2 to listEnd - 1
    std::vector<int> questions;     // the records that are questions, in order

    RecordRole role(int record) const { return roles[static_cast<std::size_t>(record - 2)]; }
    // Record `record` (1 to held) whole: a partial last record completed with blanks.
    std::string_view record(int record) const;
    // Whether listEnd is an end record of the file (a record held whose line 1 begins with "0").
    bool endRecordHeld() const;

    std::string completedPartial;  // the partial record completed with blanks
};

// The file's records as above. An empty file holds no records and no questions.
FileRecords classifyRecords(std::string_view fileBytes);

// Whether a line holds text: a byte other than a blank or 0.
bool holdsText(std::string_view line);
// Whether line 1 is "0" and 78 blanks: an end record's, never a question's.
bool isStrayEndLine(std::string_view line1);
// Whether a line 1 can take a leading blank without losing a character: its last byte is a blank or 0.
bool canTakeLeadingBlank(std::string_view line1);

}  // namespace marvent
